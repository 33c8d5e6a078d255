/*
 * Implements the base of an IDispatch object: a reference count whose last Release deletes the
 * object, an optional server counter told of its creation and destruction, and IDispatch answered
 * from the derived class's interface description. QueryInterface and each IDispatch entry first
 * check that they run on the thread that constructed the object. On any other thread they return
 * RPC_E_WRONG_THREAD.
 */
#include "com/DispatchObject.h"

#include "com/TypeInfoObject.h"

TDispatchObject::TDispatchObject() : FThread(std::this_thread::get_id()) {}

TDispatchObject::~TDispatchObject() {
  // This pairs with the ObjectCreated in SetObjectCounter; an object never given a counter reports
  // nothing.
  if (FCounter)
    FCounter->ObjectDestroyed();
}

void TDispatchObject::SetObjectCounter(IObjectCounter *counter) {
  FCounter = counter;
  if (FCounter)
    FCounter->ObjectCreated();
}

HRESULT TDispatchObject::QueryInterface(const IID &iid, void **object) {
  if (!object)
    return E_POINTER;
  *object = nullptr;
  // The thread check comes after *object is cleared, so the caller sees null on RPC_E_WRONG_THREAD
  // too.
  if (!OnCreatingThread())
    return RPC_E_WRONG_THREAD;
  // All three identities hand out the same IDispatch pointer, with one added reference.
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == InterfaceDesc().Guid) {
    *object = static_cast<IDispatch *>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

ULONG TDispatchObject::AddRef() {
  return ++FRefCount;
}

ULONG TDispatchObject::Release() {
  const ULONG left = --FRefCount;
  if (left == 0) {
    std::unique_ptr<TDispatchObject> last(this); // the last reference owned the object
  }
  // left is a local, so returning it after the delete above reads no member of the freed object.
  return left;
}

HRESULT TDispatchObject::GetTypeInfoCount(unsigned *count) {
  if (!count)
    return E_POINTER;
  if (!OnCreatingThread())
    return RPC_E_WRONG_THREAD;
  *count = 1;
  return S_OK;
}

HRESULT TDispatchObject::GetTypeInfo(unsigned index, LCID, ITypeInfo **typeInfo) {
  if (!typeInfo)
    return E_POINTER;
  *typeInfo = nullptr;
  if (!OnCreatingThread())
    return RPC_E_WRONG_THREAD;
  // Only index 0 exists, matching the count of 1 given by GetTypeInfoCount.
  if (index != 0)
    return DISP_E_BADPARAMCOUNT;
  *typeInfo = MakeTypeInfoObject(this, &InterfaceDesc()).Detach();
  return S_OK;
}

HRESULT TDispatchObject::GetIDsOfNames(const IID &, const std::string *names, unsigned count, LCID,
                                       DISPID *ids) {
  if (!OnCreatingThread())
    return RPC_E_WRONG_THREAD;
  return DispGetIDsOfNames(InterfaceDesc(), names, count, ids);
}

HRESULT TDispatchObject::Invoke(DISPID member, const IID &, LCID, std::uint16_t flags, DISPPARAMS *params,
                                TVariant *result, EXCEPINFO *excepInfo, unsigned *argErr) {
  if (!OnCreatingThread())
    return RPC_E_WRONG_THREAD;
  // The error source is built before the call from ErrorSource and the interface's guid, and the
  // lambda forwards each member call to the derived CallMember.
  const TErrorSource source{ErrorSource(), InterfaceDesc().Guid};
  const TMemberCall call = [this](const TMemberDesc &m, TMemberArgs &args) { return CallMember(m, args); };
  return DispInvoke(InterfaceDesc(), call, source, member, flags, params, result, excepInfo, argErr);
}

std::string TDispatchObject::ErrorSource() const {
  return InterfaceDesc().Name;
}
