#pragma once
// An object that describes itself, shaped like a host's find object: a method with one required
// and several optional parameters, an indexed property, a read-write property and two members
// that raise (one with its own failure code).
#include "com/OleErrors.h"
#include "com/SelfDescribingObject.h"

#include <string>

class TFinderObject : public TSelfDescribingObject<TFinderObject> {
public:
  static const TMemberTable<TFinderObject> &Members() {
    static const auto table =
        TMemberTable<TFinderObject>("Find")
            .Method("Execute",
                    {Arg("FindText", VT_BSTR), Opt("Forward", VT_BOOL, true),
                     Opt("Wrap", VT_I4, std::int32_t(0)), Opt("Replace", VT_VARIANT, TVariant::Missing())},
                    [](TFinderObject &self, TMemberArgs &a) {
                      ++self.ExecuteCalls;
                      return TVariant(a[0].AsString() + "|" + a[1].AsString() + "|" + a[2].AsString() + "|" +
                                      (a[3].IsMissing() ? "missing" : a[3].AsString()));
                    })
            .Get("Item", {Arg("Index", VT_I4)},
                 [](TFinderObject &, TMemberArgs &a) { return TVariant("item " + a[0].AsString()); })
            .Get("Count", {}, [](TFinderObject &self, TMemberArgs &) { return TVariant(self.Count); })
            .Put("Count", {},
                 [](TFinderObject &self, TMemberArgs &a) {
                   self.Count = a[0].AsInt();
                   return TVariant();
                 })
            .Method("Fail", {},
                    [](TFinderObject &, TMemberArgs &) -> TVariant {
                      throw Exception("The unit table is not open", 2000);
                    })
            .Method("FailWithCode", {}, [](TFinderObject &, TMemberArgs &) -> TVariant {
              throw EOleSysError(E_INVALIDARG, "No such cell");
            });
    return table;
  }

  int ExecuteCalls = 0;
  std::int32_t Count = 0;
};
