#pragma once
// The base of every object that answers IDispatch: reference counting, QueryInterface for
// IUnknown, IDispatch and its own interface, IDispatch from its interface description, and the
// apartment rule: an object is called on the thread that created it, a call from another
// thread fails with RPC_E_WRONG_THREAD. A derived class gives the description and calls members.
#include "com/ComPtr.h"
#include "com/DispatchInvoker.h"

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

// Counts the live objects of a server, so it can tell when its library may be unloaded.
class IObjectCounter {
public:
  virtual void ObjectCreated() = 0;
  virtual void ObjectDestroyed() = 0;

protected:
  ~IObjectCounter() = default;
};

class TDispatchObject : public IDispatch {
public:
  TDispatchObject(const TDispatchObject &) = delete;
  TDispatchObject &operator=(const TDispatchObject &) = delete;

  HRESULT QueryInterface(const IID &iid, void **object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetTypeInfoCount(unsigned *count) override;
  HRESULT GetTypeInfo(unsigned index, LCID lcid, ITypeInfo **typeInfo) override;
  HRESULT GetIDsOfNames(const IID &iid, const std::string *names, unsigned count, LCID lcid,
                        DISPID *ids) override;
  HRESULT Invoke(DISPID member, const IID &iid, LCID lcid, std::uint16_t flags, DISPPARAMS *params,
                 TVariant *result, EXCEPINFO *excepInfo, unsigned *argErr) override;

  ULONG RefCount() const { return FRefCount; }
  // Ties the object to a server's count of live objects (the class factory does this).
  void SetObjectCounter(IObjectCounter *counter);

  // Public only for the owner that the last Release makes of the object.
  virtual ~TDispatchObject();

protected:
  TDispatchObject();

  virtual const TInterfaceDesc &InterfaceDesc() const = 0;
  virtual TVariant CallMember(const TMemberDesc &member, TMemberArgs &args) = 0;
  // The source of the errors this object reports: its programmatic identifier or its name.
  virtual std::string ErrorSource() const;

  bool OnCreatingThread() const { return std::this_thread::get_id() == FThread; }

private:
  std::atomic<ULONG> FRefCount{0};
  std::thread::id FThread;
  IObjectCounter *FCounter = nullptr;
};

// A new reference-counted object; the pointer holds its one reference. The object deletes
// itself when its last reference is released.
template <class T, class... A> TComPtr<T> MakeComObject(A &&...args) {
  return TComPtr<T>(std::make_unique<T>(std::forward<A>(args)...).release());
}
