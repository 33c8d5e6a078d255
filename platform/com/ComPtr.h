#pragma once
// A counted reference to an interface: AddRef when it takes a pointer it shares, Release when it
// lets go. Attach takes over a reference the caller already owns (as from QueryInterface).
#include "com/Interfaces.h"

#include <utility>

template <class T> class TComPtr {
public:
  TComPtr() = default;
  TComPtr(T *p) : FPtr(p) { // shares p: adds a reference
    if (FPtr)
      FPtr->AddRef();
  }
  TComPtr(const TComPtr &o) : TComPtr(o.FPtr) {}
  TComPtr(TComPtr &&o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
  ~TComPtr() { Reset(); }
  TComPtr &operator=(TComPtr o) noexcept {
    std::swap(FPtr, o.FPtr);
    return *this;
  }

  static TComPtr Attach(T *p) {
    TComPtr r;
    r.FPtr = p;
    return r;
  }
  T *Detach() { return std::exchange(FPtr, nullptr); }
  void Reset() {
    if (T *p = std::exchange(FPtr, nullptr))
      p->Release();
  }
  // For out-parameters: releases what it holds and gives the slot to fill.
  T **Receive() {
    Reset();
    return &FPtr;
  }

  T *Get() const { return FPtr; }
  T *operator->() const { return FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }
  friend bool operator==(const TComPtr &a, const TComPtr &b) { return a.FPtr == b.FPtr; }

  // The interface iid of the object, or an empty pointer when it has none.
  template <class U> TComPtr<U> Query(const IID &iid) const {
    void *p = nullptr;
    if (!FPtr || Failed(FPtr->QueryInterface(iid, &p)))
      return {};
    return TComPtr<U>::Attach(static_cast<U *>(p));
  }

private:
  T *FPtr = nullptr;
};
