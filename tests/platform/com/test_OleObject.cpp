#include "com/ErrorInfo.h"
#include "com/OleObject.h"
#include "com/SelfDescribingObject.h"

#include "FinderObject.h"

#include "../../support/Raises.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct OleObjectTest : ::testing::Test {
  TComPtr<TFinderObject> Finder = MakeComObject<TFinderObject>();
  TOleObject Object{TComPtr<IDispatch>(Finder.Get())};
};

} // namespace

TEST_F(OleObjectTest, PositionalAndNamedArgumentsReachTheirParameters) {
  struct Case {
    const char *Title;
    std::vector<TVariant> Args;
    std::vector<TNamedArg> Named;
    const char *Expected;
  };
  const Case cases[] = {
      {"required only, defaults for the rest", {"IR£"}, {}, "IR£|True|0|missing"},
      {"all positional", {"x", false, std::int32_t(2), "y"}, {}, "x|False|2|y"},
      {"named in another order",
       {},
       {{"Wrap", std::int32_t(1)}, {"FindText", "IR£"}, {"Forward", true}},
       "IR£|True|1|missing"},
      {"positional then named", {"a"}, {{"Replace", "b"}}, "a|True|0|b"},
      {"names in any case", {}, {{"findtext", "c"}, {"FORWARD", false}}, "c|False|0|missing"},
      {"a missing argument takes the default",
       {"d", TVariant::Missing(), std::int32_t(1)},
       {},
       "d|True|1|missing"},
      {"arguments converted to the parameter types", {std::int32_t(5), "0", "2.5"}, {}, "5|False|2|missing"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Title);
    EXPECT_EQ(Object.Call("Execute", c.Args, c.Named).AsString(), c.Expected);
  }
}

TEST_F(OleObjectTest, PropertiesReadWithIndexAndWrite) {
  EXPECT_EQ(Object.Get("Item", {std::int32_t(3)}).AsString(), "item 3");
  EXPECT_EQ(Object.Call("item", {std::int32_t(4)}).AsString(), "item 4");
  Object.Put("Count", std::int32_t(12));
  EXPECT_EQ(Finder->Count, 12);
  EXPECT_EQ(Object.Get("count").AsInt(), 12);
  Object.Put("Count", "7");
  EXPECT_EQ(Object.Get("Count"), TVariant(std::int32_t(7)));
}

TEST_F(OleObjectTest, RefusedCallsRaiseTheirCodes) {
  struct Case {
    const char *Title;
    std::function<void()> Call;
    HRESULT Code;
  };
  const Case cases[] = {
      {"unknown member", [&] { Object.Call("Replace"); }, DISP_E_UNKNOWNNAME},
      {"unknown parameter name",
       [&] {
         Object.Call("Execute", {}, {{"FindText", "a"}, {"Backward", true}});
       },
       DISP_E_UNKNOWNNAME},
      {"required parameter left out",
       [&] {
         Object.Call("Execute", {}, {{"Wrap", std::int32_t(1)}});
       },
       DISP_E_BADPARAMCOUNT},
      {"too many arguments",
       [&] {
         Object.Call("Execute", {"a", true, std::int32_t(0), "b", "c"});
       },
       DISP_E_BADPARAMCOUNT},
      {"an argument to a property that takes none",
       [&] {
         const std::vector<TVariant> index{std::int32_t(1)};
         Object.Get("Count", index);
       },
       DISP_E_BADPARAMCOUNT},
      {"an argument to a method that takes none", [&] { Object.Call("Fail", {"a"}); }, DISP_E_BADPARAMCOUNT},
      {"same parameter twice",
       [&] {
         Object.Call("Execute", {"a"}, {{"FindText", "b"}});
       },
       DISP_E_PARAMNOTFOUND},
      {"argument of the wrong type",
       [&] {
         Object.Call("Execute", {"a", "perhaps"});
       },
       DISP_E_TYPEMISMATCH},
      {"argument out of range",
       [&] {
         Object.Call("Execute", {"a", true, 1e10});
       },
       DISP_E_OVERFLOW},
      {"put on a method", [&] { Object.Put("Execute", "a"); }, DISP_E_MEMBERNOTFOUND},
      {"get of a method", [&] { Object.Get("Fail"); }, DISP_E_MEMBERNOTFOUND},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Title);
    // The call itself fails, not a member: no member exception.
    if (const auto e = CaughtExactly<EOleSysError>(c.Call)) {
      EXPECT_EQ(HResultName(e->ErrorCode()), HResultName(c.Code));
      EXPECT_EQ(e->Message(), SysErrorMessage(c.Code));
    }
  }
  EXPECT_EQ(Finder->ExecuteCalls, 0);
}

