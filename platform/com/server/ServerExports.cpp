// The four entry points of an in-process server library, compiled into each server library
// (cmake: valutrix_add_com_server). They answer from the library's one TComServer, made on first
// use from the type library the build embedded into the library and the classes the library
// names in RegisterComClasses; nothing runs when the library is loaded. No exception leaves them.
#include "com/ComServer.h"
#include "com/ServerEntryPoints.h"
#include "com/TypeLibFile.h"
#include "ui/FileVersionInfo.h"

extern "C" const unsigned char *ValutrixEmbeddedTypeLibrary(unsigned long *size);

// Defined by the server library: adds its classes.
void RegisterComClasses(TComServer &server);

namespace {

TComServer &ThisServer() {
  static TComServer server = [] {
    unsigned long size = 0;
    const unsigned char *text = ValutrixEmbeddedTypeLibrary(&size);
    return TComServer(ParseEmbeddedTypeLibrary(text, size),
                      ModuleFileOf(reinterpret_cast<const void *>(&ThisServer)));
  }();
  static const bool classesAdded = [] {
#if VALUTRIX_COM_SERVER_NEVER_UNLOAD
    // Qt keeps pointers into a library that used it: such a library stays for the process.
    server.SetNeverUnload(true);
#endif
    RegisterComClasses(server);
    return true;
  }();
  (void)classesAdded;
  return server;
}

template <class F> HRESULT Guarded(F f) {
  try {
    return f(ThisServer());
  } catch (...) {
    return HandleMemberException(std::current_exception(), {"DllGetClassObject", IID_NULL});
  }
}

} // namespace

extern "C" {

VALUTRIX_COM_EXPORT HRESULT DllGetClassObject(const CLSID *clsid, const IID *iid, void **object) {
  if (!clsid || !iid || !object)
    return E_POINTER;
  return Guarded([&](TComServer &s) { return s.GetClassObject(*clsid, *iid, object); });
}

VALUTRIX_COM_EXPORT HRESULT DllCanUnloadNow() {
  return Guarded([](TComServer &s) { return s.CanUnloadNow(); });
}

VALUTRIX_COM_EXPORT HRESULT DllRegisterServer() {
  return Guarded([](TComServer &s) { return s.RegisterServer(); });
}

VALUTRIX_COM_EXPORT HRESULT DllUnregisterServer() {
  return Guarded([](TComServer &s) { return s.UnregisterServer(); });
}

} // extern "C"
