/*
 * Writes, removes and reads the class and type library keys under HKEY_CLASSES_ROOT. A class gets
 * CLSID\<guid> with its description and InprocServer32, ProgID, Version and TypeLib subkeys. It
 * also gets a root key named by its ProgID, whose Clsid subkey leads back to the class. Lookups
 * follow that chain from ProgID to class id to library path.
 */
#include "com/Registration.h"

#include "com/OleErrors.h"
#include "registry/Registry.h"

namespace {

TRegistry ClassesRoot() {
  TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  return reg;
}

// Opens the key, creating it when absent, and sets its unnamed default value. A key that cannot be
// opened raises E_FAIL naming it.
void WriteDefault(TRegistry &reg, const std::string &key, const std::string &value) {
  if (!reg.OpenKey("\\" + key, true))
    throw EOleSysError(E_FAIL, "Cannot create the registry key '" + key + "'");
  reg.WriteString("", value);
  reg.CloseKey();
}

// An absent key reads as an empty string, which callers take to mean not registered.
std::string ReadDefault(const std::string &key, const std::string &name = "") {
  TRegistry reg = ClassesRoot();
  if (!reg.OpenKeyReadOnly("\\" + key))
    return {};
  return reg.ReadString(name);
}

std::string ClassKey(const CLSID &clsid) {
  return "CLSID\\" + GUIDToString(clsid);
}

std::string TypeLibKey(const TTypeLibrary &library) {
  return "TypeLib\\" + GUIDToString(library.Guid) + "\\" + library.VersionText();
}

} // namespace

void RegisterClassKeys(const TClassRegistration &r) {
  TRegistry reg = ClassesRoot();
  const std::string key = ClassKey(r.Clsid);
  WriteDefault(reg, key, r.Description);
  WriteDefault(reg, key + "\\InprocServer32", r.LibraryFile);
  if (!r.ThreadingModel.empty()) {
    // The key exists from the write above, and ThreadingModel is a named value beside its default.
    reg.OpenKey("\\" + key + "\\InprocServer32", false);
    reg.WriteString("ThreadingModel", r.ThreadingModel);
    reg.CloseKey();
  }
  WriteDefault(reg, key + "\\ProgID", r.ProgId);
  WriteDefault(reg, key + "\\Version", r.Version);
  WriteDefault(reg, key + "\\TypeLib", GUIDToString(r.TypeLib));
  // The ProgID key at the root maps the identifier back to the class; ProgIDToClassID reads it.
  WriteDefault(reg, r.ProgId, r.Description);
  WriteDefault(reg, r.ProgId + "\\Clsid", GUIDToString(r.Clsid));
}

void UnregisterClassKeys(const TClassRegistration &r) {
  TRegistry reg = ClassesRoot();
  reg.DeleteKey("\\" + ClassKey(r.Clsid));
  // The ProgID key goes only while it still names this class: another server may own it now.
  if (ReadDefault(r.ProgId + "\\Clsid") == GUIDToString(r.Clsid))
    reg.DeleteKey("\\" + r.ProgId);
}

void RegisterTypeLibraryKeys(const TTypeLibrary &library, const std::string &libraryFile) {
  TRegistry reg = ClassesRoot();
  WriteDefault(reg, TypeLibKey(library), library.HelpText);
  WriteDefault(reg, TypeLibKey(library) + "\\0\\linux", libraryFile);
}

void UnregisterTypeLibraryKeys(const TTypeLibrary &library) {
  TRegistry reg = ClassesRoot();
  reg.DeleteKey("\\" + TypeLibKey(library));
  const std::string libKey = "\\TypeLib\\" + GUIDToString(library.Guid);
  // The library's own key goes with its last version; the TypeLib folder itself stays.
  if (reg.OpenKeyReadOnly(libKey) && reg.GetKeyNames().empty() && reg.GetValueNames().empty()) {
    reg.CloseKey();
    reg.DeleteKey(libKey);
  }
}

CLSID ProgIDToClassID(const std::string &progId) {
  // An empty identifier is not looked up in the registry, and whatever does not parse as a GUID
  // raises CO_E_CLASSSTRING.
  auto clsid = TryStringToGUID(progId.empty() ? "" : ReadDefault(progId + "\\Clsid"));
  if (!clsid)
    throw EOleSysError(CO_E_CLASSSTRING);
  return *clsid;
}

std::string ServerLibraryOf(const CLSID &clsid) {
  const std::string path = ReadDefault(ClassKey(clsid) + "\\InprocServer32");
  if (path.empty())
    throw EOleSysError(REGDB_E_CLASSNOTREG);
  return path;
}

std::vector<TRegisteredClass> RegisteredClasses() {
  TRegistry reg = ClassesRoot();
  std::vector<TRegisteredClass> classes;
  if (!reg.OpenKeyReadOnly("\\"))
    return classes;
  // Every root key with a Clsid value under it counts as a ProgID, except CLSID and TypeLib. A
  // Clsid that does not parse leaves the library path empty.
  for (const auto &name : reg.GetKeyNames()) {
    const std::string clsid = ReadDefault(name + "\\Clsid");
    if (name == "CLSID" || name == "TypeLib" || clsid.empty())
      continue;
    const auto guid = TryStringToGUID(clsid);
    classes.push_back(
        {name, clsid, guid ? ReadDefault(ClassKey(*guid) + "\\InprocServer32") : std::string()});
  }
  return classes;
}