TEST_F(OleObjectTest, AMembersExceptionReachesTheCallerWithItsSource) {
  struct Case {
    const char *Member;
    const char *Description;
    HRESULT Code;
    int HelpContext;
  };
  const Case cases[] = {
      {"Fail", "The unit table is not open", E_UNEXPECTED, 2000},
      {"FailWithCode", "No such cell", E_INVALIDARG, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Member);
    SetErrorInfo(std::nullopt);
    if (const auto e = Caught<EOleException>([&] { Object.Call(c.Member); })) {
      EXPECT_EQ(e->Message(), c.Description);
      EXPECT_EQ(e->Source(), "Find");
      EXPECT_EQ(HResultName(e->ErrorCode()), HResultName(c.Code));
      EXPECT_EQ(e->HelpContext(), c.HelpContext);
    }
    // The thread's error information holds the same, once.
    const auto info = GetErrorInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->Description, c.Description);
    EXPECT_EQ(info->Source, "Find");
    EXPECT_EQ(info->HelpContext, static_cast<std::uint32_t>(c.HelpContext));
    EXPECT_FALSE(GetErrorInfo().has_value());
  }
}

namespace {

// Fails every call with DISP_E_EXCEPTION, filling the record as a server of its own making
// would: with or without texts, and with a help file, which this platform's servers never give.
class TForeignFailure : public TFinderObject {
public:
  explicit TForeignFailure(std::optional<TExcepTexts> texts) : Texts(std::move(texts)) {}
  HRESULT Invoke(DISPID, const IID &, LCID, std::uint16_t, DISPPARAMS *, TVariant *, EXCEPINFO *excepInfo,
                 unsigned *) override {
    if (Texts)
      excepInfo->Texts = std::make_unique<TExcepTexts>(*Texts);
    excepInfo->HelpContext = 41;
    excepInfo->SCode = E_INVALIDARG;
    return DISP_E_EXCEPTION;
  }
  std::optional<TExcepTexts> Texts;
};

} // namespace

TEST(OleObjectForeignFailure, TheRecordOfAnyServerReachesTheCallerAsGiven) {
  struct Case {
    const char *Title;
    std::optional<TExcepTexts> Texts;
    std::string Message; // without a description the caller reads the code's own message
  };
  const Case cases[] = {
      {"every text", TExcepTexts{"Ledger", "The period is closed", "ledger.hlp"}, "The period is closed"},
      {"a description only", TExcepTexts{"", "Out of range", ""}, "Out of range"},
      {"no texts at all", std::nullopt, SysErrorMessage(E_INVALIDARG)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Title);
    TOleObject object{TComPtr<IDispatch>(MakeComObject<TForeignFailure>(c.Texts).Get())};
    const TExcepTexts expected = c.Texts.value_or(TExcepTexts{});
    if (const auto e = Caught<EOleException>([&] { object.Call("Execute", {"IR£"}); })) {
      EXPECT_EQ(e->Message(), c.Message);
      EXPECT_EQ(e->Source(), expected.Source);
      EXPECT_EQ(e->HelpFile(), expected.HelpFile);
      EXPECT_EQ(HResultName(e->ErrorCode()), HResultName(E_INVALIDARG));
      EXPECT_EQ(e->HelpContext(), 41);
    }
  }
}

