#pragma once
// One in-process server: a library's type library, its class factories and its counts of live
// objects and locks. Each server library owns one (platform/com/server/ServerExports.cpp makes
// it and answers the four entry points from it); the library names its classes in
// RegisterComClasses:
//
//   void RegisterComClasses(TComServer &server) {
//     server.AddClass<TConverter>("Converter", TThreadingModel::Apartment);
//   }
#include "com/ClassFactory.h"
#include "com/Registration.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TComServer : public IServerCounts {
public:
  TComServer(TTypeLibrary library, std::string libraryFile);
  TComServer(const TComServer &) = delete;
  TComServer &operator=(const TComServer &) = delete;
  virtual ~TComServer();

  // A class of the type library, made by T (constructed from its TAutoClassInfo). Raises
  // ETypeLibError when the type library has no such class or it has no interface.
  template <class T> void AddClass(std::string_view className, TThreadingModel threading) {
    Add(className, threading, [](const TAutoClassInfo &info, IObjectCounter &counter) -> TComPtr<IDispatch> {
      TComPtr<T> object = MakeComObject<T>(info);
      object->SetObjectCounter(&counter);
      return TComPtr<IDispatch>(object.Get());
    });
  }

  HRESULT GetClassObject(const CLSID &clsid, const IID &iid, void **object);
  // S_OK when no object lives and no client holds the server locked, else S_FALSE; always
  // S_FALSE for a library that must never be unloaded (one that links Qt).
  HRESULT CanUnloadNow() const;
  // Write or remove the registration of every class and of the type library; a failure is
  // E_FAIL with the reason in the thread's error information.
  HRESULT RegisterServer() const;
  HRESULT UnregisterServer() const;

  void SetNeverUnload(bool neverUnload) { FNeverUnload = neverUnload; }
  const TTypeLibrary &Library() const { return *FLibrary; }
  const std::string &LibraryFile() const { return FLibraryFile; }
  int ObjectCount() const { return FObjects; }
  int LockCount() const { return FLocks; }

  void ObjectCreated() override { ++FObjects; }
  void ObjectDestroyed() override { --FObjects; }
  void Lock(bool lock) override { lock ? ++FLocks : --FLocks; }

private:
  std::shared_ptr<const TTypeLibrary> FLibrary;
  std::string FLibraryFile;
  std::vector<std::unique_ptr<TAutoObjectFactory>> FFactories;
  std::atomic<int> FObjects{0};
  std::atomic<int> FLocks{0};
  bool FNeverUnload = false;

  void Add(std::string_view className, TThreadingModel threading, TAutoObjectFactory::TCreate create);
  TClassRegistration RegistrationOf(const TAutoObjectFactory &factory) const;
};
