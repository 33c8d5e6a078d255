#pragma once
// The four entry points every in-process server library exports, as the loader finds them.
#include "com/Guid.h"
#include "com/HResult.h"

#define VALUTRIX_COM_EXPORT __attribute__((visibility("default")))

using TDllGetClassObject = HRESULT (*)(const CLSID *clsid, const IID *iid, void **object);
using TDllCanUnloadNow = HRESULT (*)();
using TDllRegisterServer = HRESULT (*)();
using TDllUnregisterServer = HRESULT (*)();

inline constexpr const char *ServerEntryPointNames[] = {"DllGetClassObject", "DllCanUnloadNow",
                                                        "DllRegisterServer", "DllUnregisterServer"};
