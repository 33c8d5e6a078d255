/*
 * Keeps one type library shared by every factory it builds, the library's file path, and atomic
 * counts of live objects and client locks. Add turns a class name into a factory through the
 * class's default interface. GetClassObject hands out factories by class id, and CanUnloadNow
 * reads the counts. Registration walks every factory and then the type library, and any exception
 * becomes E_FAIL.
 */
#include "com/ComServer.h"

#include "com/DispatchInvoker.h"

TComServer::TComServer(TTypeLibrary library, std::string libraryFile)
    : FLibrary(std::make_shared<const TTypeLibrary>(std::move(library))),
      FLibraryFile(std::move(libraryFile)) {}

TComServer::~TComServer() = default;

void TComServer::Add(std::string_view className, TThreadingModel threading,
                     TAutoObjectFactory::TCreate create) {
  const TClassDesc *cls = FLibrary->FindClass(className);
  // Both checks throw before anything is pushed, so a class that fails leaves FFactories as it
  // was.
  if (!cls)
    throw ETypeLibError("The type library " + FLibrary->Name + " has no class " + std::string(className));
  const TInterfaceDesc *desc = FLibrary->FindInterface(cls->DefaultInterface);
  if (!desc)
    throw ETypeLibError("The type library " + FLibrary->Name + " has no interface " + cls->DefaultInterface);
  // The object's name joins library and class, as "Lib.Converter" for class Converter in library
  // Lib.
  TAutoClassInfo info{FLibrary, desc, FLibrary->Name + "." + cls->Name};
  FFactories.push_back(
      std::make_unique<TAutoObjectFactory>(*this, std::move(info), *cls, threading, std::move(create)));
}

HRESULT TComServer::GetClassObject(const CLSID &clsid, const IID &iid, void **object) {
  if (!object)
    return E_POINTER;
  *object = nullptr;
  // The first factory with this class id wins; a class that is not Creatable answers the same as
  // an unknown id.
  for (const auto &f : FFactories)
    if (f->ClassId() == clsid && f->Class().Creatable)
      return f->QueryInterface(iid, object);
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT TComServer::CanUnloadNow() const {
  // Example: with one live object and no lock this gives S_FALSE, and so does SetNeverUnload(true)
  // with both counts at zero.
  return !FNeverUnload && FObjects == 0 && FLocks == 0 ? S_OK : S_FALSE;
}

TClassRegistration TComServer::RegistrationOf(const TAutoObjectFactory &f) const {
  return {f.ClassId(),
          f.ProgId(),
          f.Description(),
          FLibraryFile,
          ThreadingModelName(f.Threading()),
          FLibrary->VersionText(),
          FLibrary->Guid};
}

HRESULT TComServer::RegisterServer() const {
  try {
    // A throw ends the loop, so the factories after the failing one are not registered.
    for (const auto &f : FFactories)
      RegisterClassKeys(RegistrationOf(*f));
    RegisterTypeLibraryKeys(*FLibrary, FLibraryFile);
    return S_OK;
  } catch (...) {
    // The error is reported under the library's name with IID_NULL, since no single interface is
    // involved.
    HandleMemberException(std::current_exception(), {FLibrary->Name, IID_NULL});
    return E_FAIL;
  }
}

HRESULT TComServer::UnregisterServer() const {
  try {
    for (const auto &f : FFactories)
      UnregisterClassKeys(RegistrationOf(*f));
    UnregisterTypeLibraryKeys(*FLibrary);
    return S_OK;
  } catch (...) {
    HandleMemberException(std::current_exception(), {FLibrary->Name, IID_NULL});
    return E_FAIL;
  }
}
