#pragma once
// Automation objects: a class whose interface its library's type library describes. IDispatch is
// answered from that description (names to dispatch ids, Invoke to the member with argument
// conversion and count checks); the class binds each member of the interface, by name and kind,
// to a handler. An error escaping a member becomes a failure with its message as description,
// the programmatic identifier as source and its help context in the thread's error information
// (E_UNEXPECTED unless it is an EOleSysError with its own code). Members the type library marks
// "nofail" (the property accessors that cannot fail) always report success.
//
//   class TAdder : public TAutoObjectImpl<TAdder, IAdder> {   // IAdder: a dual interface
//   public:
//     using TAutoObjectImpl::TAutoObjectImpl;
//     static const TAutoBindings<TAdder> &Bindings();
//   };
#include "com/DispatchObject.h"
#include "com/TypeLibrary.h"
#include "sysutils/TextUtils.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What every object of one class shares: its library, its interface and its identifiers.
struct TAutoClassInfo {
  std::shared_ptr<const TTypeLibrary> Library;
  const TInterfaceDesc *Interface = nullptr;
  std::string ProgId;
};

template <class T> class TAutoBindings {
public:
  using THandler = std::function<TVariant(T &, TMemberArgs &)>;

  TAutoBindings &&Method(std::string name, THandler handler) && {
    return Add(std::move(name), TMemberKind::Method, std::move(handler));
  }
  TAutoBindings &&Get(std::string name, THandler handler) && {
    return Add(std::move(name), TMemberKind::PropertyGet, std::move(handler));
  }
  TAutoBindings &&Put(std::string name, THandler handler) && {
    return Add(std::move(name), TMemberKind::PropertyPut, std::move(handler));
  }

  // The handler of a member of the interface; nullptr when the class binds none.
  const THandler *Find(const TMemberDesc &member) const {
    for (const auto &b : FBindings)
      if (b.Kind == member.Kind && SameText(b.Name, member.Name))
        return &b.Handler;
    return nullptr;
  }

private:
  struct TBinding {
    std::string Name;
    TMemberKind Kind;
    THandler Handler;
  };
  std::vector<TBinding> FBindings;

  TAutoBindings &&Add(std::string name, TMemberKind kind, THandler handler) {
    FBindings.push_back({std::move(name), kind, std::move(handler)});
    return std::move(*this);
  }
};

// I is IDispatch, or the dual interface the class implements (its own members then follow
// IDispatch's seven in I's table, in the order of the type library).
template <class I> class TAutoObjectOf : public TDispatchObjectOf<I> {
public:
  explicit TAutoObjectOf(const TAutoClassInfo &info) : FInfo(info) {}
  const TAutoClassInfo &ClassInfo() const { return FInfo; }

protected:
  const TInterfaceDesc &InterfaceDesc() const override { return *FInfo.Interface; }
  std::string ErrorSource() const override { return FInfo.ProgId; }

private:
  TAutoClassInfo FInfo;
};

using TAutoObject = TAutoObjectOf<IDispatch>;

template <class T, class I = IDispatch> class TAutoObjectImpl : public TAutoObjectOf<I> {
public:
  using TAutoObjectOf<I>::TAutoObjectOf;

protected:
  TVariant CallMember(const TMemberDesc &member, TMemberArgs &args) override {
    const auto *handler = T::Bindings().Find(member);
    if (!handler)
      throw EOleSysError(DISP_E_MEMBERNOTFOUND);
    return (*handler)(static_cast<T &>(*this), args);
  }
};
