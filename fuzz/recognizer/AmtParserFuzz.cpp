// The number recognizer over any text. The first byte chooses the settings: bit 0 the direction,
// bit 1 the separator style, bits 2-3 the superscript handler (none, all, none accepted, every
// other position), bit 4 the plain scan instead of the fast one; the rest is the text, as UTF-8.
// A scan must never crash or loop: every match lies inside the text, each FindNext moves on, and
// collecting the matches ends after at most one match per character. A fast scan must find what
// the plain element-by-element scan finds, where each match ends and where the scan resumes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "AmtParserNumbersU.h"
#include "Encoding.h"

namespace {

void Require(bool condition, const char *what) {
  if (!condition) {
    std::fprintf(stderr, "recognizer fuzz: %s\n", what);
    std::abort();
  }
}

TAmtSuperscriptCheckEvent Handler(int which) {
  switch (which) {
  case 1:
    return [](char32_t, int, bool &) {};
  case 2:
    return [](char32_t, int, bool &accept) { accept = false; };
  case 3:
    return [](char32_t, int position, bool &accept) { accept = position % 2 == 0; };
  default:
    return nullptr;
  }
}

void CheckMatch(const TAmtNumberParser &parser) {
  const int length = static_cast<int>(parser.MatchText.size());
  Require(parser.MatchFormat != nullptr, "a match without its format");
  Require(length > 0, "an empty match");
  Require(parser.MatchPosition >= 1, "a match before the text");
  Require(parser.MatchPosition + length - 1 <= parser.TextLength, "a match beyond the text");
  const auto &format = static_cast<const TAmtNumberFormat &>(*parser.MatchFormat);
  try {
    format.Value();
  } catch (const Exception &) {
    // a number beyond range is an error the caller handles
  }
  Require(format.CreateOutputFormat() != nullptr, "no output format");
}

struct TFound {
  std::u32string Text;
  int Position;
  const void *Format; // the format's place in the list
  int Resume;
  bool operator==(const TFound &) const = default;
};

void SetUp(TAmtNumberParser &parser, std::uint8_t settings, bool fastScan) {
  if (settings & 2) {
    parser.SetDecimalSeparator(U',');
    parser.SetThousandSeparator(U'.');
  }
  parser.OnSuperscriptCheck = Handler((settings >> 2) & 3);
  parser.FastScan = fastScan;
}

std::vector<TFound> Scan(TAmtNumberParser &parser, std::string_view utf8, std::uint8_t direction,
                         bool check) {
  parser.SetText(utf8, direction);
  std::vector<TFound> found;
  int lastPos = parser.CurrentPos;
  for (parser.FindNext(); parser.Found; parser.FindNext()) {
    if (check)
      CheckMatch(parser);
    Require(direction == AmtForward ? parser.CurrentPos > lastPos : parser.CurrentPos < lastPos,
            "a scan that does not move on");
    lastPos = parser.CurrentPos;
    const auto place = std::find_if(parser.Formats.begin(), parser.Formats.end(),
                                    [&](const auto &f) { return f.get() == parser.MatchFormat; });
    found.push_back({parser.MatchText, parser.MatchPosition,
                     reinterpret_cast<const void *>(place - parser.Formats.begin()), parser.CurrentPos});
    Require(found.size() <= static_cast<std::size_t>(parser.TextLength), "more matches than characters");
  }
  return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  const std::uint8_t settings = data[0];
  const std::string_view utf8(reinterpret_cast<const char *>(data) + 1, size - 1);
  const std::uint8_t direction = settings & 1 ? AmtBackward : AmtForward;
  TAmtNumberParser parser;
  const bool fastScan = (settings & 16) == 0;
  SetUp(parser, settings, fastScan);
  const std::vector<TFound> found = Scan(parser, utf8, direction, true);
  if (fastScan && utf8.size() <= 8192) { // the plain scan may take quadratic time
    TAmtNumberParser plain;
    SetUp(plain, settings, false);
    Require(Scan(plain, utf8, direction, false) == found, "the fast scan finds other numbers");
  }
  return 0;
}
