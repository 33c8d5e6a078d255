/*
 * Wraps an interface description as a reference-counted ITypeInfo, holding a reference to the
 * owning object so the description it points to stays valid while the type info lives.
 */
#include "com/TypeInfoObject.h"

#include <atomic>
#include <memory>

namespace {

class TTypeInfoObject : public ITypeInfo {
public:
  TTypeInfoObject(IUnknown *owner, const TInterfaceDesc *desc) : FOwner(owner), FDesc(desc) {}
  virtual ~TTypeInfoObject() = default;

  HRESULT QueryInterface(const IID &iid, void **object) override {
    if (!object)
      return E_POINTER;
    *object = nullptr;
    // Only IUnknown and ITypeInfo are answered; *object is cleared first, so a refused request
    // leaves null.
    if (iid != IID_IUnknown && iid != IID_ITypeInfo)
      return E_NOINTERFACE;
    *object = static_cast<ITypeInfo *>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++FRefCount; }
  ULONG Release() override {
    const ULONG left = --FRefCount;
    if (left == 0) {
      // When the count reaches zero the object deletes itself, which also drops its reference to
      // the owner.
      std::unique_ptr<TTypeInfoObject> last(this); // the last reference owned it
    }
    return left;
  }
  const TInterfaceDesc *GetInterfaceDesc() override { return FDesc; }

private:
  std::atomic<ULONG> FRefCount{0};
  TComPtr<IUnknown> FOwner;
  const TInterfaceDesc *FDesc;
};

} // namespace

TComPtr<ITypeInfo> MakeTypeInfoObject(IUnknown *owner, const TInterfaceDesc *desc) {
  return TComPtr<ITypeInfo>(std::make_unique<TTypeInfoObject>(owner, desc).release());
}
