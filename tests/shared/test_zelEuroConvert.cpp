#include "shared/zelEuroConvert.h"

#include "../support/SeparatorGuard.h"
#include "sysutils/FloatFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace {

// The calculator's number styles: the process-wide separators and the engine's kept equal.
struct NumberStyle {
  char Decimal;
  char Thousand;
  const char *Name;
};
const NumberStyle PointStyle{'.', ',', "9,999.9"};
const NumberStyle CommaStyle{',', '.', "9.999,9"};
const NumberStyle BothStyles[] = {PointStyle, CommaStyle};

void UseStyle(tZelEuroConvert &engine, const NumberStyle &style) {
  engine.DecimalSeparator = style.Decimal;
  engine.ThousandSeparator = style.Thousand;
}

// Writes a text given in the point style in the comma style: '.' and ',' change places.
std::string InStyle(std::string text, const NumberStyle &style) {
  if (style.Decimal == '.')
    return text;
  for (char &c : text)
    c = c == '.' ? ',' : c == ',' ? '.' : c;
  return text;
}

// A plain format that counts how often the engine writes a result with it, which is how often
// the engine recalculated with a result.
class CountingFormat : public TSimpleOutputFormat {
public:
  std::string FormatNumber(double x) override {
    ++Calls;
    return TSimpleOutputFormat::FormatNumber(x);
  }
  int Calls = 0;
};

// A format of a kind the engine does not know; the engine writes plain numbers instead.
class ForeignFormat : public TOutputFormat {
public:
  explicit ForeignFormat(bool *destroyed = nullptr) : FDestroyed(destroyed) {}
  ~ForeignFormat() override {
    if (FDestroyed)
      *FDestroyed = true;
  }
  std::string FormatNumber(double) override { return "foreign"; }

private:
  bool *FDestroyed;
};

// The documented conversion: 1 base unit is 0.787564 of the "from" unit and 1 of the "to" unit.
void SetUpRates(tZelEuroConvert &engine, std::int32_t decimals = 2) {
  engine.SetDecimals(decimals);
  engine.SetFromSymbol("DEM");
  engine.SetFromValue(0.787564);
  engine.SetToSymbol("EUR");
  engine.SetToValue(1);
}

TEST(ZelEuroConvert, StartsWithTheInitialValues) {
  tZelEuroConvert engine;
  EXPECT_EQ(engine.Decimals(), 0);
  EXPECT_FALSE(engine.Valid());
  EXPECT_EQ(engine.FromSymbol(), "");
  EXPECT_EQ(engine.FromValue(), 0);
  EXPECT_EQ(engine.ToSymbol(), "");
  EXPECT_EQ(engine.ToSymbolFont, "");
  EXPECT_EQ(engine.ToValue(), 0);
  EXPECT_EQ(engine.AmountText(), "");
  EXPECT_EQ(engine.Amount(), 0);
  EXPECT_EQ(engine.ResultText(), "");
  EXPECT_EQ(engine.ResultValue(), 0);
  EXPECT_EQ(engine.CustomFormat(), nullptr);
  EXPECT_EQ(engine.NumberFormat().Kind, 1);
  EXPECT_FALSE(engine.NumberFormat().ShowPlus);
  EXPECT_EQ(engine.PowerFormat().Kind, 2);
  EXPECT_EQ(engine.PowerFormat().Pattern, "%s*10%s");
  EXPECT_EQ(engine.ScientificFormat().Kind, 3);
  EXPECT_EQ(engine.ScientificFormat().Pattern, "%sE%s");
  for (const TExponentialOutputFormat *format : {&engine.PowerFormat(), &engine.ScientificFormat()}) {
    EXPECT_FALSE(format->MantissaPlus);
    EXPECT_FALSE(format->ExponentPlus);
  }
  EXPECT_EQ(engine.CurrentFormat(), TFormatSlot::Number);
  EXPECT_EQ(engine.GetCurrentFormat(), &engine.NumberFormat());
  EXPECT_TRUE(engine.AutoCalculate);
  EXPECT_EQ(engine.DecimalSeparator, '.');
  EXPECT_EQ(engine.ThousandSeparator, ',');
  EXPECT_TRUE(engine.PadOneDecimal);
}

