/*
 * Tests the IDispatch machinery that TSelfDescribingObject builds from a member table, using
 * TFinderObject and a local TTypedParams. It covers reference counting, QueryInterface, the
 * mapping of names to ids, argument conversion, error reporting from Invoke, and type information.
 * Member ids follow table order from 1, parameter ids count from 0, and a property's get and put
 * share one id.
 */
#include "com/DispatchObject.h"
#include "com/ErrorInfo.h"
#include "com/SelfDescribingObject.h"

#include "FinderObject.h"

#include <gtest/gtest.h>

TEST(DispatchObject, ReferencesAreCountedAndTheLastReleaseDestroys) {
  // destroyed is static so the local struct's destructor can reach it, and it is reset before use
  // because a static keeps its value between runs.
  static int destroyed = 0;
  struct TTracked : TFinderObject {
    ~TTracked() override { ++destroyed; }
  };
  destroyed = 0;
  {
    // MakeComObject hands back one reference, QueryInterface adds a second and the copy a third.
    // The two Resets bring the count back to 1, and the last release at the end of scope destroys
    // the object.
    auto object = MakeComObject<TTracked>();
    EXPECT_EQ(object->RefCount(), 1u);
    void *p = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IDispatch, &p), S_OK);
    EXPECT_EQ(object->RefCount(), 2u);
    auto dispatch = TComPtr<IDispatch>::Attach(static_cast<IDispatch *>(p));
    TComPtr<IDispatch> copy = dispatch;
    EXPECT_EQ(object->RefCount(), 3u);
    copy.Reset();
    dispatch.Reset();
    EXPECT_EQ(object->RefCount(), 1u);
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(DispatchObject, AnswersOnlyItsInterfaces) {
  auto object = MakeComObject<TFinderObject>();
  struct Case {
    const IID *Iid;
    HRESULT Result;
  };
  const Case cases[] = {{&IID_IUnknown, S_OK},
                        {&IID_IDispatch, S_OK},
                        {&IID_IClassFactory, E_NOINTERFACE},
                        {&IID_ITypeInfo, E_NOINTERFACE}};
  for (const auto &c : cases) {
    SCOPED_TRACE(GUIDToString(*c.Iid));
    // p starts out non-null so that the test can see a refused query write nullptr into it.
    void *p = reinterpret_cast<void *>(1);
    EXPECT_EQ(HResultName(object->QueryInterface(*c.Iid, &p)), HResultName(c.Result));
    if (p)
      static_cast<IUnknown *>(p)->Release();
    EXPECT_EQ(p == nullptr, c.Result != S_OK);
  }
  EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(DispatchObject, NamesMapToMemberAndParameterIds) {
  auto object = MakeComObject<TFinderObject>();
  const std::string names[] = {"execute", "Wrap", "FindText", "Nothing"};
  DISPID ids[4];
  // Only the first three names are passed. "execute" matches Execute as member 1, and the
  // remaining names are looked up as that member's parameters, giving Wrap 2 and FindText 0.
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 3, 0, ids), S_OK);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], 2);
  EXPECT_EQ(ids[2], 0);
  // With four names, the unknown "Nothing" fails the whole call, and its slot receives
  // DISPID_UNKNOWN.
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 4, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[3], DISPID_UNKNOWN);
  const std::string count[] = {"COUNT"};
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, count, 1, 0, ids), S_OK);
  EXPECT_EQ(ids[0], 3); // the get and the put of Count share one id
}

TEST(DispatchObject, InvokeTellsWhichArgumentWasRefused) {
  auto object = MakeComObject<TFinderObject>();
  // DISPPARAMS lists arguments last first, so args[0] is Wrap, args[1] is Forward and args[2] is
  // FindText, while Replace is left out. The text cannot become VT_I4, and argErr reports its
  // index, 0, in this reversed list.
  TVariant args[] = {TVariant("not a number"), TVariant(true), TVariant("a")}; // last first
  DISPPARAMS params{args, nullptr, 3, 0};
  unsigned argErr = 99;
  TVariant result;
  EXPECT_EQ(object->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, &argErr),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argErr, 0u); // Wrap, the third argument, is the first in the list
  EXPECT_TRUE(result.IsEmpty());
}

TEST(DispatchObject, WithoutAnExceptionRecordTheFailureCodeAndErrorInfoRemain) {
  auto object = MakeComObject<TFinderObject>();
  const std::string name[] = {"Fail"};
  DISPID id = 0;
  ASSERT_EQ(object->GetIDsOfNames(IID_NULL, name, 1, 0, &id), S_OK);
  SetErrorInfo(std::nullopt);
  DISPPARAMS none;
  // With no exception record passed, the failure shows only as the returned E_UNEXPECTED, and the
  // message and help context 2000 are carried by the error info.
  EXPECT_EQ(object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), E_UNEXPECTED);
  const auto info = GetErrorInfo();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->Description, "The unit table is not open");
  EXPECT_EQ(info->HelpContext, 2000u);
}

