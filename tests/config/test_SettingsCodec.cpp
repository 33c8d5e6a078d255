// The option digits of Enums and the bracket pair, as the configuration window reads and stores
// them.
#include "config/SettingsCodec.h"

#include <gtest/gtest.h>

namespace {

using config::BracketsText;
using config::DecodeEnums;
using config::EncodeEnums;
using config::SplitBrackets;
using config::TEnumsOptions;

TEST(SettingsCodec, DecodeEnumsReadsThreeDigitsPaddedWithZeros) {
  struct Case {
    const char *Text;
    TEnumsOptions Expected;
  };
  const Case cases[] = {
      {"113", {0, true, 2}},
      {"213", {1, true, 2}},
      {"201", {1, false, 0}},
      {"102", {0, false, 1}},
      {"", {-1, false, 2}},    // a new mode: no style, padding off, "Before/After"
      {"0", {-1, false, 2}},
      {"2", {1, false, 2}},    // short: the missing digits read as zeros
      {"21", {1, true, 2}},
      {"100", {0, false, 2}},  // search digit 0: "Before/After"
      {"119", {0, true, 2}},   // no fourth search mode
      {"319", {-1, true, 2}},  // no third number style
      {"1134", {0, true, 2}},  // only three digits count
      {"-12", {-1, true, 1}},  // a sign is no digit; the pad digit is anything but '0'
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(c.Expected, DecodeEnums(c.Text));
  }
}

TEST(SettingsCodec, EncodeEnumsWritesTheDigitsAsAnInteger) {
  struct Case {
    TEnumsOptions Options;
    int Expected;
  };
  const Case cases[] = {
      {{0, true, 2}, 113},
      {{1, false, 0}, 201},
      {{1, true, 1}, 212},
      {{0, false, -1}, 100}, // a typed search mode matching no item
      {{-1, false, 2}, 103}, // no number style: "9,999.99", never a leading 0 that would vanish
      {{-1, true, -1}, 110},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.Options.SeparatorIndex << "/" << c.Options.PadOneDecimal
                                    << "/" << c.Options.SearchModeIndex);
    EXPECT_EQ(c.Expected, EncodeEnums(c.Options));
  }
}

TEST(SettingsCodec, EveryChoiceOfTheControlsReadsBackAsStored) {
  for (int separator = 0; separator < 2; ++separator)
    for (bool pad : {false, true})
      for (int mode = 0; mode < 3; ++mode) {
        const TEnumsOptions options{separator, pad, mode};
        SCOPED_TRACE(EncodeEnums(options));
        EXPECT_EQ(options, DecodeEnums(std::to_string(EncodeEnums(options))));
      }
}

TEST(SettingsCodec, BracketsAreTheFirstCharacterOfEachField) {
  struct Case {
    const char *LText, *RText, *Expected;
  };
  const Case cases[] = {
      {"(", ")", "()"}, {"[x", "]y", "[]"}, {"", ")", ")"}, {"(", "", "("},
      {"", "", ""},     {" ", " ", "  "},   {"«", "»", "«»"}, // whole characters, not bytes
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.LText) + "|" + c.RText);
    EXPECT_EQ(c.Expected, BracketsText(c.LText, c.RText));
  }
}

TEST(SettingsCodec, SplitBracketsStoresTheFirstTwoCharacters) {
  struct Case {
    const char *Text, *LText, *RText;
  };
  const Case cases[] = {
      {"()", "(", ")"}, {"  ", " ", " "}, {"[", "[", ""}, {"", "", ""},
      {"[]x", "[", "]"}, {"«»", "«", "»"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text);
    const auto brackets = SplitBrackets(c.Text);
    EXPECT_EQ(c.LText, brackets.LText);
    EXPECT_EQ(c.RText, brackets.RText);
  }
}

} // namespace
