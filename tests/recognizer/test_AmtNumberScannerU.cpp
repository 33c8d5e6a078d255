// The number parser's shortcut: when it takes a scan and when it leaves it to the formats, that
// a match it found reads like one the formats found, and that hostile texts (long runs of
// separators and digits, long runs of skip characters) are read in time in proportion to their
// length, with the matches the formats find, in both directions.
#include <gtest/gtest.h>

#include <utility>

#include "../support/Raises.h"

#include "recognizer/AmtNumberScannerU.h"
#include "recognizer/AmtParserNumbersU.h"
#include "AmtScanHelpers.h"

namespace {

// A number parser whose shortcut the test can ask how much it read.
class TCountingParser : public TAmtNumberParser {
public:
  TCountingParser() {
    std::vector<TAmtFormat *> formats;
    for (const auto &format : Formats)
      formats.push_back(format.get());
    auto scanner = std::make_unique<TAmtNumberScanner>(std::move(formats));
    Scanner = scanner.get();
    SetShortcut(std::move(scanner));
  }
  TAmtNumberScanner *Scanner;
};

std::string Repeat(const std::string &piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i)
    text += piece;
  return text;
}

TEST(AmtNumberScanner, HostileRunsAreReadInProportionToTheirLength) {
  struct Case {
    std::string Piece;   // repeated to about 1 MB
    std::string Ending;  // after the run
    int MatchesPerPiece; // -1: as the formats find them, checked on the start of the text only
  };
  const Case cases[] = {
      {"1,", "1", 1},    // every 1 a number; the grouped formats read the whole run each time
      {"12,", "x", 1},   // groups of two: never a grouped number
      {",", "1", 0},     // separators only, then one number
      {"1,\a", "1", -1}, // skip characters inside the run move each resume far on
      {"1\a,", "", -1},  // the same, the skip characters first
      {"\a", "x", 0},    // skip characters only: each attempt would step over all of them
      {"1 ", "*", 1},    // spaces before a multiplication sign that never comes
      {"1.5e", "", 1},   // exponents that never come
  };
  for (const Case &c : cases) {
    for (const std::uint8_t direction : {AmtForward, AmtBackward}) {
      SCOPED_TRACE(c.Piece + (direction == AmtForward ? " forward" : " backward"));
      const std::size_t times = 1000000 / c.Piece.size();
      const std::string text = Repeat(c.Piece, times) + c.Ending;
      TCountingParser parser;
      const std::vector<TAmtMatch> matches = CollectMatches(parser, text, direction);
      if (c.MatchesPerPiece >= 0) {
        EXPECT_EQ(matches.size(),
                  static_cast<std::size_t>(c.MatchesPerPiece) * times + (c.Ending == "1" ? 1 : 0));
      }
      EXPECT_LT(parser.Scanner->CharsRead(), static_cast<std::int64_t>(8 * text.size()));

      // The same start of the text, short enough for the formats fed element by element.
      const std::string start = Repeat(c.Piece, 300) + c.Ending;
      TAmtNumberParser plain;
      plain.FastScan = false;
      EXPECT_EQ(CollectMatches(parser, start, direction), CollectMatches(plain, start, direction));
    }
  }
}

