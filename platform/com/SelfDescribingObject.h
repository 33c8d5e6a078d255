#pragma once
// Objects that describe themselves: a class lists its members once, in a static member table
// (name, kind, parameters, handler), and answers GetIDsOfNames and Invoke from it by name, with
// no type library. Dispatch ids are given in the order the names first appear, from 1; a
// property's get and put share theirs.
//
//   class TFind : public TSelfDescribingObject<TFind> {
//   public:
//     static const TMemberTable<TFind> &Members();
//   };
//   const TMemberTable<TFind> &TFind::Members() {
//     static const auto table = TMemberTable<TFind>("Find")
//         .Method("Execute", {Opt("FindText", VT_BSTR, ""), Opt("Forward", VT_BOOL, true)},
//                 [](TFind &self, TMemberArgs &a) { return self.Execute(a[0], a[1]); });
//     return table;
//   }
#include "com/DispatchObject.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A passed parameter, and an optional one with the value it takes when left out.
inline TParamDesc Arg(std::string name, TVarType type = VT_VARIANT) {
  return {std::move(name), type, PARAMFLAG_FIN, std::nullopt};
}
inline TParamDesc Opt(std::string name, TVarType type, TVariant defaultValue) {
  return {std::move(name), type, PARAMFLAG_FIN | PARAMFLAG_FOPT, std::move(defaultValue)};
}

template <class T> class TMemberTable {
public:
  using THandler = std::function<TVariant(T &, TMemberArgs &)>;

  explicit TMemberTable(std::string interfaceName, IID guid = {}) {
    FDesc.Name = std::move(interfaceName);
    FDesc.Guid = guid;
    FDesc.OleAutomation = true;
  }

  TMemberTable &&Method(std::string name, std::vector<TParamDesc> params, THandler handler) && {
    return std::move(Add(std::move(name), TMemberKind::Method, std::move(params), handler));
  }
  // A property read, with the index parameters it takes (none for a plain property).
  TMemberTable &&Get(std::string name, std::vector<TParamDesc> params, THandler handler) && {
    return std::move(Add(std::move(name), TMemberKind::PropertyGet, std::move(params), handler));
  }
  // A property write: the index parameters, then the value as the last argument.
  TMemberTable &&Put(std::string name, std::vector<TParamDesc> params, THandler handler) && {
    params.push_back(Arg("Value"));
    return std::move(Add(std::move(name), TMemberKind::PropertyPut, std::move(params), handler));
  }

  const TInterfaceDesc &Desc() const { return FDesc; }
  const THandler &Handler(const TMemberDesc &member) const {
    return FHandlers[static_cast<std::size_t>(&member - FDesc.Members.data())];
  }

private:
  TInterfaceDesc FDesc;
  std::vector<THandler> FHandlers;
  DISPID FNextId = 1;

  TMemberTable &Add(std::string name, TMemberKind kind, std::vector<TParamDesc> params, THandler handler) {
    DISPID id = FDesc.FindDispId(name);
    if (id == DISPID_UNKNOWN)
      id = FNextId++;
    FDesc.Members.push_back({std::move(name), id, kind, std::move(params), false, {}});
    FHandlers.push_back(std::move(handler));
    FDesc.Index(); // a table is built once, and answers every call after
    return *this;
  }
};

template <class T> class TSelfDescribingObject : public TDispatchObject {
protected:
  const TInterfaceDesc &InterfaceDesc() const override { return T::Members().Desc(); }
  TVariant CallMember(const TMemberDesc &member, TMemberArgs &args) override {
    return T::Members().Handler(member)(static_cast<T &>(*this), args);
  }
};
