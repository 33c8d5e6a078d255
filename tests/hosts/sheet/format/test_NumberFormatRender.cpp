// Numbers and texts shown through format codes, a table per group of the format language.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sheet/format/NumberFormatRender.h"

using namespace sheetformat;

namespace {

// One row of a render table: the code, the number given to it and the text FormatNumber must
// produce.
struct Case {
  const char *Code;
  double Value;
  std::string Shown;
};


// Every code of these tables must read; a code that fell back to General would hide a fault.
template <std::size_t N> void ExpectAll(const Case (&cases)[N]) {
  // ASSERT_NO_THROW returns from ExpectAll at the first code that Parse refuses, so the remaining
  // rows of that table go unchecked.
  for (const Case &c : cases) {
    TNumberFormat format;
    ASSERT_NO_THROW(format = TNumberFormat::Parse(c.Code)) << "code " << c.Code;
    EXPECT_EQ(FormatNumber(format, c.Value).Text, c.Shown) << "code " << c.Code << " value " << c.Value;
  }
}

// 0 always shows a digit, # shows nothing for a missing digit and ? pads with a space. Rounding
// goes half away from zero, so 2.5 shows 3 and -2.5 shows -3. Integer digits beyond the
// placeholders are kept, so 12345 in "00" shows all five.
TEST(SheetFormatRender, DigitPlaceholdersPadDropOrBlankTheirDigits) {
  const Case cases[] = {
      {"0", 0, "0"},           {"0", 0.4, "0"},          {"0", 0.5, "1"},          {"0", 2.5, "3"},
      {"0", -2.5, "-3"},       {"#", 0, ""},             {"#.##", 0.5, ".5"},      {"#.##", 5, "5."},
      {"0.0#", 1.5, "1.5"},    {"0.0#", 1.567, "1.57"},  {"0.0#", 2, "2.0"},       {"00000", 42, "00042"},
      {"?.??", 1.5, "1.5 "},   {"???", 5, "  5"},        {"0.?", 3, "3. "},        {"00", 12345, "12345"},
      {"0.000", 1e-10, "0.000"}, {"0", 1e20, "100000000000000000000"},
  };
  ExpectAll(cases);
}

// A comma between digits groups thousands, and each trailing comma divides by a thousand before
// rounding: 1234567 in "#,##0," becomes 1234.567 and shows 1,235. An escaped or quoted comma is
// only a literal. The 18-digit value keeps 15 significant digits and then zeros.
TEST(SheetFormatRender, CommasGroupThousandsOrScaleByThousands) {
  const Case cases[] = {
      {"#,##0", 1234567, "1,234,567"},     {"#,##0", 0, "0"},
      {"#,##0", 999.5, "1,000"},           {"#,##0", 123, "123"},
      {"0,000", 5, "0,005"},               {"#,##0.00", -1234.5, "-1,234.50"},
      {"#,##0,", 1234567, "1,235"},        {"0.0,,", 1234567, "1.2"},
      {"#,##0,,\"M\"", 2500000, "3M"},     {"#,##0.00", 1e15, "1,000,000,000,000,000.00"},
      {"#,#", 1234, "1,234"},              {"0 \\, 0", 12, "1 , 2"},
      {"\",\"0", 5, ",5"},                 {"#,##0", 123456789012345678.0, "123,456,789,012,346,000"},
  };
  ExpectAll(cases);
}

// Rounding works on the decimal form of the value, so 1.005, whose double lies just below it,
// still rounds to 1.01. -0.001 rounded to 0.00 shows no minus sign.
TEST(SheetFormatRender, RoundsHalfAwayFromZeroOnTheDecimalForm) {
  const Case cases[] = {
      {"0.00", 1.005, "1.01"},   {"0.00", 2.675, "2.68"},   {"0.00", 0.125, "0.13"},   {"0.00", -0.005, "-0.01"},
      {"0.00", -0.001, "0.00"},  {"0.0", 0.05, "0.1"},      {"0", 0.49999999999999994, "1"}, // 0.500000000000000 to 15 digits
      {"0.00", 0.1 + 0.2, "0.30"}, {"0.000000000000000", 1.0 / 3, "0.333333333333333"},
      {"0.0", 999.95, "1000.0"}, {"0.00", 1e-300, "0.00"},
  };
  ExpectAll(cases);
}

// Each % multiplies by 100 and shows where it is written, so "0%%" shows 0.01 as 100%%. An escaped
// or quoted percent does not scale the value.
TEST(SheetFormatRender, PercentMultipliesByAHundredEach) {
  const Case cases[] = {
      {"0%", 0.5, "50%"},       {"0%", 0.005, "1%"},      {"0.0%", -0.0123, "-1.2%"},
      {"0.00%", 0.1234, "12.34%"}, {"%0", 0.5, "%50"},    {"0%%", 0.01, "100%%"},
      {"0\\%", 5, "5%"},        {"0\"%\"", 5, "5%"},      {"#,##0%", 123.45, "12,345%"},
  };
  ExpectAll(cases);
}

// E+ always shows the exponent's sign, while E- shows only a minus. With "##0.0E+0" the exponent
// stays a multiple of three, so 12345 shows 12.3E+3 and 999999 rounds up to 1.0E+6. A lower-case e
// stays lower case.
TEST(SheetFormatRender, ExponentFormsKeepTheirMantissaAndExponentDigits) {
  const Case cases[] = {
      {"0.00E+00", 12345.678, "1.23E+04"}, {"0.00E+00", 0.000123, "1.23E-04"}, {"0.00E-00", 12345, "1.23E04"},
      {"0.00E-00", 0.00123, "1.23E-03"},   {"0.00E+00", 0, "0.00E+00"},        {"0.00E+00", -12345, "-1.23E+04"},
      {"0.00E+00", 9.999, "1.00E+01"},     {"##0.0E+0", 12345, "12.3E+3"},     {"##0.0E+0", 1234567, "1.2E+6"},
      {"##0.0E+0", 0.000123, "123.0E-6"},  {"##0.0E+0", 999999, "1.0E+6"},     {"00.00E+00", 12345, "12.35E+03"},
      {"0E+0", 1e100, "1E+100"},           {"0.0e+00", 1234, "1.2e+03"},       {"0.00E+00", 1e-300, "1.00E-300"},
  };
  ExpectAll(cases);
}

// An underscore leaves a one-space gap, and a star fill is left out of the text. The minus of a
// negative value goes before a literal prefix, as in -$5. A section made only of a literal still
// shows the minus for a negative value, but shows nothing extra for zero.
TEST(SheetFormatRender, LiteralsEscapesSpacesAndFillsShowAsWritten) {
  const Case cases[] = {
      {"\"USD \"0.00", 99.5, "USD 99.50"}, {"0\" kg\"", 5, "5 kg"}, {"0_)", 5, "5 "},
      {"0*-", 5, "5"},                      {"**0", 5, "5"},        {"(0)", 5, "(5)"},
      {"0 \"a;b\"", 5, "5 a;b"},            {"\\$0", -5, "-$5"},    {"\"pos\"", -3, "-pos"},
      {"\"pos\"", 0, "pos"},                {"0 \"E+\"", 5, "5 E+"}, {"£0.00", 1, "£1.00"},
      {"\"h\"0", 5, "h5"},                  {"\\d0", 5, "d5"},      {"0 - 0", 12, "1 - 2"},
  };
  ExpectAll(cases);
}

// Fill names the repeated character and FillAt the index in Text where it would go. Only the first
// star counts, as in "0*-*=". In the negative case the minus moves the fill from 1 to 2. A value
// that cannot be shown as a date gives hashes and no fill. In the text-section case the fill
// follows "ab", at index 2.
TEST(SheetFormatRender, FillCharacterIsReportedWithItsPlaceAndLeftOutOfTheText) {
  struct FillCase {
    const char *Code;
    double Value;
    const char *Shown;
    const char *Fill;
    std::size_t FillAt;
  };
  const FillCase cases[] = {
      {"\\$* #,##0.00", 1234.5, "$1,234.50", " ", 1},
      {"\\$* #,##0.00", -1234.5, "-$1,234.50", " ", 2},
      {"0*.", 1, "1", ".", 1},
      {"**0", 1, "1", "*", 0},
      {"0*-*=", 1, "1", "-", 1},
      {"0", 1, "1", "", 0},
      {"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)", -5, " $(5.00)", " ", 2},
      {"yyyy*-", 36160, "1998", "-", 4},
      {"yyyy*-", -1, "###########", "", 0},
  };
  for (const FillCase &c : cases) {
    const TShownValue shown = FormatNumber(TNumberFormat::Parse(c.Code), c.Value);
    EXPECT_EQ(shown.Text, c.Shown) << "code " << c.Code;
    EXPECT_EQ(shown.Fill, c.Fill) << "code " << c.Code;
    EXPECT_EQ(shown.FillAt, c.FillAt) << "code " << c.Code;
  }
  const TShownValue text = FormatText(TNumberFormat::Parse("0;0;0;@*_"), "ab");
  EXPECT_EQ(text.Text, "ab");
  EXPECT_EQ(text.Fill, "_");
  EXPECT_EQ(text.FillAt, 2u);
}

// One section serves every value. A second section takes the negatives and shows them without a
// sign unless the code writes one, and a third section takes zero. Empty sections show nothing.
// -0.001 uses the negative section even though it rounds to 0.00.
TEST(SheetFormatRender, SectionsServePositiveNegativeZeroAndText) {
  const Case cases[] = {
      {"0;(0)", -5, "(5)"},                 {"0;(0)", 0, "0"},                 {"0;(0)", 5, "5"},
      {"0;-0;\"zero\"", 0, "zero"},         {"0;-0;\"zero\"", -2, "-2"},       {"0;0;\"zero\"", -2, "2"},
      {"0;;", -5, ""},                      {"0;;", 0, ""},                    {";;;", 7, ""},
      {"0.00;(0.00);\"zero\"", 0, "zero"},  {"0.00;(0.00);\"zero\"", -0.001, "(0.00)"},
      {"0;0;0;@", -1, "1"},                 {"\"p\";\"n\";\"z\";@", 0, "z"},
  };
  ExpectAll(cases);
}

// Conditions replace the positive and negative tests, and a value that no condition picks moves on
// to the next section. A section whose condition admits only negatives, such as [<0], adds no
// minus, but [<5] can admit positives, so -3 keeps its minus. A value that no section accepts
// shows a row of #.
TEST(SheetFormatRender, ConditionsChooseTheSectionAndANegativeOnlySectionWritesItsSign) {
  const Case cases[] = {
      {"[<100]\"small\";\"big\"", 50, "small"},       {"[<100]\"small\";\"big\"", 150, "big"},
      {"[>=1000]0,\"K\";0", 123456, "123K"},          {"[>=1000]0,\"K\";0", -5, "-5"},
      {"[<=-10]\"very\";[<0]\"neg\";\"pos\"", -20, "very"}, {"[<=-10]\"very\";[<0]\"neg\";\"pos\"", -5, "neg"},
      {"[<=-10]\"very\";[<0]\"neg\";\"pos\"", 5, "pos"},    {"[=1]\"one\";0", 1, "one"},
      {"[=1]\"one\";0", 2, "2"},                      {"[<0]0;0", -3, "3"},
      {"[<5]0", -3, "-3"},                            {"[>100]0", 5, "###########"},
      {"[>100]0;[<-100]0", 5, "###########"},         {"[<>0]\"set\";\"unset\"", 0, "unset"},
  };
  ExpectAll(cases);
}

// Colour reports the section actually used, with the name set in a fixed case: [red] gives Red and
// [COLOR12] gives Color12. A colour can share a section with a condition.
TEST(SheetFormatRender, ColourOfTheSectionUsedIsReported) {
  struct ColourCase {
    const char *Code;
    double Value;
    const char *Colour;
  };
  const ColourCase cases[] = {
      {"0.00;[Red]-0.00", -1, "Red"}, {"0.00;[Red]-0.00", 1, ""},   {"[Blue]0", 1, "Blue"},
      {"[red]0", 1, "Red"},           {"[COLOR12]0", 1, "Color12"}, {"[Green][>5]0;[Magenta]0", 9, "Green"},
      {"[Green][>5]0;[Magenta]0", 1, "Magenta"}, {"0;0;[Yellow]0", 0, "Yellow"},
  };
  for (const ColourCase &c : cases)
    EXPECT_EQ(FormatNumber(TNumberFormat::Parse(c.Code), c.Value).Colour, c.Colour) << "code " << c.Code;
  EXPECT_EQ(FormatText(TNumberFormat::Parse("0;0;0;[Cyan]@"), "x").Colour, "Cyan");
}

// A [$...] group shows the text before its hyphen and drops what follows the hyphen. With nothing
// before the hyphen it adds no text.
TEST(SheetFormatRender, CurrencyAndLocaleGroupsShowTheirSymbolOnly) {
  const Case cases[] = {
      {"[$EUR] #,##0.00", 1234.5, "EUR 1,234.50"}, {"[$-409]0.00", 5, "5.00"},
      {"#,##0.00 [$USD]", 1, "1.00 USD"},          {"[$IR£-1809]\\ #,##0.00", 100, "IR£ 100.00"},
      {"[$€-407]0", -3, "-€3"},                    {"[$-1809]#,##0.00", 1234.5, "1,234.50"},
  };
  ExpectAll(cases);
}

// A ? denominator takes the best fraction its digit count allows: 3.14159 gives 14/99 with two
// digits and 16/113 with three. A written denominator is fixed. A whole number blanks the fraction
// with spaces, and a fraction that rounds to a whole, such as 0.99 with one digit, shows as that
// whole. Without a # part the whole number goes into the numerator.
TEST(SheetFormatRender, FractionsFindTheBestDenominatorOrUseTheFixedOne) {
  const Case cases[] = {
      {"# ?/?", 1.25, "1 1/4"},      {"# ?/?", 0.25, " 1/4"},    {"# ?/?", 2, "2    "},
      {"# ?/?", 0, "0    "},         {"?/?", 1.25, "5/4"},       {"# ?/8", 1.3, "1 2/8"},
      {"# ?/?\?", 1.25, "1 1/4 "},   {"# ?\?/?\?", 1.25, "1  1/4 "}, {"# ?\?/?\?", 3.14159, "3 14/99"},
      {"# ?/?", -1.25, "-1 1/4"},    {"# ?/?", 0.99, "1    "},   {"# ?/4", 0.9, "1    "},
      {"?/100", 0.5, "50/100"},      {"# ?\?\?/?\?\?", 3.14159265358979, "3  16/113"},
      {"0 ?/?", 0.5, "0 1/2"},       {"# ?/?", 5.0 / 3, "1 2/3"}, {"?/?", 0.3333, "1/3"},
      {"?/?", 1e20, "100000000000000000000/1"}, {"?/8", 1e20, "800000000000000000000/8"},
      {"# ?/?????????", 1e300 / 3, "333333333333333000000" + std::string(279, '0') + std::string(12, ' ')},
  };
  ExpectAll(cases);
}

// General used as a placeholder shows the number in the General form inside the section, so a
// literal can sit beside it. In a second section it loses its sign, so -3 shows as (3).
TEST(SheetFormatRender, GeneralInsideASectionShowsTheNumberAsGeneral) {
  const Case cases[] = {
      {"General", 1234.5, "1234.5"},          {"\"Total \"General", 12.5, "Total 12.5"},
      {"General;(General)", -3, "(3)"},       {"General", -123456789012.0, "-1.2346E+11"},
      {"general", 0.1, "0.1"},                {"", 1.5, "1.5"},
  };
  ExpectAll(cases);
}

// A text is shown through the text section, and a code with only number sections shows the text as
// it is. Each @ repeats the text. A number given to "@" shows in the General form.
TEST(SheetFormatRender, TextsUseTheTextSectionOrShowAsTheyAre) {
  struct TextCase {
    const char *Code;
    const char *Value;
    const char *Shown;
  };
  const TextCase cases[] = {
      {"@", "abc", "abc"},          {"0.00", "abc", "abc"},           {"\"[\"@\"]\"", "abc", "[abc]"},
      {"0;0;0", "abc", "abc"},      {"0;0;0;\"t:\"@", "x", "t:x"},    {"0;0;0;\"none\"", "x", "none"},
      {"@*.", "a", "a"},            {"@ @", "ab", "ab ab"},           {"0;0;0;_(@_)", "x", " x "},
      {"@", "", ""},
  };
  for (const TextCase &c : cases)
    EXPECT_EQ(FormatText(TNumberFormat::Parse(c.Code), c.Value).Text, c.Shown) << "code " << c.Code;
  EXPECT_EQ(FormatNumber(TNumberFormat::Parse("@"), 1234.5).Text, "1234.5");
}

// For a code that Parse refuses, both calls fall back to General instead of throwing, so the
// number shows as 1234.5 and the text shows unchanged.
TEST(SheetFormatRender, AnUnreadableCodeShowsGeneral) {
  const char *const codes[] = {"\"open", "[Purple]0", "0;0;0;0;0", "0 yyyy", "[<x]0", "0\\"};
  for (const char *code : codes) {
    EXPECT_EQ(FormatNumber(std::string_view(code), 1234.5).Text, "1234.5") << "code " << code;
    EXPECT_EQ(FormatText(std::string_view(code), "t").Text, "t") << "code " << code;
  }
}

// Both infinity and NaN show as #NUM! through "0.00".
TEST(SheetFormatRender, NumbersThatAreNotFiniteShowAnError) {
  EXPECT_EQ(FormatNumber("0.00", std::numeric_limits<double>::infinity()).Text, "#NUM!");
  EXPECT_EQ(FormatNumber("0.00", std::nan("")).Text, "#NUM!");
}

} // namespace
