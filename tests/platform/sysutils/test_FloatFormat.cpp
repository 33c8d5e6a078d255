/*
 * Pins down the text forms of numbers: the grouped number form with fixed decimals, the exponent
 * form, the shortest general form, the format picker and integer text. The number form keeps at
 * most 15 significant digits, pads the rest with zeros and rounds exact ties away from zero. It
 * switches to exponent form once the integer part needs 16 digits. One test checks it against
 * ExactNumberForm, a reference built from the double's full decimal expansion, for each decimals
 * count from 0 to 18. Separators follow the process-wide settings, which SeparatorGuard changes.
 */
#include "sysutils/FloatFormat.h"

#include "../../support/SeparatorGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

TEST(FormatNumberForm, WritesThousandsDecimalsAndFifteenSignificantDigits) {
  struct Case {
    double value;
    int decimals;
    const char *expected;
  };
  // A value that rounds to zero loses its sign, as -0.001 and -0.0 show. 123456789012.345678 has
  // 12 integer digits, so only 3 of its 6 decimals are real digits and the rest are zeros.
  const Case cases[] = {
      {0, 2, "0.00"},
      {0, 0, "0"},
      {1234.56, 2, "1,234.56"},
      {1234.56, 0, "1,235"},
      {-1234567.891, 2, "-1,234,567.89"},
      {999, 2, "999.00"},
      {1000, 1, "1,000.0"},
      {100000, 0, "100,000"},
      {0.5, 0, "1"},
      {0.001234, 6, "0.001234"},
      {123456789012.345678, 6, "123,456,789,012.346000"},
      {123456789012345.6, 2, "123,456,789,012,346.00"},
      {999999999999999.0, 0, "999,999,999,999,999"},
      {-0.001, 2, "0.00"}, // no "-0.00"
      {-0.0, 2, "0.00"},
      {0.1, 18, "0.100000000000000000"},
      {0.000123456789012345678, 18, "0.000123456789012346"},
      {1.0 / 3, 20, "0.333333333333333000"}, // decimals beyond 18 are not offered
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals << " decimals");
    EXPECT_EQ(FormatNumberForm(c.value, c.decimals), c.expected);
  }
}

// A tie is judged on the double's exact value: 0.125 is exact, 1.005 is really 1.00499999...
TEST(FormatNumberForm, RoundsExactTiesAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char *expected;
  };
  // Ties go away from zero rather than to even: 2.5 gives 3 and 0.375 gives 0.38. The cases here
  // that round down are not ties at all.
  const Case cases[] = {
      {0.125, 2, "0.13"},
      {-0.125, 2, "-0.13"},
      {0.375, 2, "0.38"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {3.5, 0, "4"},
      {1.005, 2, "1.00"},
      {1.015, 2, "1.01"},
      {0.045, 2, "0.04"},
      {1234.5, 0, "1,235"},
      {0.0625, 3, "0.063"},
      {9.995, 2, "9.99"},
      {99.5, 0, "100"},
      {999.9999, 3, "1,000.000"},
      // at the 15th significant digit: 2^40 + 0.5 has 13 integer digits, two decimals kept
      {1099511627776.125, 6, "1,099,511,627,776.130000"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals << " decimals");
    EXPECT_EQ(FormatNumberForm(c.value, c.decimals), c.expected);
  }
}

