#pragma once
// The base of every object that answers IDispatch: reference counting, QueryInterface for
// IUnknown, IDispatch and its own interface, IDispatch from its interface description, and the
// apartment rule: an object is called on the thread that created it, a call from another
// thread fails with RPC_E_WRONG_THREAD. A derived class gives the description and calls members.
//
// I is the interface the object implements: IDispatch, or a dual interface derived from it whose
// own members follow IDispatch's seven in its table; the derived class implements those too.
#include "com/ComPtr.h"
#include "com/DispatchInvoker.h"
#include "com/TypeInfoObject.h"

#include <atomic>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

// Counts the live objects of a server, so it can tell when its library may be unloaded.
class IObjectCounter {
public:
  virtual void ObjectCreated() = 0;
  virtual void ObjectDestroyed() = 0;

protected:
  ~IObjectCounter() = default;
};

template <class I> class TDispatchObjectOf : public I {
  static_assert(std::is_base_of_v<IDispatch, I>, "an automation object answers IDispatch");

public:
  TDispatchObjectOf(const TDispatchObjectOf &) = delete;
  TDispatchObjectOf &operator=(const TDispatchObjectOf &) = delete;
  // Public only for the owner that the last Release makes of the object. Its slot, and those of
  // the hooks below, come after every slot of I.
  virtual ~TDispatchObjectOf() {
    if (FCounter)
      FCounter->ObjectDestroyed();
  }

  HRESULT QueryInterface(const IID &iid, void **object) override {
    if (!object)
      return E_POINTER;
    *object = nullptr;
    if (!OnCreatingThread())
      return RPC_E_WRONG_THREAD;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != InterfaceDesc().Guid)
      return E_NOINTERFACE;
    *object = static_cast<I *>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++FRefCount; }
  ULONG Release() override {
    const ULONG left = --FRefCount;
    if (left == 0) {
      std::unique_ptr<TDispatchObjectOf> last(this); // the last reference owned the object
    }
    return left;
  }
  HRESULT GetTypeInfoCount(unsigned *count) override {
    if (!count)
      return E_POINTER;
    if (!OnCreatingThread())
      return RPC_E_WRONG_THREAD;
    *count = 1;
    return S_OK;
  }
  HRESULT GetTypeInfo(unsigned index, LCID, ITypeInfo **typeInfo) override {
    if (!typeInfo)
      return E_POINTER;
    *typeInfo = nullptr;
    if (!OnCreatingThread())
      return RPC_E_WRONG_THREAD;
    if (index != 0)
      return DISP_E_BADPARAMCOUNT;
    *typeInfo = MakeTypeInfoObject(this, &InterfaceDesc()).Detach();
    return S_OK;
  }
  HRESULT GetIDsOfNames(const IID &, const std::string *names, unsigned count, LCID, DISPID *ids) override {
    if (!OnCreatingThread())
      return RPC_E_WRONG_THREAD;
    return DispGetIDsOfNames(InterfaceDesc(), names, count, ids);
  }
  HRESULT Invoke(DISPID member, const IID &, LCID, std::uint16_t flags, DISPPARAMS *params, TVariant *result,
                 EXCEPINFO *excepInfo, unsigned *argErr) override {
    if (!OnCreatingThread())
      return RPC_E_WRONG_THREAD;
    // The object's members, reached from the shared call machinery without a copy of anything.
    struct TTarget final : IMemberTarget {
      TDispatchObjectOf &Self;
      explicit TTarget(TDispatchObjectOf &self) : Self(self) {}
      TVariant CallMember(const TMemberDesc &m, TMemberArgs &args) override { return Self.CallMember(m, args); }
      TErrorSource ErrorSourceOfCall() const override {
        return TErrorSource{Self.ErrorSource(), Self.InterfaceDesc().Guid};
      }
    } target(*this);
    return DispInvoke(InterfaceDesc(), target, member, flags, params, result, excepInfo, argErr);
  }

  ULONG RefCount() const { return FRefCount; }
  // Ties the object to a server's count of live objects (the class factory does this).
  void SetObjectCounter(IObjectCounter *counter) {
    FCounter = counter;
    if (FCounter)
      FCounter->ObjectCreated();
  }

protected:
  TDispatchObjectOf() : FThread(std::this_thread::get_id()) {}

  virtual const TInterfaceDesc &InterfaceDesc() const = 0;
  virtual TVariant CallMember(const TMemberDesc &member, TMemberArgs &args) = 0;
  // The source of the errors this object reports: its programmatic identifier or its name.
  virtual std::string ErrorSource() const { return InterfaceDesc().Name; }

  bool OnCreatingThread() const { return std::this_thread::get_id() == FThread; }

private:
  std::atomic<ULONG> FRefCount{0};
  std::thread::id FThread;
  IObjectCounter *FCounter = nullptr;
};

using TDispatchObject = TDispatchObjectOf<IDispatch>;

// A new reference-counted object; the pointer holds its one reference. The object deletes
// itself when its last reference is released.
template <class T, class... A> TComPtr<T> MakeComObject(A &&...args) {
  return TComPtr<T>(std::make_unique<T>(std::forward<A>(args)...).release());
}
