#pragma once
// The keys an in-process server writes into the registry's classes scope, and reads of them.
// For a class (ProgID "Lib.Class", class GUID C, type library GUID L):
//   CLSID\C                    default: the description
//   CLSID\C\InprocServer32     default: the library's full path; "ThreadingModel" (not for the
//                              single-threaded model)
//   CLSID\C\ProgID             default: the ProgID
//   CLSID\C\Version            default: the type library's version, major.minor
//   CLSID\C\TypeLib            default: L
//   Lib.Class                  default: the description
//   Lib.Class\Clsid            default: C
// and for the type library:
//   TypeLib\L\1.0              default: its help text
//   TypeLib\L\1.0\0\linux      default: the library file's full path
// Unregistering removes these keys and nothing else.
#include "com/Guid.h"
#include "com/TypeLibrary.h"

#include <string>
#include <vector>

struct TClassRegistration {
  CLSID Clsid{};
  std::string ProgId;
  std::string Description;
  std::string LibraryFile;
  std::string ThreadingModel; // "" for the single-threaded model
  std::string Version;        // of the type library
  TGUID TypeLib{};
};

void RegisterClassKeys(const TClassRegistration &reg);
void UnregisterClassKeys(const TClassRegistration &reg);
void RegisterTypeLibraryKeys(const TTypeLibrary &library, const std::string &libraryFile);
void UnregisterTypeLibraryKeys(const TTypeLibrary &library);

// The registered library of a class: the ProgID's class GUID and its InprocServer32 path.
// EOleSysError CO_E_CLASSSTRING "Invalid class string" for a ProgID that is not registered,
// REGDB_E_CLASSNOTREG "Class not registered" for a class without a registered library.
CLSID ProgIDToClassID(const std::string &progId);
std::string ServerLibraryOf(const CLSID &clsid);

struct TRegisteredClass {
  std::string ProgId;
  std::string Clsid;
  std::string Library; // "" when the class has no InprocServer32 path
};
// Every ProgID with a Clsid key, in the order of their names.
std::vector<TRegisteredClass> RegisteredClasses();