namespace {

// Counts the name look-ups that reach the object.
class TCountingDispatch : public TFinderObject {
public:
  HRESULT GetIDsOfNames(const IID &iid, const std::string *names, unsigned count, LCID lcid,
                        DISPID *ids) override {
    ++Lookups;
    return TFinderObject::GetIDsOfNames(iid, names, count, lcid, ids);
  }
  int Lookups = 0;
};

} // namespace

namespace {

// Writes down what each call hands the object: the arguments as they arrive (last first) and the
// ids of the named ones.
class TRecordingDispatch : public TFinderObject {
public:
  HRESULT Invoke(DISPID member, const IID &iid, LCID lcid, std::uint16_t flags, DISPPARAMS *params,
                 TVariant *result, EXCEPINFO *excepInfo, unsigned *argErr) override {
    std::string call = "flags " + std::to_string(flags) + ":";
    for (unsigned i = 0; i < params->ArgCount; ++i)
      call += " " + params->Args[i].Describe();
    call += " named:";
    for (unsigned i = 0; i < params->NamedArgCount; ++i)
      call += " " + std::to_string(params->NamedArgs[i]);
    Calls.push_back(call);
    return TFinderObject::Invoke(member, iid, lcid, flags, params, result, excepInfo, argErr);
  }
  std::vector<std::string> Calls;
};

} // namespace

// A call without arguments hands the object none, and one with arguments hands them packed last
// first, the named ones and a put's value ahead of the positional ones.
TEST(OleObjectCall, ArgumentsReachTheObjectPackedLastFirst) {
  auto recording = MakeComObject<TRecordingDispatch>();
  const TOleObject object{TComPtr<IDispatch>(recording.Get())};
  struct Case {
    const char *Name;
    std::function<void()> Call;
    std::string Expected;
  };
  const Case cases[] = {
      {"a property", [&] { object.Get("Count"); }, "flags 2: named:"},
      {"a method", [&] { object.Call("Fail"); }, "flags 3: named:"},
      {"an index", [&] { object.Get("Item", {std::int32_t(3)}); }, "flags 2: VT_I4 3 named:"},
      {"positional", [&] { object.Call("Execute", {"a", false}); }, "flags 3: VT_BOOL 0 VT_BSTR \"a\" named:"},
      {"named", [&] { object.Call("Execute", {"a"}, {{"Wrap", std::int32_t(2)}, {"Forward", true}}); },
       "flags 3: VT_BOOL -1 VT_I4 2 VT_BSTR \"a\" named: 1 2"},
      {"a put", [&] { object.Put("Count", std::int32_t(5)); }, "flags 4: VT_I4 5 named: -3"},
  };
  for (const Case &c : cases) {
    recording->Calls.clear();
    try {
      c.Call();
    } catch (const Exception &) {
      // Fail raises; what it was handed is what counts here.
    }
    ASSERT_EQ(recording->Calls.size(), 1u) << c.Name;
    EXPECT_EQ(recording->Calls[0], c.Expected) << c.Name;
  }
}

namespace {

// Properties whose names agree in length and first letter and differ in one byte, at every
// place, for every length up to past the longest name compared without a call; each returns
// its own name.
class TNearNames : public TSelfDescribingObject<TNearNames> {
public:
  static const std::vector<std::string> &Names() {
    static const std::vector<std::string> names = [] {
      std::vector<std::string> all;
      for (std::size_t length = 1; length <= 20; ++length) {
        all.emplace_back(length, 'A');
        for (std::size_t at = 0; at < length; ++at) {
          std::string name(length, 'A');
          name[at] = 'B';
          all.push_back(name);
        }
      }
      return all;
    }();
    return names;
  }
  static const TMemberTable<TNearNames> &Members() {
    static const TMemberTable<TNearNames> table = [] {
      TMemberTable<TNearNames> t("NearNames");
      for (const std::string &name : Names())
        std::move(t).Get(name, {}, [name](TNearNames &, TMemberArgs &) { return TVariant(name); });
      return t;
    }();
    return table;
  }
};

} // namespace

