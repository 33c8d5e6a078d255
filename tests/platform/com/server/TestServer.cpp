// A small in-process server built only for the tests: one creatable class, Adder, with a dual
// interface: a property that cannot fail, methods with optional parameters, an indexed
// property, two members that raise and two that use the user-interface ports (a question, the
// clipboard). Late-bound calls and calls through the interface's table reach the same code.
#include "Adder.h"

#include "com/AutoObject.h"
#include "com/ComServer.h"
#include "ui/UiPorts.h"

namespace {

// TAdder implements IAdder's table entries directly and, through Bindings, the same members for
// late-bound calls. Both paths share the Do helpers and FTotal, so a change to one member's
// behaviour has to be made in both the override and its binding, or the two kinds of caller will
// see different results.
class TAdder : public TAutoObjectImpl<TAdder, IAdder> {
public:
  using TAutoObjectImpl::TAutoObjectImpl;
  static const TAutoBindings<TAdder> &Bindings();

  // The Total accessors cannot fail, so they skip Guarded and write the value or out pointer
  // directly.
  HRESULT get_Total(std::int32_t *value) override {
    *value = FTotal;
    return S_OK;
  }
  HRESULT put_Total(std::int32_t value) override {
    FTotal = value;
    return S_OK;
  }
  // Every member that can throw goes through Guarded, so no exception crosses the interface
  // boundary and each failure becomes an HRESULT with error info.
  HRESULT Add(double a, double b, double *result) override {
    return Guarded([&] { *result = DoAdd(a, b); });
  }
  HRESULT Describe(const std::string &text, std::int16_t upper, std::int32_t repeat,
                   std::string *result) override {
    // The interface passes upper as a 16-bit integer, and any nonzero value counts as true.
    return Guarded([&] { *result = DoDescribe(text, upper != 0, repeat); });
  }
  HRESULT Raise(const std::string &message) override {
    return Guarded([&] { DoRaise(message); });
  }
  HRESULT get_Item(std::int32_t index, std::string *value) override {
    return Guarded([&] { *value = "item " + std::to_string(index); });
  }
  HRESULT RaiseCode() override {
    return Guarded([] { DoRaiseCode(); });
  }
  HRESULT Confirm(const std::string &text, std::int32_t *answer) override {
    return Guarded([&] { *answer = MessageDlg(text, TMsgDlgType::mtConfirmation, mbYesNo); });
  }
  HRESULT Copy(const std::string &text) override {
    return Guarded([&] { SetClipboardText(text); });
  }

private:
  // FTotal is shared by the Total property and Add, so Add(2, 3) leaves a total of 5 that
  // get_Total then reads.
  std::int32_t FTotal = 0;

  // A member called through the table reports its error as the late-bound call does.
  template <class F> HRESULT Guarded(F f) {
    // The catch takes every exception type. Per the tests, an Exception comes back as E_UNEXPECTED
    // with its own help context, while an EOleSysError keeps its own code. Either way, the error
    // info names VxTestServer.Adder and IID_IAdder.
    try {
      f();
      return S_OK;
    } catch (...) {
      return HandleMemberException(std::current_exception(), {ErrorSource(), IID_IAdder});
    }
  }
  double DoAdd(double a, double b) {
    // The sum is truncated toward zero before it is added to the total. Add(1.4, 1.4) therefore
    // returns 2.8 but adds only 2.
    FTotal += static_cast<std::int32_t>(a + b);
    return a + b;
  }
  static std::string DoDescribe(const std::string &text, bool upper, std::int32_t repeat) {
    std::string result;
    // A repeat of zero or less gives an empty string. The test's Describe("ab") returning "ab"
    // shows that the defaults supply one repeat and no upper case.
    for (std::int32_t i = 0; i < repeat; ++i)
      result += upper ? UpperCase(text) : text;
    return result;
  }
  // The tests receive this as E_UNEXPECTED with the message as its description and 111000 as its
  // help context.
  [[noreturn]] static void DoRaise(const std::string &message) { throw Exception(message, 111000); }
  [[noreturn]] static void DoRaiseCode() { throw EOleSysError(E_INVALIDARG, "No such cell"); }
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
                  [](TAdder &self, TMemberArgs &a) {
                    // Late-bound arguments are converted with AsDouble, so text that converts is
                    // accepted. For example, named A="2" with B=5 gives 7.
                    return TVariant(self.DoAdd(a[0].AsDouble(), a[1].AsDouble()));
                  })
          .Method("Describe",
                  [](TAdder &, TMemberArgs &a) {
                    return TVariant(DoDescribe(a[0].AsString(), a[1].AsBool(), a[2].AsInt()));
                  })
          .Method("Raise", [](TAdder &, TMemberArgs &a) -> TVariant { DoRaise(a[0].AsString()); })
          .Get("Item", [](TAdder &, TMemberArgs &a) { return TVariant("item " + a[0].AsString()); })
          .Method("RaiseCode", [](TAdder &, TMemberArgs &) -> TVariant { DoRaiseCode(); })
          .Method("Confirm",
                  [](TAdder &, TMemberArgs &a) {
                    return TVariant(MessageDlg(a[0].AsString(), TMsgDlgType::mtConfirmation, mbYesNo));
                  })
          .Method("Copy", [](TAdder &, TMemberArgs &a) {
            SetClipboardText(a[0].AsString());
            return TVariant();
          });
  return bindings;
}

} // namespace

// The Apartment model is written as ThreadingModel "Apartment" at registration, and it confines
// each object to its creating thread.
void RegisterComClasses(TComServer &server) {
  server.AddClass<TAdder>("Adder", TThreadingModel::Apartment);
}
