#include "com/OleErrors.h"
#include "com/Variant.h"
#include "FinderObject.h"

#include "../../support/Raises.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  TVariant From;
  TVarType To;
  TVariant Expected; // ignored when Error is set
  HRESULT Error;
};

} // namespace

TEST(Variant, ConvertsAsAutomationDoes) {
  const std::int16_t minus1 = -1;
  const Case cases[] = {
      // Booleans are -1 and 0 as numbers, True/False as text
      {true, VT_I4, std::int32_t(-1), S_OK},
      {false, VT_I4, std::int32_t(0), S_OK},
      {true, VT_I2, minus1, S_OK},
      {true, VT_BSTR, "True", S_OK},
      {false, VT_BSTR, "False", S_OK},
      {std::int32_t(300), VT_BOOL, true, S_OK},
      {0.0, VT_BOOL, false, S_OK},
      {"true", VT_BOOL, true, S_OK},
      {" False ", VT_BOOL, false, S_OK},
      {"-1", VT_BOOL, true, S_OK},
      {"0", VT_BOOL, false, S_OK},
      {"yes", VT_BOOL, {}, DISP_E_TYPEMISMATCH},
      // numbers between themselves: rounded to the nearest, halves to even, range checked
      {2.5, VT_I4, std::int32_t(2), S_OK},
      {3.5, VT_I4, std::int32_t(4), S_OK},
      {-2.5, VT_I2, std::int16_t(-2), S_OK},
      {2.4999, VT_UI1, std::uint8_t(2), S_OK},
      {std::int32_t(255), VT_UI1, std::uint8_t(255), S_OK},
      {std::int32_t(256), VT_UI1, {}, DISP_E_OVERFLOW},
      {std::int32_t(-1), VT_UI1, {}, DISP_E_OVERFLOW},
      {std::int32_t(32768), VT_I2, {}, DISP_E_OVERFLOW},
      {2147483648.0, VT_I4, {}, DISP_E_OVERFLOW},
      {std::uint8_t(200), VT_R8, 200.0, S_OK},
      // texts read as numbers with the process-wide decimal separator
      {"42", VT_I4, std::int32_t(42), S_OK},
      {" 1.5 ", VT_R8, 1.5, S_OK},
      {"1.5", VT_I4, std::int32_t(2), S_OK},
      {"70000", VT_I2, {}, DISP_E_OVERFLOW},
      {"12a", VT_I4, {}, DISP_E_TYPEMISMATCH},
      {"", VT_I4, {}, DISP_E_TYPEMISMATCH},
      {std::int32_t(-7), VT_BSTR, "-7", S_OK},
      {2.5, VT_BSTR, "2.5", S_OK},
      // empty is 0, "" and False; null, missing and objects convert to nothing else
      {TVariant(), VT_I4, std::int32_t(0), S_OK},
      {TVariant(), VT_BSTR, "", S_OK},
      {TVariant(), VT_BOOL, false, S_OK},
      {TVariant::Null(), VT_I4, {}, DISP_E_TYPEMISMATCH},
      {TVariant::Null(), VT_BSTR, {}, DISP_E_TYPEMISMATCH},
      {TVariant::Missing(), VT_BSTR, {}, DISP_E_TYPEMISMATCH},
      {"text", VT_DISPATCH, {}, DISP_E_TYPEMISMATCH},
      {std::int32_t(1), VT_DISPATCH, {}, DISP_E_TYPEMISMATCH},
      // the same type or "any" leaves the value as it is
      {TVariant::Null(), VT_VARIANT, TVariant::Null(), S_OK},
      {"x", VT_BSTR, "x", S_OK},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.From.Describe() + " to " + VarTypeName(c.To));
    TVariant result;
    const HRESULT hr = c.From.TryChangeType(c.To, result);
    EXPECT_EQ(HResultName(hr), HResultName(c.Error));
    if (c.Error == S_OK)
      EXPECT_EQ(result.Describe(), c.Expected.Describe());
    else
      EXPECT_THROW(c.From.ChangeType(c.To), EOleSysError);
  }
}