// The cache tells names apart by every byte, whatever their length.
TEST(OleObjectCache, NamesDifferingInOneByteReachTheirOwnMembers) {
  const TOleObject object{TComPtr<IDispatch>(MakeComObject<TNearNames>().Get())};
  for (int round = 0; round < 2; ++round) // the first looks each name up, the second finds it kept
    for (const std::string &name : TNearNames::Names()) {
      const std::string spelled = name; // another copy: the bytes are compared, not the places
      EXPECT_EQ(object.Get(spelled).AsString(), name) << "round " << round;
    }
}

TEST(OleObjectCache, EachNameIsLookedUpOncePerObject) {
  auto counting = MakeComObject<TCountingDispatch>();
  TOleObject object{TComPtr<IDispatch>(counting.Get())};
  const TOleObject copy = object;
  for (int i = 0; i < 3; ++i) {
    object.Call("Execute", {"a"}, {{"Wrap", std::int32_t(1)}});
    copy.Call("EXECUTE", {"a"}, {{"wrap", std::int32_t(1)}});
  }
  EXPECT_EQ(counting->Lookups, 1);
  object.Call("Execute", {"a"});
  object.Get("Count");
  object.Get("Count");
  EXPECT_EQ(counting->Lookups, 3);
  EXPECT_EQ(object.DispIdOf("count"), object.DispIdOf("Count"));
  EXPECT_EQ(counting->Lookups, 3);
  // Another object of the same class looks its names up for itself.
  auto other = MakeComObject<TCountingDispatch>();
  TOleObject(TComPtr<IDispatch>(other.Get())).Get("Count");
  EXPECT_EQ(other->Lookups, 1);
}

namespace {

// Members whose names agree in length and first letter, and one taking two named arguments, so
// that the cache must tell entries apart by the names themselves and by the arguments' order.
class TLookalikeObject : public TSelfDescribingObject<TLookalikeObject> {
public:
  static const TMemberTable<TLookalikeObject> &Members() {
    static const auto table =
        TMemberTable<TLookalikeObject>("Lookalike")
            .Get("Start", {}, [](TLookalikeObject &, TMemberArgs &) { return TVariant("start"); })
            .Get("Stops", {}, [](TLookalikeObject &, TMemberArgs &) { return TVariant("stops"); })
            .Method("Shift", {Opt("Unit", VT_I4, std::int32_t(1)), Opt("Count", VT_I4, std::int32_t(1))},
                    [](TLookalikeObject &, TMemberArgs &a) {
                      return TVariant("shift " + a[0].AsString() + " by " + a[1].AsString());
                    })
            .Method("Shove", {Opt("Units", VT_I4, std::int32_t(0))}, [](TLookalikeObject &, TMemberArgs &a) {
              return TVariant("shove " + a[0].AsString());
            });
    return table;
  }
};

} // namespace

// Calls in turn whose cache entries look alike reach each their own member with their own
// arguments, whatever case the names are written in; an unknown name fails every time it is used.
TEST(OleObjectCache, LookalikeNamesAndArgumentOrdersKeepTheirOwnEntries) {
  auto lookalike = MakeComObject<TLookalikeObject>();
  const TOleObject object{TComPtr<IDispatch>(lookalike.Get())};
  struct Case {
    const char *Name;
    std::vector<TNamedArg> Named;
    const char *Expected; // "" for DISP_E_UNKNOWNNAME
  };
  const Case cases[] = {
      {"Start", {}, "start"},
      {"Stops", {}, "stops"},
      {"STOPS", {}, "stops"},
      {"start", {}, "start"},
      {"Stars", {}, ""},
      {"Shift", {{"Unit", std::int32_t(3)}, {"Count", std::int32_t(2)}}, "shift 3 by 2"},
      {"Shift", {{"Count", std::int32_t(3)}, {"Unit", std::int32_t(2)}}, "shift 2 by 3"},
      {"shift", {{"unit", std::int32_t(5)}, {"COUNT", std::int32_t(4)}}, "shift 5 by 4"},
      {"Shift", {{"Count", std::int32_t(7)}}, "shift 1 by 7"},
      {"Shift", {{"Units", std::int32_t(7)}}, ""},
      {"Shove", {{"Units", std::int32_t(7)}}, "shove 7"},
      {"Shove", {{"Unit", std::int32_t(7)}}, ""},
      {"Shift", {}, "shift 1 by 1"},
  };
  for (int round = 0; round < 2; ++round) // the second round is answered from the cache
    for (const Case &c : cases) {
      const std::string shown = std::string(c.Name) + " with " + std::to_string(c.Named.size()) +
                                " named, round " + std::to_string(round);
      if (*c.Expected) {
        EXPECT_EQ(object.Call(c.Name, {}, c.Named).AsString(), c.Expected) << shown;
        continue;
      }
      SCOPED_TRACE(shown);
      if (const auto e = Caught<EOleSysError>([&] { object.Call(c.Name, {}, c.Named); })) {
        EXPECT_EQ(e->ErrorCode(), DISP_E_UNKNOWNNAME);
      }
    }
}

