// The 15-digit decimal form of numbers and its rounding half away from zero.
#include <gtest/gtest.h>

#include "sheet/format/DecimalForm.h"

using namespace sheetformat;

namespace {

TEST(SheetFormatDecimal, ValuesKeepFifteenSignificantDigits) {
  struct Case {
    double Value;
    const char *Digits;
    int Exponent;
    bool Negative;
  };
  const Case cases[] = {
      {0, "", 0, false},           {1.005, "1005", 1, false},  {0.1 + 0.2, "3", 0, false},
      {-0.00123, "123", -2, true}, {1e20, "1", 21, false},     {123456789012345678.0, "123456789012346", 18, false},
      {-0.0, "", 0, false},        {5e-324, "494065645841247", -323, false},
  };
  for (const Case &c : cases) {
    const TDecimalForm form = ToDecimalForm(c.Value);
    EXPECT_EQ(form.Digits, c.Digits) << "value " << c.Value;
    EXPECT_EQ(form.Exponent, c.Exponent) << "value " << c.Value;
    EXPECT_EQ(form.Negative, c.Negative) << "value " << c.Value;
  }
  // Infinity has no decimal form and throws.
  EXPECT_THROW(ToDecimalForm(1.0 / 0.0), std::invalid_argument);
}

// Rounding works on the decimal digits, so 1.005 rounds up to 1.01. The sign is not part of
// Integer: -2.5 at 0 places gives "3". A value below one leaves Integer empty, as 0.4 does.
TEST(SheetFormatDecimal, RoundingIsHalfAwayFromZeroAtTheGivenPlace) {
  struct Case {
    double Value;
    int Decimals;
    const char *Integer;
    const char *Fraction;
  };
  const Case cases[] = {
      {1.005, 2, "1", "01"},   {0.004, 2, "", "00"},  {0.005, 2, "", "01"},   {999.5, 0, "1000", ""},
      {0.7, 0, "1", ""},       {12.345, 1, "12", "3"}, {1e-20, 3, "", "000"}, {-2.5, 0, "3", ""},
      {0.4, 0, "", ""},        {99.96, 1, "100", "0"}, {1e20, 1, "100000000000000000000", "0"},
      {0.000999, 3, "", "001"}, {123, 5, "123", "00000"},
  };
  for (const Case &c : cases) {
    const TFixedDigits fixed = RoundToDecimals(ToDecimalForm(c.Value), c.Decimals);
    EXPECT_EQ(fixed.Integer, c.Integer) << "value " << c.Value << " decimals " << c.Decimals;
    EXPECT_EQ(fixed.Fraction, c.Fraction) << "value " << c.Value << " decimals " << c.Decimals;
  }
}

TEST(SheetFormatDecimal, ShiftingMovesThePointWithoutBinaryError) {
  // Shifting by 2 moves the point two places: 0.1234 becomes 12.34 exactly, with no multiplication
  // in binary.
  const TFixedDigits percent = RoundToDecimals(ShiftDecimal(ToDecimalForm(0.1234), 2), 2);
  EXPECT_EQ(percent.Integer + "." + percent.Fraction, "12.34");
  // Shifting by -6 turns 1234567 into 1.234567, which rounds to 1.2 at one place.
  const TFixedDigits thousands = RoundToDecimals(ShiftDecimal(ToDecimalForm(1234567), -6), 1);
  EXPECT_EQ(thousands.Integer + "." + thousands.Fraction, "1.2");
  EXPECT_TRUE(ShiftDecimal(ToDecimalForm(0), 5).IsZero());
  // DecimalFormValue converts back to a double: -1.5 shifted by 1 gives -15.
  EXPECT_EQ(DecimalFormValue(ShiftDecimal(ToDecimalForm(-1.5), 1)), -15.0);
}

} // namespace