// An independent reference for the number form: the double's exact decimal expansion, cut to
// at most 15 significant digits and the decimals asked for, rounded half away from zero on the
// exact digits, then padded with zeros. For values below 10^14, where no exponent form is due.
std::string ExactNumberForm(double value, int decimals) {
  static char exact[1200]; // every double has a finite expansion; below 10^14 it fits here
  // 1080 fixed decimals cover the full exact expansion of any double, so the rounding below sees
  // the true digits and never a text that was already rounded. The sign is dropped here and put
  // back at the end.
  const auto res = std::to_chars(exact, exact + sizeof exact, std::fabs(value), std::chars_format::fixed, 1080);
  std::string digits(exact, res.ptr);
  const std::size_t point = digits.find('.');
  // Once the point is removed, point is the count of integer digits, and digits[point + places] is
  // the first decimal that is not kept.
  digits.erase(point, 1); // digits[0, point) is the integer part
  // first is the leading nonzero digit. For zero, where none exists, it is clamped to the last
  // digit, so exponent stays finite and places becomes decimals.
  const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
  // exponent is the power of ten of the leading digit. For 0.125, digits is "0125000...", point is
  // 1 and first is 1, which gives -1.
  const int exponent = static_cast<int>(point) - 1 - static_cast<int>(first);
  // The kept digits run from 10^exponent down to 10^-places, which is exponent + places + 1
  // digits, so 14 - exponent caps them at 15 significant digits. For 1099511627776.125 with 6
  // decimals, exponent is 12 and places is 2.
  const int places = std::max(0, std::min(decimals, 14 - exponent));
  std::string kept = digits.substr(0, point + static_cast<std::size_t>(places));
  // Only the next digit is looked at. Since the digits are exact, a '5' or more there means at
  // least half a unit, so ties go up too. For 0.125 with 2 places, kept is "012", the next digit
  // is '5', and kept becomes "013".
  if (digits[point + static_cast<std::size_t>(places)] >= '5') { // half or more: away from zero
    // The carry runs from the right, turning nines into zeros. If every kept digit was a nine, a
    // new leading 1 is added: 999.9999 with 3 places turns "999999" into "1000000".
    int i = static_cast<int>(kept.size()) - 1;
    for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i)
      kept[static_cast<std::size_t>(i)] = '0';
    if (i < 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[static_cast<std::size_t>(i)];
  }
  // whole is the integer digit count after a possible carry, so it can be one more than point.
  const std::size_t whole = kept.size() - static_cast<std::size_t>(places);
  std::string integer = kept.substr(0, whole);
  // Leading zeros go, but one digit always stays, so 0.125 keeps the integer "0".
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
  std::string text;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    // A separator goes before each digit that leaves a multiple of three digits after it, giving
    // 1,099,511,627,776.
    if (i > 0 && (integer.size() - i) % 3 == 0)
      text += ',';
    text += integer[i];
  }
  if (decimals > 0)
    text += '.' + kept.substr(whole) + std::string(static_cast<std::size_t>(decimals - places), '0');
  // The sign is judged on the rounded digits, so -0.001 with 2 decimals prints 0.00 without a
  // minus.
  const bool zero = kept.find_first_not_of('0') == std::string::npos;
  return value < 0 && !zero ? "-" + text : text;
}

TEST(FormatNumberForm, MatchesTheExactDigitsForEveryDecimalsCount) {
  // The fixed values cover ties, repeating fractions, a value just below 1 and the 14-digit edge.
  // The random ones add 300 values from 1e-20 up to below 1e14, the range the reference covers.
  std::vector<double> values = {0.123456789012345, 0.5,       1.0 / 3,     2.0 / 3, 0.9999999999999999,
                                0.0123456789012345, 0.045,    0.125,       1e-10,   -0.123456789012345,
                                1.5,                123.456,  12345678.9012345, 99999999999999.0,
                                1099511627776.125,  0.000123456789012345678, 7.0 / 9000};
  // A fixed seed gives the same random values on every run, so a failure can be reproduced.
  std::mt19937_64 random(16);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> power(-20, 13);
  for (int i = 0; i < 300; ++i)
    values.push_back(mantissa(random) * std::pow(10.0, power(random)));
  for (const double value : values)
    for (int decimals = 0; decimals <= 18; ++decimals) {
      // 17 digits in the trace are enough to identify the double exactly.
      SCOPED_TRACE(testing::Message() << std::setprecision(17) << value << " with " << decimals << " decimals");
      EXPECT_EQ(FormatNumberForm(value, decimals), ExactNumberForm(value, decimals));
    }
}

// 16 integer digits, even when reached only by rounding, switch to exponent form. That form has at
// most 15 significant digits, drops trailing zeros and writes no exponent sign for a positive
// power.
TEST(FormatNumberForm, UsesExponentFormBeyondFifteenIntegerDigits) {
  EXPECT_EQ(FormatNumberForm(1e15, 2), "1E15");
  EXPECT_EQ(FormatNumberForm(-1.5e20, 2), "-1.5E20");
  EXPECT_EQ(FormatNumberForm(123456789012345678.0, 0), "1.23456789012346E17");
  // rounding to 15 digits carries into a 16th integer digit
  EXPECT_EQ(FormatNumberForm(999999999999999.9, 2), "1E15");
}