TEST(OleObjectThread, AnotherThreadsCallFailsWithWrongThread) {
  auto finder = MakeComObject<TFinderObject>();
  TOleObject object{TComPtr<IDispatch>(finder.Get())};
  HRESULT code = S_OK;
  std::thread([&] {
    if (const auto e = Caught<EOleSysError>([&] { object.Get("Count"); })) {
      code = e->ErrorCode();
    }
  }).join();
  EXPECT_EQ(HResultName(code), "RPC_E_WRONG_THREAD");
  EXPECT_EQ(object.Get("Count").AsInt(), 0); // the creating thread still may
}

TEST(OleObjectValue, AVariantThatIsNoObjectIsRefused) {
  EXPECT_THROW(TOleObject{TVariant("text")}, EOleSysError);
  EXPECT_THROW(TOleObject{TVariant()}, EOleSysError);
  EXPECT_THROW(TOleObject().Call("Execute"), EOleSysError);
}

namespace {

// Two classes whose member Value has different dispatch ids, so a cache that took one object for
// the other would call the wrong member.
class TValueA : public TSelfDescribingObject<TValueA> {
public:
  static const TMemberTable<TValueA> &Members() {
    static const auto table =
        TMemberTable<TValueA>("A").Get("Value", {}, [](TValueA &, TMemberArgs &) { return TVariant("A"); });
    return table;
  }
  HRESULT GetIDsOfNames(const IID &iid, const std::string *names, unsigned count, LCID lcid,
                        DISPID *ids) override {
    ++Lookups;
    return TSelfDescribingObject::GetIDsOfNames(iid, names, count, lcid, ids);
  }
  int Lookups = 0;
};

class TValueB : public TSelfDescribingObject<TValueB> {
public:
  static const TMemberTable<TValueB> &Members() {
    static const auto table = TMemberTable<TValueB>("B")
                                  .Get("Pad", {}, [](TValueB &, TMemberArgs &) { return TVariant("pad"); })
                                  .Get("Value", {}, [](TValueB &, TMemberArgs &) { return TVariant("B"); });
    return table;
  }
};

// Hands out one child for good (Same), a new child of alternating class at every call (Fresh),
// itself (Self), and a child whose Parent is this object again.
class TParentObject : public TSelfDescribingObject<TParentObject> {
public:
  static const TMemberTable<TParentObject> &Members() {
    static const auto table =
        TMemberTable<TParentObject>("Parent")
            .Get("Same", {}, [](TParentObject &self, TMemberArgs &) { return TVariant(self.Kept.Get()); })
            .Get("Fresh", {},
                 [](TParentObject &self, TMemberArgs &) {
                   if (self.FreshCalls++ % 2 == 0)
                     return TVariant(TComPtr<IDispatch>(MakeComObject<TValueA>().Get()));
                   return TVariant(TComPtr<IDispatch>(MakeComObject<TValueB>().Get()));
                 })
            .Get("Self", {}, [](TParentObject &self, TMemberArgs &) { return TVariant(static_cast<IDispatch *>(&self)); })
            .Get("Child", {}, [](TParentObject &self, TMemberArgs &) { return TVariant(self.Child.Get()); });
    return table;
  }
  TComPtr<TValueA> Kept = MakeComObject<TValueA>();
  TComPtr<IDispatch> Child; // set by the test: an object whose Parent is this one
  int FreshCalls = 0;
};

class TChildObject : public TSelfDescribingObject<TChildObject> {
public:
  explicit TChildObject(IDispatch *parent) : Parent(parent) {}
  static const TMemberTable<TChildObject> &Members() {
    static const auto table = TMemberTable<TChildObject>("Child").Get(
        "Parent", {}, [](TChildObject &self, TMemberArgs &) { return TVariant(self.Parent); });
    return table;
  }
  IDispatch *Parent;
};

} // namespace

