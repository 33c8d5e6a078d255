// A small in-process server built only for the tests: one creatable class, Adder, with a
// property that cannot fail, methods with optional parameters, an indexed property and two
// members that raise.
#include "com/AutoObject.h"
#include "com/ComServer.h"

namespace {

class TAdder : public TAutoObjectImpl<TAdder> {
public:
  using TAutoObjectImpl::TAutoObjectImpl;
  static const TAutoBindings<TAdder> &Bindings();

private:
  std::int32_t FTotal = 0;

  TVariant Add(double a, double b) {
    FTotal += static_cast<std::int32_t>(a + b);
    return a + b;
  }
  static TVariant Describe(const std::string &text, bool upper, std::int32_t repeat) {
    std::string result;
    for (std::int32_t i = 0; i < repeat; ++i)
      result += upper ? UpperCase(text) : text;
    return result;
  }
};

const TAutoBindings<TAdder> &TAdder::Bindings() {
  static const auto bindings =
      TAutoBindings<TAdder>()
          .Get("Total", [](TAdder &self, TMemberArgs &) { return TVariant(self.FTotal); })
          .Put("Total",
               [](TAdder &self, TMemberArgs &a) {
                 self.FTotal = a[0].AsInt();
                 return TVariant();
               })
          .Method("Add",
                  [](TAdder &self, TMemberArgs &a) { return self.Add(a[0].AsDouble(), a[1].AsDouble()); })
          .Method(
              "Describe",
              [](TAdder &, TMemberArgs &a) { return Describe(a[0].AsString(), a[1].AsBool(), a[2].AsInt()); })
          .Method("Raise",
                  [](TAdder &, TMemberArgs &a) -> TVariant { throw Exception(a[0].AsString(), 111000); })
          .Get("Item", [](TAdder &, TMemberArgs &a) { return TVariant("item " + a[0].AsString()); })
          .Method("RaiseCode", [](TAdder &, TMemberArgs &) -> TVariant {
            throw EOleSysError(E_INVALIDARG, "No such cell");
          });
  return bindings;
}

} // namespace

void RegisterComClasses(TComServer &server) {
  server.AddClass<TAdder>("Adder", TThreadingModel::Apartment);
}