TEST(ZelEuroConvert, ConvertsInEveryStyleAndNumberStyle) {
  struct Case {
    std::uint8_t Style;
    std::int32_t Decimals;
    const char *Amount; // point style
    const char *Point;
    const char *Comma;
    std::uint8_t Kind;
    int ExponentStart, ExponentLength;
  };
  const Case cases[] = {
      {1, 2, "100", "126.97", "126,97", 1, 0, 0},
      {3, 2, "100", "1.270E02", "1,270E02", 3, 7, 2},
      {2, 2, "100", "1.270*102", "1,270*102", 2, 9, 1},
      {1, 2, "-5", "-6.35", "-6,35", 1, 0, 0},
      {3, 2, "-5", "-6.349E00", "-6,349E00", 3, 8, 2},
      {1, 0, "100", "127", "127", 1, 0, 0},
      {1, 2, "1,000,000", "1,269,738.08", "1.269.738,08", 1, 0, 0},
      {2, 2, "0.001", "1.270*10-3", "1,270*10-3", 2, 9, 2},
  };
  for (const NumberStyle &style : BothStyles) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(style.Name) + " style " + std::to_string(c.Style) + " amount " + c.Amount);
      SeparatorGuard scope(style.Decimal, style.Thousand);
      tZelEuroConvert engine;
      UseStyle(engine, style);
      SetUpRates(engine, c.Decimals);
      engine.SetStyle(c.Style);
      engine.SetAmountText(InStyle(c.Amount, style));
      EXPECT_TRUE(engine.Valid());
      EXPECT_EQ(engine.ResultText(), style.Decimal == '.' ? c.Point : c.Comma);
      EXPECT_EQ(engine.GetCurrentFormat()->Kind, c.Kind);
      EXPECT_EQ(engine.GetCurrentFormat()->ExponentStart, c.ExponentStart);
      EXPECT_EQ(engine.GetCurrentFormat()->ExponentLength, c.ExponentLength);
    }
  }
}

// The product multiplies first and divides second in extended precision: an amount and a rate
// whose product overflows a double still convert.
TEST(ZelEuroConvert, CalculatesInExtendedPrecision) {
  tZelEuroConvert engine;
  SetUpRates(engine);
  engine.SetAmountValue(100);
  EXPECT_EQ(engine.ResultValue(), static_cast<double>(100.0L * 1.0L / 0.787564L));
  EXPECT_NEAR(engine.ResultValue(), 126.97380784291816, 1e-12); // 100 / 0.787564

  engine.SetFromValue(1e200);
  engine.SetToValue(1e200);
  engine.SetAmountValue(1e200);
  EXPECT_TRUE(engine.Valid());
  EXPECT_EQ(engine.ResultValue(), 1e200);
  EXPECT_EQ(engine.ResultText(), "1E200");
}

TEST(ZelEuroConvert, PadsOneDecimalOnlyWhenAsked) {
  tZelEuroConvert engine;
  engine.SetDecimals(1);
  engine.SetFromValue(1);
  engine.SetToValue(1);
  engine.SetAmountValue(126.94);
  EXPECT_EQ(engine.ResultText(), "126.90");
  engine.PadOneDecimal = false;
  engine.SetAmountValue(126.941);
  EXPECT_EQ(engine.ResultText(), "126.9");
  engine.PadOneDecimal = true;
  engine.SetDecimals(2);
  EXPECT_EQ(engine.ResultText(), "126.94");
}