TEST(AmtNumberScanner, TakesTheScansItCanDecideAndLeavesTheOthersToTheFormats) {
  TCountingParser parser;
  const std::string text = "Total: 1,234.50 and 2.5e3 or 7";
  struct Case {
    const char *What;
    std::function<void(TAmtNumberParser &)> Setup;
    std::uint8_t Direction;
    bool Taken;
  };
  const Case cases[] = {
      {"forward, no handler", [](TAmtNumberParser &) {}, AmtForward, true},
      {"backward", [](TAmtNumberParser &) {}, AmtBackward, true},
      {"a superscript handler",
       [](TAmtNumberParser &p) { p.OnSuperscriptCheck = [](char32_t, int, bool &) {}; }, AmtForward, true},
      {"a separator the notations use", [](TAmtNumberParser &p) { p.SetThousandSeparator(U'x'); }, AmtForward,
       false},
      {"a separator beyond ASCII", [](TAmtNumberParser &p) { p.SetDecimalSeparator(U'·'); }, AmtForward,
       false},
      {"a skip character the notations use", [](TAmtNumberParser &p) { p.SkipChars = U"\n5"; }, AmtForward,
       false},
      {"a format list changed", [](TAmtNumberParser &p) { p.Formats.pop_back(); }, AmtForward, false},
      // As long as before, with the same formats in another order: only a check of every place tells.
      {"two formats swapped", [](TAmtNumberParser &p) { std::swap(p.Formats[3], p.Formats[4]); }, AmtForward,
       false},
      {"the first and last formats swapped, backward",
       [](TAmtNumberParser &p) { std::swap(p.Formats.front(), p.Formats.back()); }, AmtBackward, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    TCountingParser counting;
    TAmtNumberParser plain;
    plain.FastScan = false;
    c.Setup(counting);
    c.Setup(plain);
    EXPECT_EQ(CollectMatches(counting, text, c.Direction), CollectMatches(plain, text, c.Direction));
    EXPECT_EQ(counting.Scanner->CharsRead() > 0, c.Taken);
  }
}

TEST(AmtNumberScanner, AMatchReadsLikeTheFormats) {
  // Values, output formats and element texts come from the elements, filled when first asked for.
  TAmtNumberParser parser;
  parser.SetText(std::string_view("x +1,234.5 y 2.5 X 10-3 z\a"), AmtForward);
  parser.FindNext();
  ASSERT_TRUE(parser.Found);
  EXPECT_EQ(CurrentMatch(parser), (TAmtMatch{"+1,234.5", 3, "TAmtFmtFFloat"}));
  const auto &format = static_cast<const TAmtNumberFormat &>(*parser.MatchFormat);
  EXPECT_EQ(format.Value(), 1234.5);
  EXPECT_EQ(format.GetMatchedText(), U"+1,234.5");
  EXPECT_EQ(format.Elements[1]->Data(), U"1,234");
  std::vector<int> asked; // the host is asked for the exponent's digits, at their positions
  parser.OnSuperscriptCheck = [&](char32_t, int position, bool &) { asked.push_back(position); };
  parser.FindNext();
  ASSERT_TRUE(parser.Found);
  EXPECT_EQ(CurrentMatch(parser), (TAmtMatch{"2.5 X 10-3", 14, "TAmtFmtExponential5"}));
  EXPECT_EQ(static_cast<const TAmtNumberFormat &>(*parser.MatchFormat).Value(), 0.0025);
  EXPECT_EQ(asked, (std::vector<int>{23}));
  parser.FindNext();
  EXPECT_FALSE(parser.Found);
}

TEST(AmtNumberScanner, ASignOrSeparatorAtEveryPlaceOfABulkBlockIsSeen) {
  // Prose is passed over sixteen or thirty-two characters at a time (the latter on a long stretch);
  // a sign or separator in the last place of such a block has its follower in the next one.
  struct Case {
    const char *Number; // after a run of letters of every length
    const char *Match;
  };
  const Case cases[] = {{"-5", "-5"},   {".5", ".5"}, {",500", "500"}, {"+,5", "5"},
                        {"-\a5", "-5"}, {"- 5", "5"}, {"-a", ""}};
  for (const Case &c : cases) {
    for (std::size_t letters = 0; letters < 200; ++letters) {
      const std::string text = std::string(letters, 'a') + c.Number + " and more words after it";
      SCOPED_TRACE("text: \"" + text + "\"");
      TAmtNumberParser fast;
      std::vector<TAmtMatch> matches;
      fast.SetText(std::string_view(text), AmtForward);
      for (fast.FindNext(); fast.Found; fast.FindNext())
        matches.push_back(CurrentMatch(fast));
      TAmtNumberParser plain;
      plain.FastScan = false;
      EXPECT_EQ(matches, CollectMatches(plain, text, AmtForward));
      ASSERT_EQ(matches.size(), *c.Match ? 1u : 0u);
      if (*c.Match) {
        EXPECT_EQ(matches[0].Text, c.Match);
      }
    }
  }
}

TEST(AmtNumberScanner, AUtf8TextReadsAsItsCharacters) {
  // Converted in pieces: characters that straddle a piece, and invalid bytes, read as the whole.
  const std::string text =
      Repeat("é 1,5 ", 1000) + "\xC3" + "7 ÿ" + Repeat("中", 2000) + "\xF0\x9F\x98\x80" + "8";
  TAmtNumberParser fromUtf8, fromChars;
  fromUtf8.SetText(std::string_view(text), AmtForward);
  EXPECT_EQ(fromUtf8.Text(), Utf8ToU32(text));
  std::vector<TAmtMatch> viaUtf8;
  for (fromUtf8.FindNext(); fromUtf8.Found; fromUtf8.FindNext())
    viaUtf8.push_back(CurrentMatch(fromUtf8));
  EXPECT_EQ(viaUtf8, CollectMatches(fromChars, text, AmtForward));
  EXPECT_EQ(viaUtf8.size(), 2002u); // 1 and 5 of every "1,5", the 7 and the 8
}

TEST(AmtNumberScanner, ASentenceReadsAsItsCharactersWhereverItsNonAsciiCharactersStand) {
  // A sentence's last bytes are read as a block again: a character beyond ASCII, or an invalid
  // byte, before that block, inside it, or none at all, must not shift a byte of the tail.
  const std::string tails[] = {"", "7", "12,500.25 kg", "Total 1.5e3 and 20 cm, then 30%."};
  const std::string inserts[] = {"", "é", "中", "\xC3", "\xF0\x9F\x98\x80", "\xFF\xFE"};
  TAmtNumberParser parser;
  for (const std::string &head : {std::string("Sum of ") + "1,234", std::string("x")})
    for (const std::string &insert : inserts)
      for (const std::string &tail : tails)
        for (std::size_t at = 0; at <= tail.size(); ++at) {
          const std::string text = head + tail.substr(0, at) + insert + tail.substr(at);
          parser.SetText(std::string_view(text), AmtForward);
          ASSERT_EQ(parser.Text(), Utf8ToU32(text)) << "text \"" << text << "\"";
          ASSERT_EQ(parser.TextLength, static_cast<int>(Utf8ToU32(text).size())) << "text \"" << text << "\"";
        }
}

} // namespace

