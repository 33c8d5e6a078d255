/*
 * Maps each root key to the path of its scope file from the environment, and builds TRegistry on
 * TRegistryFile. The object holds only the root, whether a key is open, whether it is read-only,
 * and the open key's canonical path. Each call resolves its key against that path and loads the
 * scope file afresh. The file is saved back only when something changed. Changing the root or
 * closing the key clears the open path, so later keys resolve from the root.
 */
#include "registry/Registry.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

// An unset variable and one set to the empty string both read as "", so either falls back to the
// default.
std::string Environment(const char *name) {
  const char *value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
  std::string home = Environment("HOME");
  // HOME wins; only when it is unset or empty is the password entry for the real user id
  // consulted, and an entry without a directory gives "".
  if (home.empty()) {
    if (const passwd *entry = getpwuid(getuid()))
      home = entry->pw_dir ? entry->pw_dir : "";
  }
  return home;
}

// $XDG_CONFIG_HOME/valutrix; a relative XDG_CONFIG_HOME is ignored, as the XDG rules say.
std::string UserConfigFolder() {
  std::string config = Environment("XDG_CONFIG_HOME");
  // With XDG_CONFIG_HOME="cfg" and HOME=/home/u the result is /home/u/.config/valutrix, since
  // "cfg" is not absolute.
  if (config.empty() || config.front() != '/')
    config = HomeFolder() + "/.config";
  return config + "/valutrix";
}

std::string FromEnvironment(const char *variable, const std::string &fallback) {
  const std::string value = Environment(variable);
  return value.empty() ? fallback : value;
}

} // namespace

std::string RegistryFileName(HKEY root) {
  switch (root) {
  case HKEY_LOCAL_MACHINE:
    return FromEnvironment("VALUTRIX_MACHINE_REGISTRY", "/etc/valutrix/registry");
  case HKEY_CLASSES_ROOT:
    return FromEnvironment("VALUTRIX_CLASSES_REGISTRY", UserConfigFolder() + "/classes");
  case HKEY_CURRENT_USER:
    break;
  }
  return FromEnvironment("VALUTRIX_USER_REGISTRY", UserConfigFolder() + "/registry");
}

void TRegistry::SetRootKey(HKEY root) {
  // The open path belongs to the old scope's file, so it must not outlive a root change.
  CloseKey();
  FRootKey = root;
}

TRegistryFile TRegistry::LoadScope() const {
  return TRegistryFile::Load(RegistryFileName(FRootKey));
}

void TRegistry::SaveScope(const TRegistryFile &file) const {
  file.Save(RegistryFileName(FRootKey));
}

bool TRegistry::Resolve(std::string_view key, std::string &path) const {
  // With "Software\Valutrix" open: "Sub\" gives "Software\Valutrix\Sub", "\Sub" gives "Sub", ""
  // gives the open key and "\" the root "". Only one leading and one trailing backslash are
  // stripped; others make the path invalid. When the root itself is open, keys resolve as
  // absolute.
  const bool absolute = !key.empty() && key.front() == '\\';
  if (absolute)
    key.remove_prefix(1);
  if (!key.empty() && key.back() == '\\')
    key.remove_suffix(1);
  const bool relative = !absolute && FKeyOpen && !FCurrentPath.empty();
  if (relative && !key.empty())
    path = FCurrentPath + "\\" + std::string(key);
  else
    path = relative ? FCurrentPath : std::string(key);
  return TRegistryFile::IsValidPath(path);
}

bool TRegistry::Open(std::string_view key, bool canCreate, bool readOnly) {
  std::string path;
  if (!Resolve(key, path))
    return false;
  // The file is written only when the key must be created, and the open state changes only once
  // the key is known to exist.
  TRegistryFile file = LoadScope();
  if (!file.KeyExists(path)) {
    if (!canCreate)
      return false;
    file.CreateKey(path);
    SaveScope(file);
  }
  FCurrentPath = path;
  FKeyOpen = true;
  FReadOnly = readOnly;
  return true;
}

bool TRegistry::OpenKey(std::string_view key, bool canCreate) {
  return Open(key, canCreate, false);
}

bool TRegistry::OpenKeyReadOnly(std::string_view key) {
  return Open(key, false, true);
}

void TRegistry::CloseKey() {
  FKeyOpen = false;
  FReadOnly = false;
  FCurrentPath.clear();
}

bool TRegistry::CreateKey(std::string_view key) {
  std::string path;
  // The root "" exists but cannot be created, so it is refused here.
  if (FReadOnly || !Resolve(key, path) || path.empty())
    return false;
  TRegistryFile file = LoadScope();
  if (!file.KeyExists(path)) {
    file.CreateKey(path);
    SaveScope(file);
  }
  return true;
}

bool TRegistry::KeyExists(std::string_view key) const {
  std::string path;
  return Resolve(key, path) && LoadScope().KeyExists(path);
}

bool TRegistry::DeleteKey(std::string_view key) {
  std::string path;
  if (FReadOnly || !Resolve(key, path))
    return false;
  TRegistryFile file = LoadScope();
  // TRegistryFile::DeleteKey refuses the root and absent keys alike.
  if (!file.DeleteKey(path))
    return false;
  SaveScope(file);
  return true;
}

std::vector<std::string> TRegistry::GetKeyNames() const {
  // With no key open, the scope's top-level keys are listed.
  return LoadScope().SubKeyNames(FKeyOpen ? FCurrentPath : std::string());
}

bool TRegistry::ValueExists(std::string_view name) const {
  return FKeyOpen && LoadScope().FindValue(FCurrentPath, name) != nullptr;
}

std::string TRegistry::ReadString(std::string_view name) const {
  if (!FKeyOpen)
    return {};
  const TRegistryFile file = LoadScope();
  const std::string *value = file.FindValue(FCurrentPath, name);
  return value ? *value : std::string();
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
  // An empty open path is the root, which holds no values, so writing there throws too.
  if (!FKeyOpen || FReadOnly || FCurrentPath.empty())
    throw ERegistryException("Failed to set data for '" + std::string(name) + "'");
  TRegistryFile file = LoadScope();
  file.SetValue(FCurrentPath, std::string(name), std::string(value));
  SaveScope(file);
}

bool TRegistry::DeleteValue(std::string_view name) {
  if (!FKeyOpen || FReadOnly)
    return false;
  TRegistryFile file = LoadScope();
  if (!file.DeleteValue(FCurrentPath, name))
    return false;
  SaveScope(file);
  return true;
}

std::vector<std::string> TRegistry::GetValueNames() const {
  return FKeyOpen ? LoadScope().ValueNames(FCurrentPath) : std::vector<std::string>{};
}
