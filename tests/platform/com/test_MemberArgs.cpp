#include "com/MemberArgs.h"

#include "com/OleObject.h"
#include "com/SelfDescribingObject.h"
#include "FinderObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The value pushed i-th: kinds that own memory (long text, an object reference) and kinds that
// do not, in turn.
TVariant ValueAt(std::size_t i, IDispatch *object) {
  switch (i % 4) {
  case 0:
    return TVariant(static_cast<std::int32_t>(i));
  case 1:
    return TVariant("a text long enough to live on the heap, number " + std::to_string(i));
  case 2:
    return TVariant(object);
  default:
    return TVariant::Missing();
  }
}

// A member with more parameters than the list keeps in place: each argument names its position.
class TWideObject : public TSelfDescribingObject<TWideObject> {
public:
  static constexpr int Params = 13;
  static const TMemberTable<TWideObject> &Members() {
    static const auto table = [] {
      std::vector<TParamDesc> params;
      for (int i = 0; i < Params; ++i)
        params.push_back(Opt("P" + std::to_string(i), VT_BSTR, "-"));
      return TMemberTable<TWideObject>("Wide").Method("Join", params, [](TWideObject &, TMemberArgs &a) {
        std::string joined;
        for (const TVariant &v : a)
          joined += v.AsString() + ",";
        return TVariant(joined);
      });
    }();
    return table;
  }
};

} // namespace

// Up to InlineCount values stay in the list itself, more move to the heap: every count around
// that edge keeps the values in order, and clearing or destroying the list releases what they
// hold (the object's references return to where they were).
TEST(MemberArgs, KeepsValuesInOrderAcrossTheInlineEdgeAndReleasesThem) {
  const std::size_t n = TMemberArgs::InlineCount;
  const std::size_t counts[] = {0, 1, n - 1, n, n + 1, 2 * n + 3};
  auto object = MakeComObject<TFinderObject>();
  const ULONG refs = object->RefCount();
  for (std::size_t count : counts) {
    {
      TMemberArgs args;
      for (int round = 0; round < 2; ++round) { // the second round refills a cleared list
        for (std::size_t i = 0; i < count; ++i)
          args.push_back(ValueAt(i, object.Get()));
        ASSERT_EQ(args.size(), count) << count << " values, round " << round;
        EXPECT_EQ(args.empty(), count == 0);
        std::size_t i = 0;
        for (const TVariant &v : args) {
          EXPECT_EQ(v, ValueAt(i, object.Get())) << "value " << i << " of " << count;
          EXPECT_EQ(args[i], v);
          ++i;
        }
        EXPECT_EQ(i, count);
        if (round == 0) {
          args.clear();
          EXPECT_EQ(args.size(), 0u);
          EXPECT_EQ(object->RefCount(), refs) << "after clearing " << count << " values";
        }
      }
    }
    EXPECT_EQ(object->RefCount(), refs) << "after destroying " << count << " values";
  }
}

// A call with more arguments than the list keeps in place reaches the member complete and in
// parameter order, named ones by their position, left-out ones as their default.
TEST(MemberArgs, ACallWithManyArgumentsReachesTheMemberInOrder) {
  auto wide = MakeComObject<TWideObject>();
  const TOleObject object{TComPtr<IDispatch>(wide.Get())};
  std::string all;
  for (int i = 0; i < TWideObject::Params; ++i)
    all += std::to_string(i) + ",";
  struct Case {
    std::vector<TNamedArg> Named;
    const char *Expected;
  };
  const Case cases[] = {
      {{}, "-,-,-,-,-,-,-,-,-,-,-,-,-,"},
      {{{"P12", "z"}, {"P0", "a"}}, "a,-,-,-,-,-,-,-,-,-,-,-,z,"},
      {{{"P11", "11"}, {"P10", "10"}, {"P9", "9"}, {"P8", "8"}, {"P7", "7"}, {"P6", "6"}, {"P5", "5"},
        {"P4", "4"}, {"P3", "3"}, {"P2", "2"}, {"P1", "1"}, {"P0", "0"}, {"P12", "12"}},
       all.c_str()},
  };
  for (const Case &c : cases)
    EXPECT_EQ(object.Call("join", {}, c.Named).AsString(), c.Expected) << c.Named.size() << " named";
}
