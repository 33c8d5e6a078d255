// The recognizer core: how the parser offers characters to its formats, steps over skip
// characters, chooses among finished formats and moves on, forward and backward; and the text
// elements.
#include <gtest/gtest.h>

#include "recognizer/AmtParserElementsU.h"
#include "recognizer/AmtParserU.h"
#include "AmtScanHelpers.h"

namespace {

using enum TAmtMatchState;

// A format made of fixed texts (a leading '~' makes one case-sensitive), spaces (" ") and
// optional characters ("[set]").
class TTestFormat : public TAmtFormat {
public:
  TTestFormat(TAmtParser *parser, std::string_view name, std::initializer_list<std::u32string> parts)
      : TAmtFormat(parser) {
    FClassName = name;
    for (const std::u32string &part : parts)
      Elements.push_back(MakeElement(parser, part));
  }

private:
  static std::unique_ptr<TAmtFormatElement> MakeElement(TAmtParser *parser, std::u32string part) {
    if (part == U" ")
      return std::make_unique<TAmtOptinalSpaces>(parser);
    std::unique_ptr<TAmtFETextBased> element;
    if (part.front() == U'[') {
      element = std::make_unique<TAmtOptinalCharacters>(parser);
      part = part.substr(1, part.size() - 2);
    } else {
      element = std::make_unique<TAmtFixedText>(parser);
    }
    if (part.front() == U'~') {
      element->CaseSensitive = true;
      part.erase(0, 1);
    }
    element->SetText(part);
    return element;
  }
};

struct CoreCase {
  std::string Text;
  std::uint8_t Direction;
  std::vector<TAmtMatch> Matches;
};

void CheckCore(TAmtParser &parser, const CoreCase &c) {
  SCOPED_TRACE("text: \"" + c.Text + "\" direction " + std::to_string(c.Direction));
  EXPECT_EQ(CollectMatches(parser, c.Text, c.Direction), c.Matches);
}

TEST(AmtParser, CreatedEmpty) {
  TAmtParser parser;
  EXPECT_FALSE(parser.Found);
  EXPECT_EQ(parser.MatchPosition, -1);
  EXPECT_EQ(parser.MatchFormat, nullptr);
  EXPECT_EQ(parser.SkipChars, (std::u32string{char32_t(10), char32_t(7)}));
  EXPECT_TRUE(parser.SkipEnabled);
  EXPECT_EQ(parser.Direction, AmtForward);
  parser.SetText(U"anything", AmtForward);
  parser.FindNext(); // no formats: nothing is found and the scan ends
  EXPECT_FALSE(parser.Found);
  EXPECT_EQ(parser.MatchPosition, -1);
}

TEST(AmtParser, LongestMatchWinsAndTiesGoToTheEarlierFormat) {
  TAmtParser parser;
  parser.Formats.push_back(
      std::make_unique<TTestFormat>(&parser, "AB", std::initializer_list<std::u32string>{U"ab"}));
  parser.Formats.push_back(
      std::make_unique<TTestFormat>(&parser, "ABtoo", std::initializer_list<std::u32string>{U"~ab"}));
  parser.Formats.push_back(
      std::make_unique<TTestFormat>(&parser, "ABCD", std::initializer_list<std::u32string>{U"ab", U"cd"}));
  parser.Formats.push_back(
      std::make_unique<TTestFormat>(&parser, "CX", std::initializer_list<std::u32string>{U"cx"}));
  const CoreCase cases[] = {
      {"ab", AmtForward, {{"ab", 1, "AB"}}},
      {"xxABcd", AmtForward, {{"ABcd", 3, "ABCD"}}},
      // ABCD is still taking when AB has finished; when it fails, AB's match is reported and the
      // next scan resumes right after it.
      {"abcx", AmtForward, {{"ab", 1, "AB"}, {"cx", 3, "CX"}}},
      {"abcdab", AmtBackward, {{"ab", 5, "AB"}, {"abcd", 1, "ABCD"}}},
      {"", AmtForward, {}},
      {"", AmtBackward, {}},
  };
  for (const CoreCase &c : cases)
    CheckCore(parser, c);
}

TEST(AmtParser, TextElementRules) {
  TAmtParser parser;
  parser.Formats.push_back(std::make_unique<TTestFormat>(
      &parser, "E", std::initializer_list<std::u32string>{U"[+-]", U"e", U" ", U"~é"}));
  const CoreCase cases[] = {
      {"e é", AmtForward, {{"e é", 1, "E"}}},
      {"E   é", AmtForward, {{"E   é", 1, "E"}}},
      {"-Eé", AmtForward, {{"-Eé", 1, "E"}}},
      {"+-eé", AmtForward, {{"-eé", 2, "E"}}}, // one optional character at most
      {"e\té", AmtForward, {}},                // a tab is not a space
      {"eÉ", AmtForward, {}},                  // only a to z change case
      {"x e é-eé", AmtBackward, {{"-eé", 6, "E"}, {"e é", 3, "E"}}},
  };
  for (const CoreCase &c : cases)
    CheckCore(parser, c);
}

TEST(AmtParser, SkipCharactersAreSteppedOver) {
  TAmtParser parser;
  parser.Formats.push_back(
      std::make_unique<TTestFormat>(&parser, "AB", std::initializer_list<std::u32string>{U"ab"}));
  const CoreCase cases[] = {
      {"a\ab", AmtForward, {{"ab", 1, "AB"}}},
      {"a\nb ab", AmtForward, {{"ab", 1, "AB"}, {"ab", 5, "AB"}}},
      // A skip character at the start of an attempt stays inside the reported position.
      {"\aab", AmtForward, {{"ab", 1, "AB"}}},
      // The last character of the text is offered even when it is a skip character.
      {"a\a", AmtForward, {}},
      // Backward the position is the end of the match less its length, so a number that ends
      // at the end of the text is recognised as such even with skip characters inside it.
      {"a\a\ab", AmtBackward, {{"ab", 3, "AB"}}},
  };
  for (const CoreCase &c : cases)
    CheckCore(parser, c);

  parser.SkipEnabled = false;
  CheckCore(parser, {"a\ab", AmtForward, {}});
}

TEST(AmtParser, ElementsCollectTheirCharactersInTextOrder) {
  TAmtParser parser;
  parser.SetText(U"", AmtBackward);
  TAmtFixedText fixed(&parser);
  fixed.SetText(U"abc");
  fixed.Reset();
  EXPECT_EQ(fixed.GetScanText(), U"CBA");
  std::vector<TAmtMatchState> states;
  for (char32_t ch : std::u32string(U"cBa!")) {
    fixed.Feed(ch);
    states.push_back(fixed.State);
  }
  EXPECT_EQ(states, (std::vector<TAmtMatchState>{msTaking, msTaking, msTaking, msDone}));
  EXPECT_EQ(fixed.Data(), U"aBc");
  EXPECT_EQ(fixed.NextIndex, 4);
}

TEST(AmtParser, OptionalElementsNeverFail) {
  TAmtParser parser;
  parser.SetText(U"", AmtForward);
  TAmtOptinalCharacters optional(&parser);
  optional.SetText(U"xy");
  optional.Reset();
  optional.Feed(U'Y');
  EXPECT_EQ(optional.State, msTaking);
  optional.Feed(U'x');
  EXPECT_EQ(optional.State, msDone);
  EXPECT_EQ(optional.Data(), U"Y");
  optional.Reset();
  optional.Feed(U'z');
  EXPECT_EQ(optional.State, msDone);
  EXPECT_EQ(optional.Data(), U"");

  TAmtOptinalSpaces spaces(&parser);
  spaces.Reset();
  spaces.Feed(U'\t');
  EXPECT_EQ(spaces.State, msDone);
}

} // namespace
