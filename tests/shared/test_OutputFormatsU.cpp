/*
 * Checks how the plain and exponent output formats write a number and where they report its
 * exponent. MakeFormat builds each case in the table, which is then written twice: once with a
 * decimal point and once with a decimal comma under SeparatorGuard. Each time, FormatNumber must
 * both return the text and overwrite ExponentStart and ExponentLength. Separate tests cover zero,
 * numbers too large for the plain form, values that are not finite, and the FormatPlainNumber
 * helper.
 */
#include "shared/OutputFormatsU.h"

#include "../support/SeparatorGuard.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace {

enum class Form { Plain, Power, Scientific };

// Holds the settings of either form. MakeFormat copies Decimals, ShowPlus and PadOneDecimal only
// into a plain format, and MantissaPlus, ExponentPlus and Pattern only into an exponent one.
struct FormatShape {
  Form Kind;
  int Decimals = 0;
  bool ShowPlus = false;
  bool PadOneDecimal = false;
  bool MantissaPlus = false;
  bool ExponentPlus = false;
  std::string Pattern = {};
};

std::unique_ptr<TOutputFormat> MakeFormat(const FormatShape &shape) {
  if (shape.Kind == Form::Plain) {
    auto plain = std::make_unique<TSimpleOutputFormat>();
    plain->Kind = 1;
    plain->Decimals = shape.Decimals;
    plain->ShowPlus = shape.ShowPlus;
    plain->PadOneDecimal = shape.PadOneDecimal;
    return plain;
  }
  auto exponential = std::make_unique<TExponentialOutputFormat>();
  // Kind is 1 for plain, 2 for the power form and 3 for the scientific one. An empty Pattern takes
  // the form's usual one, whose first %s is the mantissa and whose second is the exponent.
  exponential->Kind = shape.Kind == Form::Power ? 2 : 3;
  exponential->Pattern = !shape.Pattern.empty()      ? shape.Pattern
                         : shape.Kind == Form::Power ? "%s*10%s"
                                                    : "%sE%s";
  exponential->MantissaPlus = shape.MantissaPlus;
  exponential->ExponentPlus = shape.ExponentPlus;
  return exponential;
}

// ExponentStart counts from one and ExponentLength includes the sign. In "1.234E-03" the exponent
// "-03" starts at the seventh character, giving 7 and 3; a plain result reports 0 and 0.
struct Case {
  const char *Name;
  FormatShape Shape;
  double X;
  const char *PointText; // with '.' and ','
  const char *CommaText; // with ',' and '.'
  int ExponentStart;
  int ExponentLength;
};

