#include <gtest/gtest.h>

#include "sheet/CellDisplay.h"

namespace {

TEST(CellDisplay, GeneralFitsElevenCharacters) {
  struct Case {
    double Value;
    const char *Shown;
  };
  const Case cases[] = {
      {0, "0"}, {1234.5, "1234.5"}, {-0.005, "-0.005"}, {1234567.891, "1234567.891"}, {1.0 / 3, "0.333333333"},
      {-2.0 / 3, "-0.66666667"}, {12345678901, "12345678901"}, {123456789012, "1.23457E+11"},
      {-123456789012, "-1.2346E+11"}, {1e-10, "1E-10"}, {0.000123, "0.000123"}, {1e100, "1E+100"},
      {123456.7891234, "123456.7891"}, {99999999999.9, "1E+11"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(GeneralNumberText(c.Value), c.Shown) << c.Value;
}

TEST(CellDisplay, ShowsEachKindOfValue) {
  TCell cell;
  cell.Value = TValue::MakeBoolean(true);
  EXPECT_EQ(ShownText(cell, false), "TRUE");
  cell.Value = TValue::MakeError("#DIV/0!");
  EXPECT_EQ(ShownText(cell, false), "#DIV/0!");
  cell.Value = TValue::MakeText("  spaced ");
  EXPECT_EQ(ShownText(cell, false), "  spaced ");
  cell.Value = {};
  EXPECT_EQ(ShownText(cell, false), "");
}

} // namespace
