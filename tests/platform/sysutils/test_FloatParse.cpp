/*
 * Checks text-to-number parsing. TryStrToFloat, TryStrToInt and TryStrToInt64 report success and
 * leave the output untouched on failure, while StrToFloat, StrToInt and StrToInt64 raise
 * EConvertError quoting the text. The float grammar allows surrounding whitespace, a sign, digits
 * on either side of the process-wide decimal separator and an exponent. It does not allow
 * thousands separators, words or hex. Results are correctly rounded, underflow gives the rounded
 * value, and overflow fails.
 */
#include "sysutils/FloatParse.h"

#include "../../support/SeparatorGuard.h"
#include "sysutils/Exceptions.h"

#include <gtest/gtest.h>

#include "../../support/Raises.h"

#include <cmath>
#include <limits>

namespace {
struct FloatCase {
  const char *text;
  bool ok;
  double value;
};

void CheckFloatCases(const FloatCase *begin, const FloatCase *end) {
  for (const FloatCase *c = begin; c != end; ++c) {
    SCOPED_TRACE(testing::Message() << "text '" << c->text << "'");
    // The sentinel shows whether a failed parse wrote to the output.
    double value = -12345;
    // ASSERT ends this helper at the first wrong verdict, so no value check runs after it.
    ASSERT_EQ(TryStrToFloat(c->text, value), c->ok);
    if (c->ok)
      EXPECT_EQ(value, c->value); // exact: correctly rounded
    else
      EXPECT_EQ(value, -12345); // untouched on failure
  }
}
} // namespace

TEST(TryStrToFloat, AcceptsTheGrammarWithThePoint) {
  // "1.00499999999999989" must give the same double as the literal 1.005, and the 30-digit integer
  // must round to the nearest double rather than be cut. "1." and ".5" are accepted, but a lone
  // "." is not.
  const FloatCase cases[] = {
      {"0", true, 0},
      {"1.5", true, 1.5},
      {"-1.5", true, -1.5},
      {"+2", true, 2},
      {"  \t12.25 \r\n", true, 12.25},
      {"1.", true, 1},
      {".5", true, 0.5},
      {"1e3", true, 1000},
      {"1.5E-2", true, 0.015},
      {"-2e+2", true, -200},
      {"0.1", true, 0.1},
      {"1.00499999999999989", true, 1.005},
      {"123456789012345678901234567890", true, 1.2345678901234568e29},
      {"2.2250738585072011e-308", true, 2.2250738585072011e-308},
      {"1e-400", true, 0}, // too small to hold: its rounded value
      {"1.7976931348623157e308", true, std::numeric_limits<double>::max()},
      {"", false, 0},
      {"   ", false, 0},
      {".", false, 0},
      {"-", false, 0},
      {"e5", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"1,5", false, 0},
      {"1,000.5", false, 0},
      {"1.2.3", false, 0},
      {"1 000", false, 0},
      {"--1", false, 0},
      {"+-1", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"0x1A", false, 0},
      {"12abc", false, 0},
      {"1e400", false, 0}, // too large to hold
      {"-1e400", false, 0},
  };
  CheckFloatCases(std::begin(cases), std::end(cases));
}

TEST(TryStrToFloat, UsesTheProcessWideDecimalSeparator) {
  // With ',' as the decimal separator, a '.' is refused in any role, so "1.000,5" fails as well.
  SeparatorGuard guard(',', '.');
  const FloatCase cases[] = {
      {"1,5", true, 1.5}, {"-0,25e1", true, -2.5}, {",5", true, 0.5},
      {"1.5", false, 0},  {"1.000,5", false, 0},
  };
  CheckFloatCases(std::begin(cases), std::end(cases));
}

TEST(TryStrToFloat, ReadsLongTexts) {
  const std::string zeros(500, '0');
  double value = 0;
  ASSERT_TRUE(TryStrToFloat(zeros + "1.25", value));
  EXPECT_EQ(value, 1.25);
  // 500 zeros before the 1 make 1e-501, and the exponent brings it back to exactly 1.
  ASSERT_TRUE(TryStrToFloat("0." + zeros + "1e501", value));
  EXPECT_EQ(value, 1);
}

TEST(StrToFloat, RaisesWithTheText) {
  EXPECT_EQ(StrToFloat(" 3.75 "), 3.75);
  EXPECT_TRUE(
      Raises<EConvertError>([&] { StrToFloat("12,5x"); }, "'12,5x' is not a valid floating point value"));
}

TEST(TryStrToInt, ChecksGrammarAndRange) {
  struct Case {
    const char *text;
    bool ok;
    int value;
  };
  // -2147483648 is written as an expression because 2147483648 alone does not fit an int. Leading
  // zeros are allowed, while fractions, exponents, inner blanks and hex prefixes are not.
  const Case cases[] = {
      {"0", true, 0},
      {" 42 ", true, 42},
      {"-17", true, -17},
      {"+8", true, 8},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"1.0", false, 0},
      {"1e3", false, 0},
      {"1 2", false, 0},
      {"$FF", false, 0},
      {"0x10", false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "text '" << c.text << "'");
    int value = -1;
    ASSERT_EQ(TryStrToInt(c.text, value), c.ok);
    // On failure, the -1 set before the call must survive.
    EXPECT_EQ(value, c.ok ? c.value : -1);
  }
}

TEST(TryStrToInt64, ChecksTheSixtyFourBitRange) {
  std::int64_t value = 0;
  EXPECT_TRUE(TryStrToInt64("9223372036854775807", value));
  EXPECT_EQ(value, std::numeric_limits<std::int64_t>::max());
  EXPECT_TRUE(TryStrToInt64("-9223372036854775808", value));
  EXPECT_EQ(value, std::numeric_limits<std::int64_t>::min());
  EXPECT_FALSE(TryStrToInt64("9223372036854775808", value));
  EXPECT_FALSE(TryStrToInt64("-9223372036854775809", value));
  // StrToInt64 trims blanks, like the other raising forms.
  EXPECT_EQ(StrToInt64("  -5000000000 "), -5000000000LL);
}

TEST(StrToInt, RaisesWithTheText) {
  EXPECT_EQ(StrToInt("12"), 12);
  EXPECT_TRUE(Raises<EConvertError>([&] { StrToInt("12a"); }, "'12a' is not a valid integer value"));
  EXPECT_THROW(StrToInt64("x"), EConvertError);
}
