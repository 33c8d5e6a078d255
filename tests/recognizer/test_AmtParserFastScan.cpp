// The fast scan (no attempt at a character with which no format can begin) against the plain
// element-by-element scan, over many random texts: both must find the same numbers at the same
// positions with the same values and output formats, in both directions, with both separator
// styles, with and without a superscript handler.
#include <gtest/gtest.h>

#include <random>

#include "AmtParserNumbersU.h"
#include "Encoding.h"

namespace {

struct TScanResult {
  std::u32string Text;
  int Position;
  std::string Format;
  std::string Value; // the value, or the message of the error Value raised
  std::string Output;
  int EndPos;
  bool operator==(const TScanResult &) const = default;
};

std::ostream &operator<<(std::ostream &out, const TScanResult &r) {
  return out << "{\"" << U32ToUtf8(r.Text) << "\" @" << r.Position << " " << r.Format << " " << r.Value << " "
             << r.Output << " end " << r.EndPos << "}";
}

std::string Describe(const TOutputFormat &format) {
  std::string text = std::to_string(format.Kind);
  if (auto *simple = dynamic_cast<const TSimpleOutputFormat *>(&format))
    return text + (simple->ShowPlus ? " plus" : "");
  auto &exponential = dynamic_cast<const TExponentialOutputFormat &>(format);
  return text + " " + exponential.Pattern + (exponential.MantissaPlus ? " m+" : "") +
         (exponential.ExponentPlus ? " e+" : "");
}

std::vector<TScanResult> Scan(TAmtNumberParser &parser, const std::u32string &text, std::uint8_t direction) {
  std::vector<TScanResult> results;
  parser.SetText(text, direction);
  for (parser.FindNext(); parser.Found; parser.FindNext()) {
    const auto &format = static_cast<const TAmtNumberFormat &>(*parser.MatchFormat);
    std::string value;
    try {
      value = std::to_string(format.Value());
    } catch (const Exception &e) {
      value = e.Message();
    }
    results.push_back({parser.MatchText, parser.MatchPosition, std::string(format.ClassName()), value,
                       Describe(*format.CreateOutputFormat()), parser.CurrentPos});
  }
  return results;
}

// Texts made of the pieces numbers are made of, and of the characters around them.
std::u32string RandomText(std::mt19937 &random) {
  static const std::u32string pieces[] = {U"0",     U"1",   U"5",   U"9",   U"42", U"007", U".",  U",",
                                          U"+",     U"-",   U"e",   U"E",   U"x",  U"X",   U"*",  U"10",
                                          U" ",     U"  ",  U"\a",  U"\n",  U"a",  U"z",   U"\t", U"é",
                                          U"1,234", U"1.5", U"e-3", U"*10", U"x10"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 24);
  std::u32string text;
  for (int i = length(random); i > 0; --i)
    text += pieces[pick(random)];
  return text;
}

TEST(AmtParserFastScan, FindsWhatThePlainScanFinds) {
  std::mt19937 random(20240613);
  TAmtNumberParser fast;
  TAmtNumberParser plain;
  plain.FastScan = false;
  const TAmtSuperscriptCheckEvent handlers[] = {
      nullptr,
      [](char32_t, int position, bool &accept) { accept = position % 3 != 0; },
  };
  int matches = 0;
  for (int round = 0; round < 6000; ++round) {
    const std::u32string text = RandomText(random);
    const std::uint8_t direction = round % 2 == 0 ? AmtForward : AmtBackward;
    const bool comma = (round / 2) % 2 == 1;
    for (TAmtNumberParser *parser : {&fast, &plain}) {
      parser->SetDecimalSeparator(comma ? U',' : U'.');
      parser->SetThousandSeparator(comma ? U'.' : U',');
      parser->OnSuperscriptCheck = handlers[(round / 4) % 2];
    }
    const std::vector<TScanResult> expected = Scan(plain, text, direction);
    matches += static_cast<int>(expected.size());
    ASSERT_EQ(Scan(fast, text, direction), expected)
        << "text \"" << U32ToUtf8(text) << "\" direction " << int(direction) << " comma " << comma;
  }
  EXPECT_GT(matches, 10000); // the texts are rich in numbers, so the comparison means something
}

} // namespace