// clang-format off
const Case cases[] = {
    // The documented examples.
    {"plain 2 decimals", {.Kind = Form::Plain, .Decimals = 2},
     1234.56, "1,234.56", "1.234,56", 0, 0},
    {"plain ShowPlus", {.Kind = Form::Plain, .Decimals = 2, .ShowPlus = true},
     1234.56, "+1,234.56", "+1.234,56", 0, 0},
    {"plain one decimal padded", {.Kind = Form::Plain, .Decimals = 1, .PadOneDecimal = true},
     1234.56, "1,234.60", "1.234,60", 0, 0},
    {"power", {.Kind = Form::Power},
     1234.56, "1.235*103", "1,235*103", 9, 1},
    {"power negative exponent", {.Kind = Form::Power},
     0.001234, "1.234*10-3", "1,234*10-3", 9, 2},
    {"scientific", {.Kind = Form::Scientific},
     1234.56, "1.235E03", "1,235E03", 7, 2},
    {"scientific negative exponent", {.Kind = Form::Scientific},
     0.001234, "1.234E-03", "1,234E-03", 7, 3},
    {"scientific ExponentPlus", {.Kind = Form::Scientific, .ExponentPlus = true},
     1234.56, "1.235E+03", "1,235E+03", 7, 3},
    // Signs: a negative number never gets '+'; ExponentPlus never hides a '-' and skips a zero.
    {"plain ShowPlus negative", {.Kind = Form::Plain, .Decimals = 2, .ShowPlus = true},
     -1234.56, "-1,234.56", "-1.234,56", 0, 0},
    {"MantissaPlus", {.Kind = Form::Scientific, .MantissaPlus = true},
     1234.56, "+1.235E03", "+1,235E03", 8, 2},
    {"MantissaPlus negative", {.Kind = Form::Scientific, .MantissaPlus = true},
     -1234.56, "-1.235E03", "-1,235E03", 8, 2},
    {"ExponentPlus negative exponent", {.Kind = Form::Scientific, .ExponentPlus = true},
     0.001234, "1.234E-03", "1,234E-03", 7, 3},
    {"ExponentPlus zero exponent", {.Kind = Form::Scientific, .ExponentPlus = true},
     1.5, "1.500E00", "1,500E00", 7, 2},
    {"power ExponentPlus", {.Kind = Form::Power, .ExponentPlus = true},
     1234.56, "1.235*10+3", "1,235*10+3", 9, 2},
    // The power form drops leading zeros but keeps a zero exponent; the position comes from the
    // lengths even though "1.000" and "10" share digits.
    {"power zero exponent", {.Kind = Form::Power},
     1, "1.000*100", "1,000*100", 9, 1},
    {"power large exponent", {.Kind = Form::Power},
     1.5e-120, "1.500*10-120", "1,500*10-120", 9, 4},
    {"scientific large exponent", {.Kind = Form::Scientific},
     1.5e120, "1.500E120", "1,500E120", 7, 3},
    // Rounding: to the nearest, exact ties away from zero (0.125, 2.5, 1.0625 are exact).
    {"plain tie", {.Kind = Form::Plain, .Decimals = 2},
     0.125, "0.13", "0,13", 0, 0},
    {"plain negative tie", {.Kind = Form::Plain, .Decimals = 2},
     -0.125, "-0.13", "-0,13", 0, 0},
    {"plain tie no decimals", {.Kind = Form::Plain},
     2.5, "3", "3", 0, 0},
    {"plain rounds up into a new group", {.Kind = Form::Plain, .Decimals = 2},
     999.999, "1,000.00", "1.000,00", 0, 0},
    {"exponent tie", {.Kind = Form::Scientific},
     1.0625, "1.063E00", "1,063E00", 7, 2},
    {"exponent rounds into the next power", {.Kind = Form::Scientific},
     9.9996, "1.000E01", "1,000E01", 7, 2},
    // Decimals and padding.
    {"plain one decimal not padded", {.Kind = Form::Plain, .Decimals = 1},
     1234.56, "1,234.6", "1.234,6", 0, 0},
    {"padding only with one decimal", {.Kind = Form::Plain, .Decimals = 2, .PadOneDecimal = true},
     1234.5, "1,234.50", "1.234,50", 0, 0},
    {"negative decimals write none", {.Kind = Form::Plain, .Decimals = -3},
     1234.56, "1,235", "1.235", 0, 0},
    // Other patterns, as the recognizer builds them; positions count characters, not bytes.
    {"pattern with blanks", {.Kind = Form::Power, .Pattern = "%s x 10^%s"},
     1234.56, "1.235 x 10^3", "1,235 x 10^3", 12, 1},
    {"pattern with a multibyte sign", {.Kind = Form::Power, .Pattern = "%s\u00d710%s"},
     1234.56, "1.235\u00d7103", "1,235\u00d7103", 9, 1},
    {"pattern with text after the exponent", {.Kind = Form::Power, .Pattern = "%s*10^(%s)"},
     0.001234, "1.234*10^(-3)", "1,234*10^(-3)", 11, 2},
    {"pattern without places writes the letter form", {.Kind = Form::Scientific, .Pattern = "E"},
     1234.56, "1.235E03", "1,235E03", 7, 2},
};
// clang-format on

void CheckCase(const Case &c, bool commaStyle) {
  SCOPED_TRACE(std::string(c.Name) + (commaStyle ? " (decimal comma)" : " (decimal point)"));
  // The comma style swaps the two separators: ',' marks decimals and '.' groups thousands.
  SeparatorGuard separators(commaStyle ? ',' : '.', commaStyle ? '.' : ',');
  auto format = MakeFormat(c.Shape);
  // Both fields are set first to prove that FormatNumber writes them on every call, plain results
  // included.
  format->ExponentStart = 99; // left over from an earlier text
  format->ExponentLength = 99;
  // Worked examples from the table: 999.999 with two decimals rounds to 1000.00 and so gains a
  // thousands group. In scientific form, 9.9996 rounds its three-decimal mantissa to 10.000, which
  // moves it to 1.000E01.
  EXPECT_EQ(format->FormatNumber(c.X), commaStyle ? c.CommaText : c.PointText);
  EXPECT_EQ(format->ExponentStart, c.ExponentStart);
  EXPECT_EQ(format->ExponentLength, c.ExponentLength);
}