TEST(OleObjectCache, AnObjectHandedOutAgainKeepsItsNamesAndANewOneIsAskedAnew) {
  auto parent = MakeComObject<TParentObject>();
  TOleObject object{TComPtr<IDispatch>(parent.Get())};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(object.Object("Same").Get("Value").AsString(), "A");
  EXPECT_EQ(parent->Kept->Lookups, 1);
  // Each call of Fresh gives another object, of the other class: each answers for itself.
  const char *const expected[] = {"A", "B", "A", "B", "A"};
  for (const char *value : expected)
    EXPECT_EQ(object.Object("Fresh").Get("Value").AsString(), value);
  // A copy made before shares what was looked up.
  const TOleObject copy = object;
  copy.Object("same").Get("value");
  EXPECT_EQ(parent->Kept->Lookups, 1);
}

TEST(OleObjectCache, ObjectsHandedOutEvenBackToTheirCallerAreReleasedWithTheWrappers) {
  auto parent = MakeComObject<TParentObject>();
  auto child = MakeComObject<TChildObject>(parent.Get());
  parent->Child = TComPtr<IDispatch>(child.Get());
  {
    TOleObject object{TComPtr<IDispatch>(parent.Get())};
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(object.Object("Self").Object("Self").Dispatch(), parent.Get());
      EXPECT_EQ(object.Object("Child").Object("Parent").Object("Child").Object("Parent").Dispatch(), parent.Get());
    }
    EXPECT_EQ(object.Object("Fresh").Get("Value").AsString(), "A");
  }
  // Only the test's own references (and the parent's hold on its child) are left.
  EXPECT_EQ(parent->RefCount(), 1u);
  EXPECT_EQ(child->RefCount(), 2u);
  parent->Child = TComPtr<IDispatch>();
}

namespace {

// A member that, while it runs, calls a member of another object with other arguments, then reads
// its own arguments again.
class TRelayObject : public TSelfDescribingObject<TRelayObject> {
public:
  static const TMemberTable<TRelayObject> &Members() {
    static const auto table = TMemberTable<TRelayObject>("Relay").Method(
        "Relay", {Arg("Text", VT_BSTR), Opt("Times", VT_I4, std::int32_t(1))},
        [](TRelayObject &self, TMemberArgs &a) {
          std::string inner;
          if (self.Next)
            inner = self.Next.Call("Relay", {"inner", std::int32_t(7)}).AsString();
          return TVariant(a[0].AsString() + "*" + a[1].AsString() + (inner.empty() ? "" : "(" + inner + ")"));
        });
    return table;
  }
  TOleObject Next;
};

} // namespace

TEST(OleObjectNesting, AMemberKeepsItsArgumentsWhileItCallsAnother) {
  auto inner = MakeComObject<TRelayObject>();
  auto middle = MakeComObject<TRelayObject>();
  middle->Next = TOleObject(TComPtr<IDispatch>(inner.Get()));
  auto outer = MakeComObject<TRelayObject>();
  outer->Next = TOleObject(TComPtr<IDispatch>(middle.Get()));
  TOleObject object{TComPtr<IDispatch>(outer.Get())};
  for (int i = 0; i < 2; ++i) // the second time over argument lists already used
    EXPECT_EQ(object.Call("Relay", {"outer", std::int32_t(3)}).AsString(), "outer*3(inner*7(inner*7))");
  EXPECT_EQ(object.Call("Relay", {"once"}).AsString(), "once*1(inner*7(inner*7))");
  middle->Next = TOleObject();
  outer->Next = TOleObject();
}
