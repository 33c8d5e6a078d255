// The number recognizer over any text. The first byte chooses the settings: bit 1 the separator
// style, bits 2-3 the superscript handler (none, all, none accepted, every other position), bit 4
// a handler that instead refuses every third question, whatever the digit, so that formats asked
// about the same digit in turn hear different answers; the rest is the text, as UTF-8. Every text
// is scanned in both directions.
// A scan must never crash or loop: every match lies inside the text, each FindNext moves on, and
// collecting the matches ends after at most one match per character. The fast scan must find
// what the plain element-by-element scan finds (the same matches, values to the bit, output
// formats, resume positions and skip counts, and the same questions to the host), which is
// compared wherever the plain scan, quadratic on hostile runs, is quick enough.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recognizer/AmtParserNumbersU.h"
#include "sysutils/Encoding.h"

namespace {

// Texts up to this many bytes are scanned element by element too. fuzz/recognizer/options keeps
// inputs to this length and the settings byte: a longer one is checked, never compared.
constexpr std::size_t PlainLimit = 128;

void Require(bool condition, const char *what) {
  if (!condition) {
    std::fprintf(stderr, "recognizer fuzz: %s\n", what);
    std::abort();
  }
}

// The host's answer for a digit at a position, and every question asked.
struct THost {
  int Which = 0;
  bool ByCount = false;
  std::vector<std::pair<char32_t, int>> Asked;

  TAmtSuperscriptCheckEvent Handler() {
    if (ByCount)
      return [this](char32_t ch, int position, bool &accept) {
        Asked.emplace_back(ch, position);
        accept = Asked.size() % 3 != 0;
      };
    if (Which == 0)
      return nullptr;
    return [this](char32_t ch, int position, bool &accept) {
      Asked.emplace_back(ch, position);
      accept = Which == 1 || (Which == 3 && position % 2 == 0);
    };
  }
};

// A value as its bits (the very double, not a rounded print of it), or the error Value raised.
struct TValue {
  std::uint64_t Bits = 0;
  std::string Error;
  bool operator==(const TValue &) const = default;
};

// The output format's fields that a match decides.
struct TOutput {
  std::uint8_t Kind = 0;
  bool Plus = false, MantissaPlus = false, ExponentPlus = false;
  std::string Pattern;
  bool operator==(const TOutput &) const = default;
};

struct TFound {
  std::u32string Text;
  int Position;
  std::ptrdiff_t Format; // the format's place in the list
  TValue Value;
  TOutput Output;
  int Resume;
  int Skipped;
  bool operator==(const TFound &) const = default;
};

TValue ValueOf(const TAmtNumberFormat &format) {
  try {
    return {std::bit_cast<std::uint64_t>(format.Value()), {}};
  } catch (const Exception &e) {
    return {0, e.Message()}; // a number beyond range is an error the caller handles
  }
}

TOutput OutputOf(const TAmtNumberFormat &format) {
  const std::unique_ptr<TOutputFormat> output = format.CreateOutputFormat();
  Require(output != nullptr, "no output format");
  TOutput found;
  found.Kind = output->Kind;
  if (const auto *simple = dynamic_cast<const TSimpleOutputFormat *>(output.get())) {
    found.Plus = simple->ShowPlus;
  } else {
    const auto *exponential = dynamic_cast<const TExponentialOutputFormat *>(output.get());
    Require(exponential != nullptr, "an output format of no known kind");
    found.MantissaPlus = exponential->MantissaPlus;
    found.ExponentPlus = exponential->ExponentPlus;
    found.Pattern = exponential->Pattern;
  }
  return found;
}

// The value and output format are taken before the elements are asked for their characters: a
// fast scan's match gives them straight from the text until then.
void CheckMatch(const TAmtNumberParser &parser, TValue &value, TOutput &output) {
  const int length = static_cast<int>(parser.MatchText.size());
  Require(parser.MatchFormat != nullptr, "a match without its format");
  Require(length > 0, "an empty match");
  Require(parser.MatchPosition >= 1, "a match before the text");
  Require(parser.MatchPosition + length - 1 <= parser.TextLength, "a match beyond the text");
  const auto &format = static_cast<const TAmtNumberFormat &>(*parser.MatchFormat);
  value = ValueOf(format);
  output = OutputOf(format);
  Require(format.GetMatchedText() == parser.MatchText, "a match text other than its elements'");
}

// keep: the matches are kept for a comparison (else only checked, which is all a long text needs).
std::vector<TFound> Scan(TAmtNumberParser &parser, std::string_view utf8, std::uint8_t direction, bool keep) {
  parser.SetText(utf8, direction);
  std::vector<TFound> found;
  int lastPos = parser.CurrentPos;
  std::size_t count = 0;
  for (parser.FindNext(); parser.Found; parser.FindNext()) {
    TValue value;
    TOutput output;
    CheckMatch(parser, value, output);
    Require(direction == AmtForward ? parser.CurrentPos > lastPos : parser.CurrentPos < lastPos,
            "a scan that does not move on");
    lastPos = parser.CurrentPos;
    Require(++count <= static_cast<std::size_t>(parser.TextLength), "more matches than characters");
    if (!keep)
      continue;
    const auto place = std::find_if(parser.Formats.begin(), parser.Formats.end(),
                                    [&](const auto &f) { return f.get() == parser.MatchFormat; });
    found.push_back({parser.MatchText, parser.MatchPosition, place - parser.Formats.begin(), value, output,
                     parser.CurrentPos, parser.SkippedTotal});
  }
  found.push_back(
      {parser.MatchText, parser.MatchPosition, -1, {0, "end"}, {}, parser.CurrentPos, parser.SkippedTotal});
  return found;
}

// One parser of each kind for the whole run: a parser is made once and scans text after text.
struct TParsers {
  TAmtNumberParser Fast;
  TAmtNumberParser Plain;
  THost FastHost, PlainHost;
  TParsers() { Plain.FastScan = false; }

  void SetUp(std::uint8_t settings) {
    const bool comma = (settings & 2) != 0;
    // Set only when they change, as the add-in does: new separators make the parser learn again
    // which characters can begin a number.
    for (TAmtNumberParser *parser : {&Fast, &Plain})
      if (parser->DecimalSeparator() != (comma ? U',' : U'.')) {
        parser->SetDecimalSeparator(comma ? U',' : U'.');
        parser->SetThousandSeparator(comma ? U'.' : U',');
      }
    FastHost.Which = PlainHost.Which = (settings >> 2) & 3;
    FastHost.ByCount = PlainHost.ByCount = (settings & 16) != 0;
    Fast.OnSuperscriptCheck = FastHost.Handler();
    Plain.OnSuperscriptCheck = PlainHost.Handler();
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  static TParsers parsers;
  parsers.SetUp(data[0]);
  const std::string_view utf8(reinterpret_cast<const char *>(data) + 1, size - 1);
  for (const std::uint8_t direction : {AmtForward, AmtBackward}) {
    parsers.FastHost.Asked.clear();
    parsers.PlainHost.Asked.clear();
    const bool compare = utf8.size() <= PlainLimit;
    const std::vector<TFound> found = Scan(parsers.Fast, utf8, direction, compare);
    if (compare) {
      Require(Scan(parsers.Plain, utf8, direction, true) == found, "the fast scan finds other numbers");
      Require(parsers.FastHost.Asked == parsers.PlainHost.Asked,
              "the fast scan asks the host other questions");
    }
  }
  return 0;
}