TEST(FormatNumberForm, FollowsTheProcessWideSeparators) {
  // ',' becomes the decimal separator and '.' the thousands separator, as the expected texts show.
  // Each function called here reads them.
  SeparatorGuard guard(',', '.');
  EXPECT_EQ(FormatNumberForm(1234567.891, 2), "1.234.567,89");
  EXPECT_EQ(FormatNumberForm(0.5, 3), "0,500");
  EXPECT_EQ(FormatExponentForm(1234.56), "1,235E+03");
  EXPECT_EQ(FloatToStr(1.5), "1,5");
  EXPECT_EQ(FloatToStr(1.5e20), "1,5E20");
}

// Infinities and NaN give INF, -INF and NAN in each of the three forms tried, rather than digits.
TEST(FormatNumberForm, WritesNonFiniteValuesAsWords) {
  EXPECT_EQ(FormatNumberForm(std::numeric_limits<double>::infinity(), 2), "INF");
  EXPECT_EQ(FormatNumberForm(-std::numeric_limits<double>::infinity(), 2), "-INF");
  EXPECT_EQ(FormatNumberForm(std::nan(""), 2), "NAN");
  EXPECT_EQ(FloatToStr(std::nan("")), "NAN");
  EXPECT_EQ(FormatExponentForm(-std::numeric_limits<double>::infinity()), "-INF");
}

// precision counts significant digits and expDigits is the least number of exponent digits, padded
// with zeros. 1e-300 still gets all three of its digits, and the point is left out when precision
// is 1.
TEST(FormatExponentForm, WritesSignificantDigitsAndSignedExponent) {
  struct Case {
    double value;
    int precision;
    int expDigits;
    const char *expected;
  };
  const Case cases[] = {
      {1234.56, 4, 2, "1.235E+03"},       {-0.001234, 4, 2, "-1.234E-03"}, {1, 4, 2, "1.000E+00"},
      {9.9996, 4, 2, "1.000E+01"},                                 // rounding carries into the exponent
      {1.2345, 4, 2, "1.234E+00"},                                 // 1.2345 is really 1.23449999...
      {1.125, 3, 2, "1.13E+00"},                                   // exact tie, away from zero
      {-1.125, 3, 2, "-1.13E+00"},        {1250, 2, 2, "1.3E+03"}, // tie at the tens
      {6.02214076e23, 4, 2, "6.022E+23"}, {1e-300, 4, 2, "1.000E-300"},    {1234.56, 1, 0, "1E+3"},
      {1234.56, 6, 4, "1.23456E+0003"},   {0, 4, 2, "0.000E+00"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " precision " << c.precision);
    EXPECT_EQ(FormatExponentForm(c.value, c.precision, c.expDigits), c.expected);
  }
}

// FloatToStr keeps up to 15 significant digits and drops trailing zeros and a bare point. 0.1 +
// 0.2 prints 0.3 because the digit that differs is past the 15th. 0.00001 stays fixed while 1e-7
// goes to exponent form.
TEST(FloatToStr, WritesShortestOfFifteenSignificantDigits) {
  struct Case {
    double value;
    const char *expected;
  };
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1234567.25, "1234567.25"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {100, "100"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.5e20, "1.5E20"},
      {0.00001, "0.00001"},
      {1e-7, "1E-7"},
      {-1.25e-10, "-1.25E-10"},
      {0.125, "0.125"},
      {1.0000000000000005, "1"}, // 15 significant digits only
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.value);
    EXPECT_EQ(FloatToStr(c.value), c.expected);
  }
}

// ffFixed rounds to the precision in significant digits before padding to the decimals, so
// 1234.5678 at precision 6 becomes 1234.57 and then 1234.5700. A value whose integer part has more
// digits than the precision, such as 1e7 at 6, falls back to the general exponent form.
TEST(FloatToStrF, PicksTheFormat) {
  EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffFixed, 15, 2), "1234.57");
  EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffNumber, 15, 2), "1,234.57");
  EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffExponent, 4, 2), "1.235E+03");
  EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffGeneral, 15, 0), "1234.5678");
  EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffGeneral, 3, 0), "1.23E3");
  EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffFixed, 6, 4), "1234.5700");
  EXPECT_EQ(FloatToStrF(1e7, TFloatFormat::ffFixed, 6, 2), "1E7");
}

TEST(IntToStr, WritesTheFullRange) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(1234567), "1234567");
  // The minimum int64 is the one value whose magnitude does not fit in int64, so it is the edge
  // case for the sign handling.
  EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}
