#pragma once
// The class factory of an automation class: it creates a new object for every request (multiple
// instancing) and counts itself in its server's locks while a client holds it locked.
#include "com/AutoObject.h"

#include <functional>
#include <string>

enum class TThreadingModel { Apartment, Single };
enum class TInstancing { Multiple };

// The registry's name of a threading model; "" for the single-threaded one, which is
// registered without a value.
std::string ThreadingModelName(TThreadingModel model);

// A server's count of live objects and locks.
class IServerCounts : public IObjectCounter {
public:
  virtual void Lock(bool lock) = 0;

protected:
  ~IServerCounts() = default;
};

class TAutoObjectFactory : public IClassFactory {
public:
  // Makes an object of the class counted by the server, and gives its dispatch interface.
  using TCreate = std::function<TComPtr<IDispatch>(const TAutoClassInfo &, IObjectCounter &)>;

  TAutoObjectFactory(IServerCounts &server, TAutoClassInfo info, const TClassDesc &cls,
                     TThreadingModel threading, TCreate create);
  TAutoObjectFactory(const TAutoObjectFactory &) = delete;
  TAutoObjectFactory &operator=(const TAutoObjectFactory &) = delete;
  virtual ~TAutoObjectFactory() = default;

  HRESULT QueryInterface(const IID &iid, void **object) override;
  // The server owns its factories: references are counted but never free one.
  ULONG AddRef() override { return ++FRefCount; }
  ULONG Release() override { return --FRefCount; }
  HRESULT CreateInstance(IUnknown *outer, const IID &iid, void **object) override;
  HRESULT LockServer(bool lock) override;

  const CLSID &ClassId() const { return FClass.Guid; }
  const std::string &ProgId() const { return FInfo.ProgId; }
  const std::string &Description() const { return FClass.HelpText; }
  const TClassDesc &Class() const { return FClass; }
  const TAutoClassInfo &Info() const { return FInfo; }
  TThreadingModel Threading() const { return FThreading; }
  TInstancing Instancing() const { return TInstancing::Multiple; }

private:
  IServerCounts &FServer;
  TAutoClassInfo FInfo;
  TClassDesc FClass;
  TThreadingModel FThreading;
  TCreate FCreate;
  ULONG FRefCount = 0;
};
