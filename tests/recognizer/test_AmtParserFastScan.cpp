// The fast scan against the plain element-by-element scan, over many random texts: both must find
// the same numbers at the same positions with the same values, output formats, element texts and
// resume positions, and count the same skip characters, in both directions, with both separator
// styles, with and without a superscript handler. The fast scan is the number scanner's own
// reading of the eleven notations, forward and backward.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "recognizer/AmtParserNumbersU.h"
#include "sysutils/Encoding.h"

namespace {

struct TScanResult {
  std::u32string Text;
  int Position;
  std::string Format;
  std::string Value; // the value, or the message of the error Value raised
  std::string Output;
  std::string Elements; // every element's characters, '|' between them
  int EndPos;
  int Skipped;
  bool operator==(const TScanResult &) const = default;
};

std::ostream &operator<<(std::ostream &out, const TScanResult &r) {
  return out << "{\"" << U32ToUtf8(r.Text) << "\" @" << r.Position << " " << r.Format << " " << r.Value << " "
             << r.Output << " [" << r.Elements << "] end " << r.EndPos << " skipped " << r.Skipped << "}";
}

std::string Describe(const TOutputFormat &format) {
  std::string text = std::to_string(format.Kind);
  if (auto *simple = dynamic_cast<const TSimpleOutputFormat *>(&format))
    return text + (simple->ShowPlus ? " plus" : "");
  auto &exponential = dynamic_cast<const TExponentialOutputFormat &>(format);
  return text + " " + exponential.Pattern + (exponential.MantissaPlus ? " m+" : "") +
         (exponential.ExponentPlus ? " e+" : "");
}

// asUtf8: the text handed over as UTF-8, which the parser keeps as a byte per character and
// turns into characters only when the formats are fed. readElements false: the elements are not
// asked for their characters, so a fast scan's match is never handed to them.
std::vector<TScanResult> Scan(TAmtNumberParser &parser, const std::u32string &text, std::uint8_t direction,
                              bool asUtf8 = false, bool readElements = true) {
  std::vector<TScanResult> results;
  if (asUtf8)
    parser.SetText(std::string_view(U32ToUtf8(text)), direction);
  else
    parser.SetText(text, direction);
  for (parser.FindNext(); parser.Found; parser.FindNext()) {
    const auto &format = static_cast<const TAmtNumberFormat &>(*parser.MatchFormat);
    std::string value;
    try {
      value = std::to_string(format.Value());
    } catch (const Exception &e) {
      value = e.Message();
    }
    // The value and the output format first: the fast scan's match reads them straight from the
    // text until an element is asked for its characters.
    const std::string output = Describe(*format.CreateOutputFormat());
    std::string elements;
    if (readElements) {
      for (const auto &element : format.Elements)
        elements += U32ToUtf8(element->Data()) + "|";
      EXPECT_EQ(format.GetMatchedText(), parser.MatchText);
    }
    results.push_back({parser.MatchText, parser.MatchPosition, std::string(format.ClassName()), value, output,
                       elements, parser.CurrentPos, parser.SkippedTotal});
  }
  // Where the scan ended, the skip characters it stepped over on the way, and what a scan that
  // found nothing leaves as the match (no text, no position).
  results.push_back(
      {parser.MatchText, parser.MatchPosition, "end", "", "", "", parser.CurrentPos, parser.SkippedTotal});
  return results;
}

// Texts made of the pieces numbers are made of, and of the characters around them.
std::u32string RandomText(std::mt19937 &random) {
  static const std::u32string pieces[] = {
      U"0",     U"1",      U"5",     U"9",      U"42",     U"007",    U".",       U",",     U"+",
      U"-",     U"e",      U"E",     U"x",      U"X",      U"*",      U"10",      U" ",     U"  ",
      U"\a",    U"\n",     U"a",     U"z",      U"\t",     U"é",      U"1,234",   U"1.5",   U"e-3",
      U"*10",   U"x10",    U"1,000", U",,",     U"000",    U"\n\n",   U".,",      U" * 10", U" x 10-",
      U"1e",    U"+.",     U"中",    U"123,45", U"2.5*10", U"15x10+", U"7 X 10-", U"\r",    U"12,500.25",
      U"-3.14", U"1.5e-3", U",000",  U"10-5",   U"x105",   U"-,5",    U"1\a2",    U".E"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 24);
  std::u32string text;
  for (int i = length(random); i > 0; --i)
    text += pieces[pick(random)];
  return text;
}

// A host that calls every third position superscript, and notes every question it was asked.
struct THost {
  std::vector<std::pair<char32_t, int>> Asked;
  TAmtSuperscriptCheckEvent Handler() {
    return [this](char32_t ch, int position, bool &accept) {
      Asked.emplace_back(ch, position);
      accept = position % 3 != 0;
    };
  }
};

// VX_FASTSCAN_SEED and VX_FASTSCAN_ROUNDS run the comparison longer, or over other texts, by hand.
unsigned EnvNumber(const char *name, unsigned fallback) {
  const char *text = std::getenv(name);
  return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

TEST(AmtParserFastScan, FindsWhatThePlainScanFinds) {
  std::mt19937 random(EnvNumber("VX_FASTSCAN_SEED", 20240613));
  const int rounds = static_cast<int>(EnvNumber("VX_FASTSCAN_ROUNDS", 12000));
  TAmtNumberParser fast;
  TAmtNumberParser plain;
  plain.FastScan = false;
  THost fastHost, plainHost;
  int matches = 0;
  std::size_t questions = 0;
  for (int round = 0; round < rounds; ++round) {
    const std::u32string text = RandomText(random);
    // Every combination of direction, separator style and host in turn.
    const std::uint8_t direction = round % 2 == 1 ? AmtBackward : AmtForward;
    const bool comma = (round / 2) % 2 == 1;
    const bool host = (round / 4) % 2 == 1;
    fast.OnSuperscriptCheck = host ? fastHost.Handler() : nullptr;
    plain.OnSuperscriptCheck = host ? plainHost.Handler() : nullptr;
    for (TAmtNumberParser *parser : {&fast, &plain}) {
      parser->SetDecimalSeparator(comma ? U',' : U'.');
      parser->SetThousandSeparator(comma ? U'.' : U',');
    }
    fastHost.Asked.clear();
    plainHost.Asked.clear();
    const std::vector<TScanResult> expected = Scan(plain, text, direction);
    matches += static_cast<int>(expected.size());
    const bool asUtf8 = round % 3 == 1;
    ASSERT_EQ(Scan(fast, text, direction, asUtf8), expected)
        << "text \"" << U32ToUtf8(text) << "\" direction " << int(direction) << " comma " << comma
        << " as UTF-8 " << asUtf8;
    // The host is asked the same questions in the same order.
    ASSERT_EQ(fastHost.Asked, plainHost.Asked) << "text \"" << U32ToUtf8(text) << "\"";
    questions += fastHost.Asked.size();
  }
  EXPECT_GT(questions, 1000u);
  EXPECT_GT(matches, 40000); // the texts are rich in numbers, so the comparison means something
}

// One parser that scans text after text, the fast scan and the element scan in turn, its matches'
// elements read or not: a text set after a fast scan leaves the formats it did not touch as they
// were, and neither scan may find anything of the text before in them.
TEST(AmtParserFastScan, OneParserTakingBothScansInTurnFindsWhatThePlainScanFinds) {
  std::mt19937 random(EnvNumber("VX_FASTSCAN_SEED", 7041));
  const int rounds = static_cast<int>(EnvNumber("VX_FASTSCAN_ROUNDS", 12000)) / 2;
  TAmtNumberParser mixed;
  TAmtNumberParser plain;
  plain.FastScan = false;
  std::bernoulli_distribution coin;
  int switches = 0;
  for (int round = 0; round < rounds; ++round) {
    const std::u32string text = RandomText(random);
    const std::uint8_t direction = coin(random) ? AmtBackward : AmtForward;
    const bool fastScan = coin(random), readElements = coin(random), asUtf8 = coin(random);
    switches += fastScan != mixed.FastScan ? 1 : 0;
    mixed.FastScan = fastScan;
    const std::vector<TScanResult> expected = Scan(plain, text, direction, false, readElements);
    ASSERT_EQ(Scan(mixed, text, direction, asUtf8, readElements), expected)
        << "text \"" << U32ToUtf8(text) << "\" direction " << int(direction) << " fast " << fastScan
        << " elements read " << readElements << " as UTF-8 " << asUtf8;
  }
  EXPECT_GT(switches, rounds / 4);
}

// A host whose answer to a digit depends on how many questions came before, not on the digit:
// the four power notations of a backward scan, asked about the same digit in turn, hear different
// answers, and each must go on, or stop, as its own element would.
TEST(AmtParserFastScan, AHostThatAnswersTheSameDigitDifferentlyIsFollowedFormatByFormat) {
  std::mt19937 random(EnvNumber("VX_FASTSCAN_SEED", 20261213));
  const int rounds = static_cast<int>(EnvNumber("VX_FASTSCAN_ROUNDS", 12000)) / 2;
  TAmtNumberParser fast;
  TAmtNumberParser plain;
  plain.FastScan = false;
  // Answer patterns over the questions asked so far: refuse every second, third or fifth one.
  const std::size_t periods[] = {2, 3, 5};
  std::vector<std::pair<char32_t, int>> fastAsked, plainAsked;
  std::size_t period = 2, mixed = 0;
  const auto host = [&period](std::vector<std::pair<char32_t, int>> &asked) {
    return [&asked, &period](char32_t ch, int position, bool &accept) {
      asked.emplace_back(ch, position);
      accept = asked.size() % period != 0;
    };
  };
  fast.OnSuperscriptCheck = host(fastAsked);
  plain.OnSuperscriptCheck = host(plainAsked);
  for (int round = 0; round < rounds; ++round) {
    const std::u32string text = RandomText(random);
    const std::uint8_t direction = round % 4 == 0 ? AmtForward : AmtBackward;
    const bool comma = (round / 4) % 2 == 1;
    period = periods[static_cast<std::size_t>(round) % std::size(periods)];
    for (TAmtNumberParser *parser : {&fast, &plain}) {
      parser->SetDecimalSeparator(comma ? U',' : U'.');
      parser->SetThousandSeparator(comma ? U'.' : U',');
    }
    fastAsked.clear();
    plainAsked.clear();
    const std::vector<TScanResult> expected = Scan(plain, text, direction);
    ASSERT_EQ(Scan(fast, text, direction, round % 3 == 1), expected)
        << "text \"" << U32ToUtf8(text) << "\" direction " << int(direction) << " comma " << comma
        << " refusing every " << period << "th question";
    ASSERT_EQ(fastAsked, plainAsked) << "text \"" << U32ToUtf8(text) << "\"";
    // The same digit asked about in a row with different answers: the case this test is for.
    for (std::size_t i = 1; i < plainAsked.size(); ++i) {
      const bool refused = (i + 1) % period == 0, refusedBefore = i % period == 0;
      mixed += plainAsked[i] == plainAsked[i - 1] && refused != refusedBefore ? 1 : 0;
    }
  }
  EXPECT_GT(mixed, 500u);
}

} // namespace