// Ties in the last written digit round away from zero; 0.125 and 2.5 are exact halves.
TEST(ZelEuroConvert, WrittenTiesRoundAwayFromZero) {
  struct Case {
    double Amount;
    std::int32_t Decimals;
    const char *Text;
  };
  const Case cases[] = {{0.125, 2, "0.13"}, {-0.125, 2, "-0.13"}, {2.5, 0, "3"}, {-2.5, 0, "-3"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Amount);
    tZelEuroConvert engine;
    engine.SetDecimals(c.Decimals);
    engine.SetFromValue(1);
    engine.SetToValue(1);
    engine.SetAmountValue(c.Amount);
    EXPECT_EQ(engine.ResultText(), c.Text);
  }
}

// No rate or amount of 0 divides by zero; neither does a result a double cannot hold show as a
// valid "INF" or as a valid empty text.
TEST(ZelEuroConvert, GivesNoResultWithoutRatesOrAmount) {
  struct Case {
    const char *Name;
    double From, To, Amount;
  };
  const Case cases[] = {{"from unit 0", 0, 1, 100},
                        {"to unit 0", 0.787564, 0, 100},
                        {"amount 0", 0.787564, 1, 0},
                        {"overflow", 1e-300, 1e300, 1e300},
                        {"underflow", 1e300, 1e-300, 1e-300}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    tZelEuroConvert engine;
    engine.SetDecimals(2);
    engine.SetFromValue(1);
    engine.SetToValue(1);
    engine.SetAmountValue(5); // a result to be cleared
    ASSERT_TRUE(engine.Valid());
    engine.SetFromValue(c.From);
    engine.SetToValue(c.To);
    engine.SetAmountValue(c.Amount);
    EXPECT_FALSE(engine.Valid());
    EXPECT_EQ(engine.ResultValue(), 0);
    EXPECT_EQ(engine.ResultText(), "");
  }
}

// An engine that has a result and writes it with a counting custom format, so every
// recalculation with a result counts once.
struct CountedEngine {
  CountedEngine() {
    SetUpRates(Engine);
    Engine.SetAmountText("100");
    Engine.SetCustomFormat(&Counter);
    Engine.SetStyle(0);
    Counter.Calls = 0;
  }
  CountingFormat Counter; // outlives the engine, which never frees it
  tZelEuroConvert Engine;
};

TEST(ZelEuroConvert, EachSetterRecalculatesWhenItShould) {
  struct Case {
    const char *Action;
    std::function<void(CountedEngine &)> Run;
    int Recalculations;
  };
  const Case cases[] = {
      {"SetDecimals same", [](auto &c) { c.Engine.SetDecimals(2); }, 0},
      {"SetDecimals changed", [](auto &c) { c.Engine.SetDecimals(3); }, 1},
      {"SetFromSymbol", [](auto &c) { c.Engine.SetFromSymbol("ATS"); }, 0},
      {"SetFromValue same", [](auto &c) { c.Engine.SetFromValue(0.787564); }, 0},
      {"SetFromValue changed", [](auto &c) { c.Engine.SetFromValue(13.7603); }, 1},
      {"SetToSymbol", [](auto &c) { c.Engine.SetToSymbol("FRF"); }, 0},
      {"SetToValue same", [](auto &c) { c.Engine.SetToValue(1); }, 0},
      {"SetToValue changed", [](auto &c) { c.Engine.SetToValue(6.55957); }, 1},
      {"SetAmountValue same", [](auto &c) { c.Engine.SetAmountValue(100); }, 0},
      {"SetAmountValue changed", [](auto &c) { c.Engine.SetAmountValue(101); }, 1},
      {"SetAmountText same", [](auto &c) { c.Engine.SetAmountText("100"); }, 0},
      {"SetAmountText changed twice alike",
       [](auto &c) {
         c.Engine.SetAmountText("200");
         c.Engine.SetAmountText("200");
       },
       1},
      {"SetAmount twice alike",
       [](auto &c) {
         c.Engine.SetAmount("200", 200);
         c.Engine.SetAmount("200", 200);
       },
       2},
      {"SetCustomFormat same", [](auto &c) { c.Engine.SetCustomFormat(&c.Counter); }, 1},
      {"SetStyle same", [](auto &c) { c.Engine.SetStyle(0); }, 1},
      {"direct fields",
       [](auto &c) {
         c.Engine.DecimalSeparator = ',';
         c.Engine.ThousandSeparator = '.';
         c.Engine.PadOneDecimal = false;
         c.Engine.ToSymbolFont = "Symbol";
         c.Engine.AutoCalculate = true;
       },
       0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Action);
    CountedEngine counted;
    ASSERT_TRUE(counted.Engine.Valid());
    c.Run(counted);
    EXPECT_EQ(counted.Counter.Calls, c.Recalculations);
  }
}

