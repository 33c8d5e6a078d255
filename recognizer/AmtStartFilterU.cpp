/*
 * Decides, per scan direction, which characters cannot begin any match by feeding them to the
 * parser's own formats and caching the answers. Single characters below 256 go in one table and
 * pairs below PairChars in another, built lazily. HopelessRun walks ahead from CurrentPos over
 * characters whose attempt would surely fail, so the parser can jump past them. The answers depend
 * on the separators and skip settings, so Invalidate clears them when either changes. Each probe
 * ends by resetting the formats.
 */
#include "recognizer/AmtStartFilterU.h"

#include "recognizer/AmtParserIntElementsU.h"
#include "recognizer/AmtParserU.h"

using enum TAmtMatchState;

void TAmtStartFilter::Invalidate() {
  FSingle = {};
  FPair = {};
}

void TAmtStartFilter::CheckSkipSettings(const TAmtParser &parser) {
  if (parser.SkipChars != FSkipChars || parser.SkipEnabled != FSkipEnabled) {
    FSkipChars = parser.SkipChars;
    FSkipEnabled = parser.SkipEnabled;
    Invalidate();
  }
}

// An answer may be cached only when the characters decided it alone: a superscript element's
// verdict would need the host handler, and a format still ready would need more characters.
bool TAmtStartFilter::ProbeFails(TAmtParser &parser, const std::u32string &chars, bool &cacheable) {
  // Without a handler a superscript digit is accepted; the probe must not ask the host.
  TAmtSuperscriptCheckEvent handler = std::move(parser.OnSuperscriptCheck);
  parser.OnSuperscriptCheck = nullptr;
  parser.ResetFormats();
  bool fails = true;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    parser.OfferToFormats(chars[i]);
    fails = true;
    for (const auto &format : parser.Formats) {
      // A format still ready would be offered further characters before the attempt is judged.
      if (format->State == msReady && i + 1 < chars.size())
        cacheable = false;
      // Recomputed after each character, so only the states after the last character decide.
      fails = fails && format->State == msFailed;
      for (const auto &element : format->Elements)
        if (element->State != msReady && dynamic_cast<const TAmtFESuperscriptInt *>(element.get()))
          cacheable = false;
    }
  }
  parser.OnSuperscriptCheck = std::move(handler);
  parser.ResetFormats();
  return fails;
}

std::uint8_t TAmtStartFilter::Single(TAmtParser &parser, char32_t ch) {
  if (parser.SkipEnabled && parser.SkipChars.find(ch) != std::u32string::npos)
    return MayMatch; // stepped over by the attempt, which reports where it began
  // Characters of 256 and above have no cache entry and are probed every time.
  std::uint8_t *entry = ch < 256 ? &FSingle[parser.Direction][ch] : nullptr;
  if (entry && *entry != Unknown)
    return *entry;
  bool cacheable = true;
  const std::uint8_t answer = ProbeFails(parser, std::u32string(1, ch), cacheable) ? Hopeless : MayMatch;
  if (entry && cacheable)
    *entry = answer;
  // An uncacheable probe yields MayMatch, so the real attempt decides.
  return cacheable ? answer : MayMatch;
}

std::uint8_t TAmtStartFilter::Pair(TAmtParser &parser, char32_t first, char32_t second) {
  if (first >= PairChars || second >= PairChars)
    return MayMatch;
  if (parser.SkipEnabled && (parser.SkipChars.find(first) != std::u32string::npos ||
                             parser.SkipChars.find(second) != std::u32string::npos))
    return MayMatch;
  std::vector<std::uint8_t> &table = FPair[parser.Direction];
  if (table.empty())
    table.assign(PairChars * PairChars, Unknown);
  // Row-major by first character: with first 3 and second 5 the entry is 3 * PairChars + 5.
  std::uint8_t &entry = table[first * PairChars + second];
  if (entry == Unknown) {
    bool cacheable = true;
    const bool fails = ProbeFails(parser, std::u32string{first, second}, cacheable);
    if (!cacheable)
      return MayMatch;
    entry = fails ? Hopeless : MayMatch;
  }
  return entry;
}

int TAmtStartFilter::HopelessRun(TAmtParser &parser) {
  CheckSkipSettings(parser);
  const int step = parser.Direction == AmtForward ? 1 : -1;
  const std::uint8_t direction = parser.Direction;
  const char32_t *text = parser.Text().data() - 1; // 1-based
  const int length = parser.TextLength;
  int pos = parser.CurrentPos;
  while (true) {
    const int next = pos + step;
    if (next < 1 || next > length)
      break;
    const char32_t ch = text[next];
    std::uint8_t single = ch < 256 ? FSingle[direction][ch] : Unknown;
    if (single == Unknown)
      single = Single(parser, ch);
    if (single == Hopeless) {
      pos = next;
      continue;
    }
    // A character that may match alone is still passed when the pair with its successor is
    // hopeless; at the text's last character there is no successor, so the run stops.
    const int after = next + step;
    if (after < 1 || after > length || Pair(parser, ch, text[after]) != Hopeless)
      break;
    pos = next;
  }
  // The run length is positive in both directions: backward from CurrentPos 10 to pos 7 gives (7 -
  // 10) * -1 = 3.
  return (pos - parser.CurrentPos) * step;
}
