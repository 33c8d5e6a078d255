#pragma once
// Creating objects of registered classes: the class is found through the registry's classes
// scope, its library loaded (once per process) and asked for its class factory. Libraries stay
// loaded until CoFreeUnusedLibraries finds that they can be unloaded (their DllCanUnloadNow).
#include "com/ComPtr.h"

#include <string>
#include <vector>

// The dispatch interface of a new object of the class with that programmatic identifier
// ("AmtWord.Converter"). Raises EOleSysError: CO_E_CLASSSTRING "Invalid class string" for an
// unknown identifier, REGDB_E_CLASSNOTREG for a class without a library, CO_E_DLLNOTFOUND for a
// library that is missing or cannot be loaded (naming the path and the loader's reason),
// CO_E_ERRORINDLL for a library without the server entry points, or the factory's failure.
TComPtr<IDispatch> CreateOleObject(const std::string &progId);
// The class factory of a registered class, loading its library when it is not yet loaded.
TComPtr<IClassFactory> GetClassFactory(const CLSID &clsid);

// Unloads every loaded server library that says it can be unloaded.
void CoFreeUnusedLibraries();
// The server libraries loaded now, by path.
std::vector<std::string> LoadedServerLibraries();

// A server library's own registration entry point, run without creating anything (EOleSysError
// as for CreateOleObject; the entry point's failure with the reason it left in the thread's
// error information). The library stays loaded only while it is needed.
void RegisterServerLibrary(const std::string &path);
void UnregisterServerLibrary(const std::string &path);