// A caller that changes several inputs clears AutoCalculate, makes the changes, sets it again
// and makes one more recalculating call.
TEST(ZelEuroConvert, AutoCalculateOffHoldsTheResultUntilTheNextRecalculatingCall) {
  CountedEngine counted;
  tZelEuroConvert &engine = counted.Engine;
  CountingFormat &counter = counted.Counter;
  engine.AutoCalculate = false;
  engine.SetAmountText("200");
  engine.SetDecimals(0);
  engine.Calculate();
  EXPECT_EQ(engine.ResultText(), "126.97");
  engine.AutoCalculate = true;
  EXPECT_EQ(engine.ResultText(), "126.97");
  EXPECT_EQ(counter.Calls, 0);
  engine.SetStyle(0);
  EXPECT_EQ(counter.Calls, 1);
  EXPECT_EQ(engine.ResultText(), "254");
}

TEST(ZelEuroConvert, SymbolsNeverChangeTheResult) {
  tZelEuroConvert engine;
  SetUpRates(engine);
  engine.SetAmountText("100");
  engine.AutoCalculate = false;
  engine.SetAmountText("5"); // a stale result that a recalculation would replace
  engine.AutoCalculate = true;
  engine.SetFromSymbol("ATS");
  engine.SetToSymbol("FRF");
  engine.ToSymbolFont = "Symbol";
  EXPECT_EQ(engine.ResultText(), "126.97");
  EXPECT_EQ(engine.FromSymbol(), "ATS");
  EXPECT_EQ(engine.ToSymbol(), "FRF");
}

TEST(ZelEuroConvert, SetAmountTextParsesOrRecordsAStatusWord) {
  struct Case {
    const char *Text; // point style
    const char *AmountText;
    double Amount;
  };
  const Case cases[] = {
      {"1,234.56", "1,234.56", 1234.56},
      {" 7 ", " 7 ", 7},
      {"-5", "-5", -5},
      {"Converted", "Converted", 0},
      {"Unmatched", "Unmatched", 0},
      {"converted", "Unmatched", 0}, // status words are case-sensitive
      {"1,2345", "Unmatched", 0},
      {"12-", "Unmatched", 0},
      {"Not Found12", "Unmatched", 0},
      {"0", "0", 0},
  };
  for (const NumberStyle &style : BothStyles) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(style.Name) + " " + c.Text);
      SeparatorGuard scope(style.Decimal, style.Thousand);
      tZelEuroConvert engine;
      UseStyle(engine, style);
      SetUpRates(engine);
      engine.SetAmountText("100");
      engine.SetAmountText(InStyle(c.Text, style));
      EXPECT_EQ(engine.AmountText(), InStyle(c.AmountText, style));
      EXPECT_DOUBLE_EQ(engine.Amount(), c.Amount);
      EXPECT_EQ(engine.Valid(), c.Amount != 0);
      if (c.Amount == 0) {
        EXPECT_EQ(engine.ResultText(), "");
      }
    }
  }
}

// The separators of the other style make a text "Unmatched", never a different number.
TEST(ZelEuroConvert, ReadsAmountsOnlyInTheStyleInForce) {
  SeparatorGuard scope(',', '.');
  tZelEuroConvert engine;
  UseStyle(engine, CommaStyle);
  SetUpRates(engine);
  engine.SetAmountText("1.234,5");
  EXPECT_EQ(engine.Amount(), 1234.5);
  EXPECT_EQ(engine.ResultText(), "1.567,49");
  engine.SetAmountText("1,234.5");
  EXPECT_EQ(engine.AmountText(), "Unmatched");
  EXPECT_FALSE(engine.Valid());
}

