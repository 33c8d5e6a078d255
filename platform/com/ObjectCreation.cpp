/*
 * Loads in-process server libraries with dlopen and creates objects through them. The registry
 * gives a class's library path, LoadLibrary opens each path once into a mutex-guarded map shared
 * by all threads, and the library's DllGetClassObject yields the factory that makes the object.
 * CoFreeUnusedLibraries closes and forgets the libraries whose DllCanUnloadNow returns S_OK, so a
 * later creation loads them again.
 */
#include "com/ObjectCreation.h"

#include "com/ErrorInfo.h"
#include "com/OleErrors.h"
#include "com/Registration.h"
#include "com/ServerEntryPoints.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace {

struct TServerLibrary {
  void *Handle = nullptr;
  TDllGetClassObject GetClassObject = nullptr;
  TDllCanUnloadNow CanUnloadNow = nullptr;
  TDllRegisterServer RegisterServer = nullptr;
  TDllUnregisterServer UnregisterServer = nullptr;
};

// The process's loaded server libraries; calls come from any thread that creates objects.
struct TLoadedLibraries {
  std::mutex Lock;
  std::map<std::string, TServerLibrary> ByPath;
};

TLoadedLibraries &Loaded() {
  static TLoadedLibraries loaded;
  return loaded;
}

template <class F> F Symbol(void *handle, const char *name) {
  return reinterpret_cast<F>(dlsym(handle, name));
}

TServerLibrary Open(const std::string &path) {
  // Checked first so that a missing file gets its own message instead of the loader's.
  if (!std::filesystem::exists(path))
    throw EOleSysError(CO_E_DLLNOTFOUND,
                       "The library '" + path + "' cannot be loaded: the file does not exist");
  // RTLD_NOW makes an unresolved symbol fail this load rather than a later call. RTLD_LOCAL keeps
  // the library's symbols out of the global scope, so each entry point is found through its own
  // handle.
  void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char *reason = dlerror();
    throw EOleSysError(CO_E_DLLNOTFOUND, "The library '" + path +
                                             "' cannot be loaded: " + (reason ? reason : "unknown reason"));
  }
  TServerLibrary lib{handle, Symbol<TDllGetClassObject>(handle, "DllGetClassObject"),
                     Symbol<TDllCanUnloadNow>(handle, "DllCanUnloadNow"),
                     Symbol<TDllRegisterServer>(handle, "DllRegisterServer"),
                     Symbol<TDllUnregisterServer>(handle, "DllUnregisterServer")};
  // All four entry points are required, and the handle is closed before raising, so a rejected
  // library is left neither open nor in the map.
  if (!lib.GetClassObject || !lib.CanUnloadNow || !lib.RegisterServer || !lib.UnregisterServer) {
    dlclose(handle);
    throw EOleSysError(CO_E_ERRORINDLL, "The library '" + path +
                                            "' is not an automation server: it does not export "
                                            "DllGetClassObject, DllCanUnloadNow, "
                                            "DllRegisterServer and DllUnregisterServer");
  }
  return lib;
}

TServerLibrary LoadLibrary(const std::string &path) {
  auto &loaded = Loaded();
  std::lock_guard guard(loaded.Lock);
  auto found = loaded.ByPath.find(path);
  if (found != loaded.ByPath.end())
    return found->second;
  // Open runs before emplace inserts anything, so a load that throws leaves no entry and the next
  // call tries again. Holding the lock meanwhile keeps two threads from opening one path twice.
  return loaded.ByPath.emplace(path, Open(path)).first->second;
}

// The failure of an entry point, with the reason the library left in the error information.
[[noreturn]] void RaiseEntryPointFailure(HRESULT hr, const std::string &path) {
  const auto info = GetErrorInfo();
  // Without error information the message is empty, so EOleSysError falls back to the system's
  // text for hr.
  throw EOleSysError(hr, info ? "'" + path + "': " + info->Description : std::string());
}

void CallRegistration(const std::string &file, bool unregister) {
  // The library registers the path it was loaded from, so it must be loaded by its full path.
  const std::string path = std::filesystem::absolute(file).lexically_normal().string();
  // The normalised path is also the map key, so "x/../lib.so" and "lib.so" given from one
  // directory share one entry.
  const TServerLibrary lib = LoadLibrary(path);
  const HRESULT hr = unregister ? lib.UnregisterServer() : lib.RegisterServer();
  // This runs before the result is checked, so the library is unloaded after a failure too when it
  // allows it. It also frees any other library that can be unloaded.
  CoFreeUnusedLibraries();
  if (Failed(hr))
    RaiseEntryPointFailure(hr, path);
}

} // namespace

TComPtr<IClassFactory> GetClassFactory(const CLSID &clsid) {
  const std::string path = ServerLibraryOf(clsid);
  const TServerLibrary lib = LoadLibrary(path);
  void *factory = nullptr;
  const HRESULT hr = lib.GetClassObject(&clsid, &IID_IClassFactory, &factory);
  if (Failed(hr))
    throw EOleSysError(hr);
  return TComPtr<IClassFactory>::Attach(static_cast<IClassFactory *>(factory));
}

TComPtr<IDispatch> CreateOleObject(const std::string &progId) {
  const CLSID clsid = ProgIDToClassID(progId);
  const TComPtr<IClassFactory> factory = GetClassFactory(clsid);
  void *object = nullptr;
  const HRESULT hr = factory->CreateInstance(nullptr, IID_IDispatch, &object);
  if (Failed(hr)) {
    const auto info = GetErrorInfo();
    throw EOleSysError(hr, info ? info->Description : std::string());
  }
  return TComPtr<IDispatch>::Attach(static_cast<IDispatch *>(object));
}

void CoFreeUnusedLibraries() {
  auto &loaded = Loaded();
  std::lock_guard guard(loaded.Lock);
  for (auto it = loaded.ByPath.begin(); it != loaded.ByPath.end();) {
    if (it->second.CanUnloadNow() == S_OK) {
      dlclose(it->second.Handle);
      it = loaded.ByPath.erase(it);
    } else {
      ++it;
    }
  }
}

// The paths come sorted, as the map keeps them, and are copied while the lock is held.
std::vector<std::string> LoadedServerLibraries() {
  auto &loaded = Loaded();
  std::lock_guard guard(loaded.Lock);
  std::vector<std::string> paths;
  for (const auto &entry : loaded.ByPath)
    paths.push_back(entry.first);
  return paths;
}

void RegisterServerLibrary(const std::string &path) {
  CallRegistration(path, false);
}

void UnregisterServerLibrary(const std::string &path) {
  CallRegistration(path, true);
}