TEST(OutputFormats, WritesEachFormWithDecimalPoint) {
  for (const Case &c : cases)
    CheckCase(c, false);
}

TEST(OutputFormats, WritesEachFormWithDecimalComma) {
  for (const Case &c : cases)
    CheckCase(c, true);
}

// Zero comes out as an empty text whatever the sign and padding settings, and the positions drop
// to 0 as for any plain result.
TEST(OutputFormats, PlainZeroIsEmptyAndResetsTheExponentPosition) {
  TSimpleOutputFormat plain;
  plain.Decimals = 2;
  plain.ShowPlus = true;
  plain.PadOneDecimal = true;
  plain.ExponentStart = 7;
  plain.ExponentLength = 2;
  EXPECT_EQ(plain.FormatNumber(0), "");
  EXPECT_EQ(plain.ExponentStart, 0);
  EXPECT_EQ(plain.ExponentLength, 0);
}

// 0 is written as any other number would be; the engine never asks for it.
TEST(OutputFormats, ExponentFormsWriteZeroWithMantissaZero) {
  SeparatorGuard separators('.', ',');
  TExponentialOutputFormat power;
  power.Kind = 2;
  power.Pattern = "%s*10%s";
  power.MantissaPlus = true;
  power.ExponentPlus = true;
  // Neither plus setting marks a zero: the mantissa gets no '+' and the zero exponent gets no '+',
  // leaving the single digit at the ninth character.
  EXPECT_EQ(power.FormatNumber(0), "0.000*100");
  EXPECT_EQ(power.ExponentStart, 9);
  EXPECT_EQ(power.ExponentLength, 1);

  TExponentialOutputFormat scientific;
  scientific.Kind = 3;
  scientific.Pattern = "%sE%s";
  EXPECT_EQ(scientific.FormatNumber(0), "0.000E00");
  EXPECT_EQ(scientific.ExponentLength, 2);
}

// A number too large for the plain form comes out in exponent form; padding its exponent with
// a '0' would multiply it by ten, so it is left as written.
TEST(OutputFormats, PaddingNeverTouchesAnExponent) {
  SeparatorGuard separators('.', ',');
  TSimpleOutputFormat plain;
  plain.Decimals = 1;
  plain.PadOneDecimal = true;
  // Even here, the one written decimal is not padded to two, and the helper keeps the same rule
  // for a negative value.
  EXPECT_EQ(plain.FormatNumber(1.5e20), "1.5E20");
  EXPECT_EQ(FormatPlainNumber(-1.5e20, 1, true), "-1.5E20");
}

// Neither form turns a value that is not a finite number into something that looks like one.
TEST(OutputFormats, NonFiniteValuesAreWrittenAsWords) {
  SeparatorGuard separators('.', ',');
  const double infinity = std::numeric_limits<double>::infinity();
  TSimpleOutputFormat plain;
  plain.Decimals = 1;
  plain.PadOneDecimal = true;
  EXPECT_EQ(plain.FormatNumber(-infinity), "-INF");
  // Infinity and NaN come out as the words INF and NAN, with only a '-' for negative infinity, and
  // no decimal is padded.
  EXPECT_EQ(plain.FormatNumber(std::numeric_limits<double>::quiet_NaN()), "NAN");

  TExponentialOutputFormat scientific;
  scientific.Kind = 3;
  scientific.Pattern = "%sE%s";
  scientific.ExponentStart = 7;
  scientific.ExponentLength = 2;
  EXPECT_EQ(scientific.FormatNumber(infinity), "INF");
  // A non-finite result has no exponent, so both positions drop to 0 as after a plain number.
  EXPECT_EQ(scientific.ExponentStart, 0);
  EXPECT_EQ(scientific.ExponentLength, 0);
}

TEST(OutputFormats, PlainNumberHelperMatchesThePlainFormat) {
  SeparatorGuard separators('.', ',');
  EXPECT_EQ(FormatPlainNumber(0, 2, true), "");
  // The arguments are the value, the decimals and the padding flag: 126.94 with one decimal rounds
  // to 126.9, and padding adds a second digit to give 126.90.
  EXPECT_EQ(FormatPlainNumber(126.94, 1, true), "126.90");
  EXPECT_EQ(FormatPlainNumber(126.94, 1, false), "126.9");
  EXPECT_EQ(FormatPlainNumber(-1234567.891, 2, true), "-1,234,567.89");
}

} // namespace