// The final reading uses the process-wide decimal separator. A caller that let the two differ
// gets "Unmatched", never a number read with the wrong separator.
TEST(ZelEuroConvert, SeparatorsOutOfStepGiveUnmatchedNotAWrongNumber) {
  SeparatorGuard scope('.', ',');
  tZelEuroConvert engine;
  UseStyle(engine, CommaStyle);
  SetUpRates(engine);
  engine.SetAmountText("1,5");
  EXPECT_EQ(engine.AmountText(), "Unmatched");
  EXPECT_EQ(engine.Amount(), 0);
  engine.SetAmountText("1.234");
  EXPECT_EQ(engine.Amount(), 1234); // no decimal separator left to disagree on
}

TEST(ZelEuroConvert, SetAmountTakesTextAndValueWithoutParsing) {
  struct Case {
    const char *Text;
    double Value;
    double Amount;
  };
  const Case cases[] = {{"about five", 5, 5}, {"Converted", 5, 0}, {"Unmatched", 5, 0}, {"", 5, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text);
    tZelEuroConvert engine;
    SetUpRates(engine);
    engine.SetAmount(c.Text, c.Value);
    EXPECT_EQ(engine.AmountText(), c.Text);
    EXPECT_EQ(engine.Amount(), c.Amount);
    EXPECT_EQ(engine.Valid(), c.Amount != 0);
  }
}

// The amount is kept as given; its text is rounded to the nearest ten-thousandth, exact halves
// to even (1/32 and 3/32 are exact halves of a ten-thousandth). Ten-thousandths beyond a 64-bit
// integer cannot be counted: such an amount is written unrounded rather than wrapped around.
TEST(ZelEuroConvert, SetAmountValueWritesTheAmountText) {
  struct Case {
    double Value;
    const char *Point;
    const char *Comma;
  };
  const Case cases[] = {
      {1234.56789, "1234.5679", "1234,5679"},
      {0.03125, "0.0312", "0,0312"},
      {0.09375, "0.0938", "0,0938"},
      {-0.03125, "-0.0312", "-0,0312"},
      {1234567.00004, "1234567", "1234567"},
      {0.00004, "0", "0"},
      {-12.5, "-12.5", "-12,5"},
      {922337203685477.5, "922337203685478", "922337203685478"},
      {1e15, "1E15", "1E15"},
      {-1e300, "-1E300", "-1E300"},
      {0, "", ""},
  };
  for (const NumberStyle &style : BothStyles) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(style.Name) + " " + c.Point);
      SeparatorGuard scope(style.Decimal, style.Thousand);
      tZelEuroConvert engine;
      engine.SetAmountValue(7.77);
      engine.SetAmountValue(c.Value);
      EXPECT_EQ(engine.AmountText(), style.Decimal == '.' ? c.Point : c.Comma);
      EXPECT_EQ(engine.Amount(), c.Value);
    }
  }
}

// Only a changed amount writes the text: an amount already 0 under a status word keeps the word.
TEST(ZelEuroConvert, SetAmountValueOfTheSameAmountChangesNothing) {
  tZelEuroConvert engine;
  engine.SetAmountText("Converted");
  engine.SetAmountValue(0);
  EXPECT_EQ(engine.AmountText(), "Converted");
  engine.SetAmountText("12.50");
  engine.SetAmountValue(12.5);
  EXPECT_EQ(engine.AmountText(), "12.50");
}

TEST(ZelEuroConvert, StyleZeroWithoutCustomFormatWritesNumberForm) {
  tZelEuroConvert engine;
  SetUpRates(engine);
  engine.SetAmountText("100");
  engine.SetStyle(0);
  EXPECT_EQ(engine.CurrentFormat(), TFormatSlot::Custom);
  EXPECT_EQ(engine.GetCurrentFormat(), nullptr);
  EXPECT_EQ(engine.ResultText(), "126.97");
  engine.SetStyle(200); // any other number is the custom slot too
  EXPECT_EQ(engine.CurrentFormat(), TFormatSlot::Custom);
  EXPECT_EQ(engine.ResultText(), "126.97");
}

