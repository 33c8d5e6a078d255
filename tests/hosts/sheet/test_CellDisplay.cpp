/*
 * Checks that ShownValue and ShownText give a cell's text through its format code, and that
 * ShownValue also gives the colour. Numbers follow the code, while a text follows only a code with
 * an @ section. Booleans, errors and empty cells show as plain text. The date flag moves serial 1
 * from 1900-01-01 to 1904-01-02.
 */
#include <gtest/gtest.h>

#include "sheet/CellDisplay.h"

namespace {

TEST(CellDisplay, ShowsEachKindOfValueThroughItsFormat) {
  struct Case {
    TValue Value;
    const char *Code;
    bool Date1904;
    const char *Shown;
    const char *Colour;
  };
  const Case cases[] = {
      {TValue::MakeNumber(1234.5), "General", false, "1234.5", ""},
      {TValue::MakeNumber(-42), "#,##0.00;[Red]-#,##0.00", false, "-42.00", "Red"},
      {TValue::MakeNumber(1), "yyyy-mm-dd", false, "1900-01-01", ""},
      {TValue::MakeNumber(1), "yyyy-mm-dd", true, "1904-01-02", ""},
      {TValue::MakeText("abc"), "\"<\"@\">\"", false, "<abc>", ""},
      {TValue::MakeText("abc"), "0.00", false, "abc", ""},
      {TValue::MakeBoolean(true), "0.00", false, "TRUE", ""},
      {TValue::MakeError("#DIV/0!"), "0.00", false, "#DIV/0!", ""},
      {TValue{}, "0.00", false, "", ""},
  };
  for (const Case &c : cases) {
    TCell cell;
    cell.Value = c.Value;
    cell.FormatCode = c.Code;
    const auto shown = ShownValue(cell, c.Date1904);
    EXPECT_EQ(shown.Text, c.Shown) << c.Code;
    EXPECT_EQ(shown.Colour, c.Colour) << c.Code;
    EXPECT_EQ(ShownText(cell, c.Date1904), c.Shown) << c.Code;
  }
}

} // namespace
