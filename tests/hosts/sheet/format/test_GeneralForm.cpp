// The General format in a default-width column: at most 11 characters.
#include <gtest/gtest.h>

#include "sheet/format/GeneralForm.h"

using namespace sheetformat;

namespace {

// Each case pairs a value with the text General shows for it, and the loop also checks that no
// text is longer than 11 characters. A long number therefore loses digits or turns to an exponent
// form: 123456789012 becomes 1.23457E+11, and -12345678901 keeps one digit fewer, -1.2346E+10,
// because the sign takes a character.
TEST(SheetFormatGeneral, NumbersFitElevenCharacters) {
  struct Case {
    double Value;
    const char *Shown;
  };
  const Case cases[] = {
      {0, "0"},
      {1234.5, "1234.5"},
      {-1234.5, "-1234.5"},
      {12345678901.0, "12345678901"},
      {123456789012.0, "1.23457E+11"},
      {-12345678901.0, "-1.2346E+10"},
      {1234.56789012, "1234.56789"},
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333"},
      {2.0 / 3, "0.666666667"},
      {-2.0 / 3, "-0.66666667"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {0.0000123, "1.23E-05"},
      {1e100, "1E+100"},
      {1.5e-100, "1.5E-100"},
      {99999999999.5, "1E+11"},
      {0.1 + 0.2, "0.3"},
      {1e15, "1E+15"},
      {-0.5, "-0.5"},
      {123456.7890123, "123456.789"},
      {9.99999999999, "10"},
      {9.99999e-10, "9.99999E-10"},
      {9.999999e-10, "1E-09"},
  };
  for (const Case &c : cases) {
    const std::string shown = GeneralNumberText(c.Value);
    EXPECT_EQ(shown, c.Shown) << "value " << c.Value;
    EXPECT_LE(shown.size(), 11u) << "value " << c.Value;
  }
}

// The second argument sets the width: 1234.56789 in six characters rounds to 1234.6, 1234567
// cannot fit its seven digits and becomes 1E+06, and 1.5 in one character rounds to 2.
TEST(SheetFormatGeneral, ANarrowerWidthKeepsFewerDigits) {
  EXPECT_EQ(GeneralNumberText(1234.56789, 6), "1234.6");
  EXPECT_EQ(GeneralNumberText(1234567, 6), "1E+06");
  EXPECT_EQ(GeneralNumberText(1.5, 1), "2");
}

} // namespace
