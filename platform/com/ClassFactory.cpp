/*
 * Implements the factory's three calls. QueryInterface hands out only itself, as IUnknown or
 * IClassFactory. CreateInstance builds a new object through FCreate and asks it for the requested
 * interface. LockServer passes locks to the server. An error while creating becomes an HRESULT
 * carrying the class's error source.
 */
#include "com/ClassFactory.h"

std::string ThreadingModelName(TThreadingModel model) {
  return model == TThreadingModel::Apartment ? "Apartment" : "";
}

TAutoObjectFactory::TAutoObjectFactory(IServerCounts &server, TAutoClassInfo info, const TClassDesc &cls,
                                       TThreadingModel threading, TCreate create)
    : FServer(server), FInfo(std::move(info)), FClass(cls), FThreading(threading),
      FCreate(std::move(create)) {}

HRESULT TAutoObjectFactory::QueryInterface(const IID &iid, void **object) {
  if (!object)
    return E_POINTER;
  *object = nullptr;
  if (iid != IID_IUnknown && iid != IID_IClassFactory)
    return E_NOINTERFACE;
  *object = static_cast<IClassFactory *>(this);
  AddRef();
  return S_OK;
}

HRESULT TAutoObjectFactory::CreateInstance(IUnknown *outer, const IID &iid, void **object) {
  if (!object)
    return E_POINTER;
  *object = nullptr;
  // Aggregation is refused, so any outer object fails.
  if (outer)
    return CLASS_E_NOAGGREGATION;
  try {
    return FCreate(FInfo, FServer)->QueryInterface(iid, object);
  } catch (...) {
    TErrorSource source{FInfo.ProgId, FInfo.Interface->Guid};
    return HandleMemberException(std::current_exception(), source);
  }
}

HRESULT TAutoObjectFactory::LockServer(bool lock) {
  FServer.Lock(lock);
  return S_OK;
}