namespace {

TEST(AmtNumberScanner, AnErrorOfTheHostLeavesFindNext) {
  TAmtNumberParser parser;
  parser.OnSuperscriptCheck = [](char32_t, int, bool &) { throw Exception("The document is closed"); };
  parser.SetText(std::string_view("12 and 1.5*10-3"), AmtForward);
  parser.FindNext();
  EXPECT_EQ(CurrentMatch(parser), (TAmtMatch{"12", 1, "TAmtFmtInt"})); // no exponent: not asked
  EXPECT_TRUE(Raises<Exception>([&] { parser.FindNext(); }, "The document is closed"));
}

} // namespace

namespace {

TEST(AmtNumberScanner, SettingsChangedDuringAScanApplyToWhatIsReadAfterwards) {
  // The add-in sets the number style before it sets a text, but a caller may change it between
  // two FindNext of one scan: what is read afterwards is read with the new separators, and the
  // skip characters stepped over before are counted once, as the formats count them.
  const std::string text = "1,5 2.500,25 \a3,000.5 x 4.5\a 6,7 8.9e\a2 10,000";
  for (const std::uint8_t direction : {AmtForward, AmtBackward}) {
    SCOPED_TRACE(direction == AmtForward ? "forward" : "backward");
    TAmtNumberParser fast, plain;
    plain.FastScan = false;
    std::vector<std::pair<TAmtMatch, int>> found[2];
    for (int p = 0; p < 2; ++p) {
      TAmtNumberParser &parser = p == 0 ? fast : plain;
      parser.SetText(Utf8ToU32(text), direction);
      for (int n = 0; n < 2; ++n) {
        parser.FindNext();
        found[p].emplace_back(CurrentMatch(parser), parser.SkippedTotal);
      }
      parser.SetDecimalSeparator(U',');
      parser.SetThousandSeparator(U'.');
      for (parser.FindNext(); parser.Found; parser.FindNext())
        found[p].emplace_back(CurrentMatch(parser), parser.SkippedTotal);
      found[p].emplace_back(TAmtMatch{}, parser.SkippedTotal);
    }
    EXPECT_EQ(found[0], found[1]);
    EXPECT_GT(found[0].size(), 6u);
  }
}

} // namespace