TEST(Variant, TextUsesTheProcessWideDecimalSeparatorAndAccessorsRaise) {
  EXPECT_EQ(TVariant("3").AsInt(), 3);
  EXPECT_EQ(TVariant(true).AsShort(), -1);
  EXPECT_EQ(TVariant(std::int32_t(65)).AsByte(), 65);
  EXPECT_DOUBLE_EQ(TVariant("0.25").AsDouble(), 0.25);
  if (const auto e = Caught<EOleSysError>([] { TVariant("abc").AsInt(); })) {
    EXPECT_EQ(e->ErrorCode(), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(e->Message(), "Type mismatch");
  }
  EXPECT_EQ(TVariant::Missing().AsError(), DISP_E_PARAMNOTFOUND);
  EXPECT_THROW(TVariant(1.0).AsError(), EOleSysError);
}

TEST(Variant, MissingIsOnlyTheLeftOutArgument) {
  EXPECT_TRUE(TVariant::Missing().IsMissing());
  EXPECT_FALSE(TVariant::Error(E_FAIL).IsMissing());
  EXPECT_FALSE(TVariant().IsMissing());
  EXPECT_TRUE(TVariant().IsEmpty());
  EXPECT_TRUE(TVariant::Null().IsNull());
  EXPECT_EQ(TVariant::Missing().Type(), VT_ERROR);
}

TEST(Variant, EqualityNeedsTheSameTypeAndValue) {
  EXPECT_EQ(TVariant(std::int32_t(1)), TVariant(std::int32_t(1)));
  EXPECT_FALSE(TVariant(std::int32_t(1)) == TVariant(std::int16_t(1)));
  EXPECT_FALSE(TVariant("a") == TVariant("A"));
  EXPECT_EQ(TVariant(true), TVariant(true));
  EXPECT_FALSE(TVariant() == TVariant::Null());
}

// A copy or a move, made anew or over a value of any kind, holds the value it was given: its type,
// number, text and object alike, however the text (none, short, long) and the object (one or
// none) of either side stood; the object's references come out even.
TEST(Variant, CopiesAndMovesCarryEveryKindOverEveryKind) {
  TComPtr<TFinderObject> object = MakeComObject<TFinderObject>();
  const ULONG references = object->RefCount();
  {
    const std::string longText(40, 'x');
    const TVariant values[] = {
        TVariant(),
        TVariant::Null(),
        TVariant(true),
        TVariant(std::uint8_t(7)),
        TVariant(std::int16_t(-3)),
        TVariant(std::int32_t(123456)),
        TVariant(2.5),
        TVariant(""),
        TVariant("IR\xC2\xA3"),
        TVariant(longText),
        TVariant::Missing(),
        TVariant::Error(E_FAIL),
        TVariant(static_cast<IDispatch *>(object.Get())),
        TVariant(static_cast<IDispatch *>(nullptr)),
    };
    for (const TVariant &source : values) {
      const std::string expected = source.Describe();
      auto check = [&](const TVariant &made, const char *how, const TVariant *over) {
        EXPECT_EQ(made.Type(), source.Type()) << how << " " << expected << (over ? " over " + over->Describe() : "");
        EXPECT_TRUE(made == source) << how << " " << expected << (over ? " over " + over->Describe() : "");
        EXPECT_EQ(made.Describe(), expected) << how << (over ? " over " + over->Describe() : "");
      };
      const TVariant copied(source);
      check(copied, "copied", nullptr);
      TVariant from = source;
      const TVariant moved(std::move(from));
      check(moved, "moved", nullptr);
      for (const TVariant &target : values) {
        TVariant assigned = target;
        assigned = source;
        check(assigned, "copy-assigned", &target);
        TVariant moveAssigned = target;
        TVariant giver = source;
        moveAssigned = std::move(giver);
        check(moveAssigned, "move-assigned", &target);
      }
      TVariant self = source;
      const TVariant &alias = self;
      self = alias;
      check(self, "assigned to itself", nullptr);
      EXPECT_EQ(source.Describe(), expected) << "the source is left as it was";
    }
  }
  EXPECT_EQ(object->RefCount(), references);
}

// A value about to go hands its object over: the same object, or the same failure, as a value
// that stays; the references come out even either way.
TEST(Variant, AValueAboutToGoHandsItsObjectOver) {
  TComPtr<TFinderObject> object = MakeComObject<TFinderObject>();
  const ULONG references = object->RefCount();
  struct Case {
    const char *Name;
    TVariant Value;
  };
  const Case cases[] = {
      {"an object", TVariant(static_cast<IDispatch *>(object.Get()))},
      {"no object", TVariant(static_cast<IDispatch *>(nullptr))},
      {"empty", TVariant()},
      {"a number", TVariant(std::int32_t(3))},
      {"a text", TVariant("Selection")},
  };
  for (const Case &c : cases) {
    HRESULT kept = S_OK, given = S_OK;
    IDispatch *keptObject = nullptr, *givenObject = nullptr;
    try {
      keptObject = c.Value.AsDispatch().Get();
    } catch (const EOleSysError &e) {
      kept = e.ErrorCode();
    }
    try {
      givenObject = TVariant(c.Value).AsDispatch().Get();
    } catch (const EOleSysError &e) {
      given = e.ErrorCode();
    }
    EXPECT_EQ(givenObject, keptObject) << c.Name;
    EXPECT_EQ(given, kept) << c.Name;
  }
  EXPECT_EQ(object->RefCount(), references + 1) << "the case's own value holds one";
}

// A value about to go hands its text over: the same text, or the same failure, as a value that
// stays gives, for a text of any length and for values that convert to one or do not.
TEST(Variant, AValueAboutToGoHandsItsTextOver) {
  const TVariant values[] = {TVariant(""),
                             TVariant("IR\xC2\xA3"),
                             TVariant(std::string(40, 'x')),
                             TVariant(std::int32_t(-12)),
                             TVariant(true),
                             TVariant(2.5),
                             TVariant(),
                             TVariant::Null(),
                             TVariant::Missing()};
  for (const TVariant &value : values) {
    std::string kept = "(none)", given = "(none)";
    HRESULT keptError = S_OK, givenError = S_OK;
    try {
      kept = value.AsString();
    } catch (const EOleSysError &e) {
      keptError = e.ErrorCode();
    }
    try {
      given = TVariant(value).AsString();
    } catch (const EOleSysError &e) {
      givenError = e.ErrorCode();
    }
    EXPECT_EQ(given, kept) << value.Describe();
    EXPECT_EQ(HResultName(givenError), HResultName(keptError)) << value.Describe();
  }
}
