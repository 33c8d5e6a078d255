/*
 * Checks the plain text helpers: trimming, case change and comparison that affect ASCII letters
 * only, and hex digit values.
 */
#include "sysutils/TextUtils.h"

#include <gtest/gtest.h>

TEST(Trim, RemovesBlanksAndControlCharacters) {
  struct Case {
    std::string text, trim, left, right;
  };
  // Control bytes such as NUL and 0x1f trim like spaces. The explicit lengths keep the NUL inside
  // the strings.
  const Case cases[] = {
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"abc", "abc", "abc", "abc"},
      {" \t a b \r\n", "a b", "a b \r\n", " \t a b"},
      {std::string("\0x\x1f", 3), "x", std::string("x\x1f"), std::string("\0x", 2)},
      {"\xC2\xA0x", "\xC2\xA0x", "\xC2\xA0x", "\xC2\xA0x"}, // no-break space is not a blank
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "text '" << c.text << "'");
    EXPECT_EQ(Trim(c.text), c.trim);
    EXPECT_EQ(TrimLeft(c.text), c.left);
    EXPECT_EQ(TrimRight(c.text), c.right);
  }
}

TEST(UpperLowerCase, ChangeAsciiLettersOnly) {
  EXPECT_EQ(UpperCase("Euro, Pound 12 é"), "EURO, POUND 12 é");
  EXPECT_EQ(LowerCase("EURO, POUND 12 É"), "euro, pound 12 É");
  // The ASCII neighbours of a–z and A–Z stay unchanged, which checks that the range bounds are
  // exact.
  EXPECT_EQ(UpperCase("[`az{]"), "[`AZ{]");
  EXPECT_EQ(LowerCase("@AZ["), "@az[");
}

TEST(CompareText, IgnoresAsciiCase) {
  struct Case {
    const char *a, *b;
    int sign;
  };
  // '_' lies between 'Z' and 'a' in ASCII, which is why an upper-case comparison puts it after the
  // letters. é and É are not folded, so they differ.
  const Case cases[] = {
      {"Euro", "EURO", 0}, {"", "", 0},
      {"a", "B", -1},      {"B", "a", 1},
      {"abc", "abcd", -1}, {"abcd", "ABC", 1},
      {"_", "a", 1}, // compared in upper case: '_' follows the letters
      {"é", "É", 1},       {"Irish Pound", "irish pound", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    const int result = CompareText(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
    EXPECT_EQ(SameText(c.a, c.b), c.sign == 0);
  }
}

TEST(TextUtils, HexDigitValueOfEitherCaseAndNothingElse) {
  struct Case {
    char C;
    int Value;
  };
  // The neighbours of each digit and letter range give -1.
  const Case cases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'F', 15}, {'f', 15}, {'A', 10},
                        {'g', -1}, {'G', -1}, {' ', -1}, {'/', -1}, {':', -1}, {'@', -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(1, c.C));
    EXPECT_EQ(HexDigitValue(c.C), c.Value);
  }
}