TEST(DispatchObject, TypeInfoDescribesTheMembersInTableOrder) {
  auto object = MakeComObject<TFinderObject>();
  unsigned count = 0;
  EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  TComPtr<ITypeInfo> info;
  ASSERT_EQ(object->GetTypeInfo(0, 0, info.Receive()), S_OK);
  // The type information holds a reference to its object, which raises the count from 1 to 2.
  EXPECT_EQ(object->RefCount(), 2u); // the type information keeps its object alive
  const TInterfaceDesc *desc = info->GetInterfaceDesc();
  std::string order;
  for (const auto &m : desc->Members)
    order += m.Name + ":" + std::string(MemberKindName(m.Kind)) + ":" + std::to_string(m.DispId) + " ";
  EXPECT_EQ(order, "Execute:method:1 Item:get:2 Count:get:3 Count:put:3 Fail:method:4 "
                   "FailWithCode:method:5 ");
  // Only index 0 exists, so asking for 1 is refused.
  EXPECT_EQ(object->GetTypeInfo(1, 0, info.Receive()), DISP_E_BADPARAMCOUNT);
}

namespace {

// One method per parameter type, each giving back what it received.
class TTypedParams : public TSelfDescribingObject<TTypedParams> {
public:
  static const TMemberTable<TTypedParams> &Members() {
    // The table is built in a lambda because its entries are added in a loop. Each Method call is
    // made on std::move(t), and the returned t must still hold every member that was added.
    static const TMemberTable<TTypedParams> table = [] {
      TMemberTable<TTypedParams> t("Typed");
      for (TVarType type : Types)
        std::move(t).Method(VarTypeName(type), {Arg("Value", type)},
                            [](TTypedParams &, TMemberArgs &a) { return TVariant(a[0].Describe()); });
      return t;
    }();
    return table;
  }
  // Each entry becomes a method named by VarTypeName with one parameter of that type, and it
  // returns the Describe text of what it received.
  static constexpr TVarType Types[] = {VT_BSTR, VT_BOOL, VT_UI1, VT_I2, VT_I4, VT_R8, VT_VARIANT};
};

} // namespace

// A member receives each argument as converting it to the parameter's type gives it, whether
// the caller passed that type already or another; an argument that does not convert is refused
// with the conversion's failure.
TEST(DispatchObject, ArgumentsReachTheMemberAsTheirConversionToTheParameterType) {
  TComPtr<TTypedParams> object = MakeComObject<TTypedParams>();
  // The values cover empty, null, each numeric type, empty and numeric text, non-ASCII text, an
  // error and an object.
  const TVariant values[] = {TVariant(),
                             TVariant::Null(),
                             TVariant(true),
                             TVariant(std::uint8_t(200)),
                             TVariant(std::int16_t(-7)),
                             TVariant(std::int32_t(70000)),
                             TVariant(2.5),
                             TVariant(""),
                             TVariant("12"),
                             TVariant("IR\xC2\xA3"),
                             TVariant::Error(E_FAIL),
                             TVariant(static_cast<IDispatch *>(object.Get()))};
  for (TVarType type : TTypedParams::Types) {
    const std::string name = VarTypeName(type);
    DISPID id = DISPID_UNKNOWN;
    ASSERT_EQ(object->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK) << name;
    for (const TVariant &value : values) {
      TVariant expected;
      // The expectation comes from TryChangeType on the same value, so Invoke must convert exactly
      // as it does and return its failure code when the conversion fails.
      const HRESULT conversion = value.TryChangeType(type, expected);
      // A copy is passed in DISPPARAMS, so the check at the end can tell whether Invoke changed
      // the caller's argument in place.
      TVariant arg = value;
      DISPPARAMS params{&arg, nullptr, 1, 0};
      TVariant result;
      unsigned argErr = 99;
      const HRESULT hr = object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, &argErr);
      EXPECT_EQ(HResultName(hr), HResultName(conversion)) << value.Describe() << " to " << name;
      if (Succeeded(conversion)) {
        EXPECT_EQ(result.AsString(), expected.Describe()) << value.Describe() << " to " << name;
      }
      EXPECT_TRUE(arg == value) << "the caller's argument stays as it was: " << value.Describe();
    }
  }
}
