// The formats of the workbook fixtures formats.xlsx and prices.xlsx, written by a real spreadsheet
// program: each cell's format code as the file stores it, its value (a formula's cached value), and
// the text that program shows for it (the .shown.csv twins), colours aside; the colour is the one
// the code names.
#include <gtest/gtest.h>

#include <variant>

#include "sheet/format/NumberFormatRender.h"

using namespace sheetformat;

namespace {

// Wraps a cell's text so that the variant can tell a text value from a number by type.
struct Text {
  std::string Value;
};
using Number = double;

// Colour holds the name the code reports, or is empty when the value takes no colour.
struct Case {
  std::string Code;
  std::variant<Number, Text> Value;
  std::string Shown;
  std::string Colour;
};

const Case cases[] = {
    {"General", Number(1234.5), "1234.5", ""},
    {"0", Number(1234.5), "1235", ""},
    {"0.00", Number(-0.005), "-0.01", ""},
    {"#,##0", Number(1234567.891), "1,234,568", ""},
    {"#,##0.00", Number(-1234.5), "-1,234.50", ""},
    {"#,##0.00;[RED]\\-#,##0.00", Number(-42), "-42.00", "Red"},
    {"0.00%", Number(0.1234), "12.34%", ""},
    {"0.00E+00", Number(12345.678), "1.23E+04", ""},
    {"##0.0E+0", Number(0.000123), "123.0E-6", ""},
    {"# ?/?", Number(1.25), "1 1/4", ""},
    {"# ?\?/??", Number(3.14159), "3 14/99", ""},
    {"\"USD \"#,##0.00", Number(99.5), "USD 99.50", ""},
    {"\\$#,##0.00", Number(12.3), "$12.30", ""},
    {"[$€-407]\\ #,##0.00", Number(1234.5), "€ 1,234.50", ""},
    {"#,##0.00\\ [$€-407]", Number(1234.5), "1,234.50 €", ""},
    {"[$IR£-1809]#,##0.00", Number(100), "IR£100.00", ""},
    {"[>=1000]#,##0,\\K;0", Number(123456), "123K", ""},
    {"[<0]\"neg\";\"pos\"", Number(-3), "neg", ""},
    {"0.00;\\(0.00\\);\"zero\"", Number(0), "zero", ""},
    {"@", Text("text"), "text", ""},
    {"#,##0,,", Number(1234567890), "1,235", ""},
    {"000\\-00\\-0000", Number(123456789), "123-45-6789", ""},
    {"yyyy\\-mm\\-dd", Number(36160), "1998-12-31", ""},
    {"d\\ mmm\\ yyyy", Number(45000.5), "15 Mar 2023", ""},
    {"hh:mm:ss", Number(0.75), "18:00:00", ""},
    {"[h]:mm", Number(1.5), "36:00", ""},
    {"h:mm\\ AM/PM", Number(0.6), "2:24 PM", ""},
    {"mm:ss.00", Number(0.000123), "00:10.63", ""},
    {"dddd\", \"mmmm\\ d\", \"yyyy", Number(36526), "Saturday, January 1, 2000", ""},
    {"0.0_);\\(0.0\\)", Number(-7.25), "(7.3)", ""},
    {"\\$#,##0.00_);[RED]\"($\"#,##0.00\\)", Number(-1234.567), "($1,234.57)", "Red"},
    {"0%", Number(0.5), "50%", ""},
    {"[$-409]mmmm\\ d\", \"yyyy", Number(36160), "December 31, 1998", ""},
    {"\\$#,##0.00;\"-$\"#,##0.00", Number(-5.5), "-$5.50", ""},
    {"[$$-409]#,##0.00", Number(7), "$7.00", ""},
    // prices.xlsx, sheets Prices and Notes
    {"[$IR£-1809]\\ #,##0.00", Number(100), "IR£ 100.00", ""},
    {"0.00%", Number(0.21), "21.00%", ""},
    {"[$IR£-1809]\\ #,##0.00", Number(121), "IR£ 121.00", ""},
    {"[$-409]mmmm\\ d\", \"yyyy", Number(36160), "December 31, 1998", ""},
    {"\\$#,##0.00", Number(350), "$350.00", ""},
    {"\\$#,##0.00", Number(423.5), "$423.50", ""},
    {"\\$#,##0.00;[RED]\"-$\"#,##0.00", Number(-75.5), "-$75.50", "Red"},
    {"0.00%", Number(0), "0.00%", ""},
    {"#,##0.00", Number(374.5), "374.50", ""},
    {"#,##0.00", Number(469), "469.00", ""},
};

TEST(SheetFormatFixture, EveryCellShowsAsTheSpreadsheetShowsIt) {
  for (const Case &c : cases) {
    const TNumberFormat format = TNumberFormat::Parse(c.Code);
    // Numbers go through FormatNumber and texts through FormatText, and both the text and the
    // colour are compared.
    const TShownValue shown = std::holds_alternative<Number>(c.Value)
                                  ? FormatNumber(format, std::get<Number>(c.Value))
                                  : FormatText(format, std::get<Text>(c.Value).Value);
    EXPECT_EQ(shown.Text, c.Shown) << "code " << c.Code;
    EXPECT_EQ(shown.Colour, c.Colour) << "code " << c.Code;
  }
}

} // namespace
