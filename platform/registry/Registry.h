#pragma once
// The registry: keys and text values in three scopes, each kept in its own file.
//   HKEY_LOCAL_MACHINE  $VALUTRIX_MACHINE_REGISTRY, else /etc/valutrix/registry
//   HKEY_CURRENT_USER   $VALUTRIX_USER_REGISTRY, else $XDG_CONFIG_HOME/valutrix/registry
//                       ($XDG_CONFIG_HOME defaulting to ~/.config)
//   HKEY_CLASSES_ROOT   $VALUTRIX_CLASSES_REGISTRY, else $XDG_CONFIG_HOME/valutrix/classes
// (automation class registrations). The variables are read at every access, so a test or
// the run script can point the scopes at their own files. An absent file is an empty scope.
// Key paths are backslash paths, case-insensitive; a path starting with '\' is absolute,
// others are relative to the open key. Every operation reads the file afresh and every change
// is written at once, atomically.
#include "registry/RegistryFile.h"

#include <string>
#include <string_view>
#include <vector>

enum class HKEY { LocalMachine, CurrentUser, ClassesRoot };
inline constexpr HKEY HKEY_LOCAL_MACHINE = HKEY::LocalMachine;
inline constexpr HKEY HKEY_CURRENT_USER = HKEY::CurrentUser;
inline constexpr HKEY HKEY_CLASSES_ROOT = HKEY::ClassesRoot;

// The file that holds a scope, from the environment or the default.
std::string RegistryFileName(HKEY root);

class TRegistry {
public:
  TRegistry() = default; // HKEY_CURRENT_USER, no key open

  HKEY RootKey() const { return FRootKey; }
  void SetRootKey(HKEY root); // closes the open key
  const std::string &CurrentPath() const { return FCurrentPath; }

  // Opens a key for reading and writing; creates it (with its parents) when canCreate is set.
  // False when it does not exist and may not be created, or the path is not valid.
  bool OpenKey(std::string_view key, bool canCreate);
  bool OpenKeyReadOnly(std::string_view key);
  void CloseKey();
  bool CreateKey(std::string_view key);
  bool KeyExists(std::string_view key) const;
  bool DeleteKey(std::string_view key); // with its subkeys; false when read-only or absent
  std::vector<std::string> GetKeyNames() const;

  // Values of the open key. A missing value reads as "". Writing to a read-only key or with no
  // key open raises ERegistryException "Failed to set data for '<name>'".
  bool ValueExists(std::string_view name) const;
  std::string ReadString(std::string_view name) const;
  void WriteString(std::string_view name, std::string_view value);
  bool DeleteValue(std::string_view name);
  std::vector<std::string> GetValueNames() const;

private:
  HKEY FRootKey = HKEY_CURRENT_USER;
  bool FKeyOpen = false;
  bool FReadOnly = false;
  std::string FCurrentPath;

  TRegistryFile LoadScope() const;
  void SaveScope(const TRegistryFile &file) const;
  // The canonical path of key relative to the open key; false when it is not a valid path.
  bool Resolve(std::string_view key, std::string &path) const;
  bool Open(std::string_view key, bool canCreate, bool readOnly);
};