// The current format is a slot: a format put into the custom slot later is the one used.
TEST(ZelEuroConvert, CustomSlotUsesTheFormatItHoldsNow) {
  tZelEuroConvert engine;
  SetUpRates(engine);
  engine.SetAmountText("100");
  TExponentialOutputFormat first;
  first.Kind = 3;
  first.Pattern = "%se%s";
  engine.SetCustomFormat(&first);
  engine.SetStyle(0);
  EXPECT_EQ(engine.ResultText(), "1.270e02");

  TExponentialOutputFormat second;
  second.Kind = 2;
  second.Pattern = "%s x 10%s";
  engine.SetCustomFormat(&second);
  EXPECT_EQ(engine.GetCurrentFormat(), &second);
  EXPECT_EQ(engine.ResultText(), "1.270 x 102");
  EXPECT_EQ(second.ExponentStart, 11);

  TSimpleOutputFormat plain; // gets the engine's decimals and padding before every use
  plain.Kind = 1;
  plain.ShowPlus = true;
  plain.Decimals = 5;
  engine.SetCustomFormat(&plain);
  EXPECT_EQ(engine.ResultText(), "+126.97");
  EXPECT_EQ(plain.Decimals, 2);
  EXPECT_TRUE(plain.PadOneDecimal);

  ForeignFormat foreign;
  engine.SetCustomFormat(&foreign);
  EXPECT_EQ(engine.ResultText(), "126.97");
  engine.SetCustomFormat(nullptr);
  EXPECT_EQ(engine.ResultText(), "126.97");
}

TEST(ZelEuroConvert, NeverFreesTheCustomFormat) {
  bool destroyed = false;
  ForeignFormat custom(&destroyed);
  {
    tZelEuroConvert engine;
    engine.SetCustomFormat(&custom);
    engine.SetStyle(0);
  }
  EXPECT_FALSE(destroyed);
}

TEST(ZelEuroConvert, ParseAmountReadsRightToLeft) {
  struct Case {
    const char *Text; // point style; the comma style swaps '.' and ','
    bool Ok;
    double Value;
  };
  const Case cases[] = {
      {"1,234.56", true, 1234.56},
      {"12345,678", true, 12345678}, // the leftmost group may be longer
      {"1,234,567.891", true, 1234567.891},
      {"1,234.5678", true, 1234.5678},
      {"-12", true, -12},
      {"+12", true, 12},
      {" \t7\r\n", true, 7},
      {".5", true, 0.5},
      {"5.", true, 5},
      {",123", true, 123},
      {"-0", true, 0},
      {"1,2345", false, 0},
      {"12,34", false, 0},
      {"1.234,5", false, 0}, // no decimal separator left of a thousands separator
      {"1.2.3", false, 0},
      {"1,234,56", false, 0},
      {"12-", false, 0},
      {"1-2", false, 0},
      {"--1", false, 0},
      {"+", false, 0},
      {".", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"1 000", false, 0},
      {"1e5", false, 0},
      {"12\xe2\x82\xac", false, 0}, // 12€
      {"\xe2\x82\xac"
       "12",
       false, 0}, // €12
      {"1\xc2\xa0"
       "234",
       false, 0},                             // no-break space as a group separator
      {"\xef\xbc\x91\xef\xbc\x92", false, 0}, // full-width digits
      {"1\xff"
       "2",
       false, 0}, // a broken UTF-8 byte
      {"\xc3", false, 0},
      // Overlong forms imitate digits and separators: they are no characters at all.
      {"\xc0\xb1\xc0\xb2", false, 0}, // "1" "2"
      {"1\xc0\xac", false, 0},         // "1,"
      {"1\xc0\xae", false, 0},         // "1."
      {"1\xe0\x80\xae"
       "5",
       false, 0},                      // "1.5", the point in three bytes
      {"\xed\xa0\x80" "1", false, 0}, // a surrogate
      {"1\xe2\x82", false, 0},         // a cut sequence
  };
  for (const NumberStyle &style : BothStyles) {
    SeparatorGuard scope(style.Decimal, style.Thousand);
    tZelEuroConvert engine;
    UseStyle(engine, style);
    for (const Case &c : cases) {
      const std::string text = InStyle(c.Text, style);
      SCOPED_TRACE(std::string(style.Name) + " '" + text + "'");
      double value = -1;
      EXPECT_EQ(engine.ParseAmount(text, value), c.Ok);
      EXPECT_DOUBLE_EQ(value, c.Value);
    }
  }
}

TEST(ZelEuroConvert, ParseAmountRefusesNumbersADoubleCannotHold) {
  tZelEuroConvert engine;
  double value = -1;
  EXPECT_FALSE(engine.ParseAmount(std::string(400, '9'), value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(engine.ParseAmount(std::string(300, '9'), value));
  EXPECT_DOUBLE_EQ(value, 1e300);
}

TEST(ZelEuroConvert, ReverseTextReversesCharacters) {
  struct Case {
    const char *Text;
    const char *Reversed;
  };
  const Case cases[] = {
      {"", ""},
      {"1,234.5", "5.432,1"},
      {"a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80\xe2\x82\xac\xc3\xa9"
                                                "a"}, // aé€😀
      {"1\xff"
       "2",
       "2\xff"
       "1"}, // a broken byte stays one character
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ReverseText(c.Text), c.Reversed);
  }
}

// Random amounts and rates with a fixed seed: a number written in number form with no decimals
// reads back as itself, and a conversion there and back returns the amount within rounding.
TEST(ZelEuroConvert, RandomAmountsReadBackAndConvertBack) {
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> exponent(-2, 6);
  std::uniform_real_distribution<double> rateExponent(-3, 3);
  std::uniform_int_distribution<int> sign(0, 1);
  for (const NumberStyle &style : BothStyles) {
    SeparatorGuard scope(style.Decimal, style.Thousand);
    for (int i = 0; i < 2000; ++i) {
      const double amount = (sign(random) ? -1 : 1) * std::pow(10.0, exponent(random));
      const double from = std::pow(10.0, rateExponent(random));
      const double to = std::pow(10.0, rateExponent(random));
      SCOPED_TRACE(std::string(style.Name) + " amount " + std::to_string(amount) + " from " +
                   std::to_string(from) + " to " + std::to_string(to));

      tZelEuroConvert there;
      UseStyle(there, style);
      const double whole = std::round(amount * 1000);
      double read = 0;
      ASSERT_TRUE(there.ParseAmount(FormatNumberForm(whole, 0), read)) << FormatNumberForm(whole, 0);
      ASSERT_EQ(read, whole);

      there.SetDecimals(4);
      there.SetFromValue(from);
      there.SetToValue(to);
      there.SetAmountValue(amount);
      ASSERT_TRUE(there.Valid());
      tZelEuroConvert back;
      UseStyle(back, style);
      back.SetDecimals(4);
      back.SetFromValue(to);
      back.SetToValue(from);
      back.SetAmountValue(there.ResultValue());
      EXPECT_NEAR(back.ResultValue(), amount, std::fabs(amount) * 1e-14);

      // Through the written result: off by at most half a written unit, in the amount's unit.
      if (std::fabs(there.ResultValue()) < 0.001)
        continue; // written as 0.0000 or close to it: no amount to read back
      back.SetAmountText(there.ResultText());
      ASSERT_TRUE(back.Valid()) << there.ResultText();
      const double writtenStep = std::max(0.5e-4, std::fabs(there.ResultValue()) * 5e-15);
      EXPECT_NEAR(back.ResultValue(), amount,
                  writtenStep * from / to * (1 + 1e-9) + std::fabs(amount) * 1e-14);
    }
  }
}

} // namespace
