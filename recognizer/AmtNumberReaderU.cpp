#include "recognizer/AmtNumberReaderU.h"

#include <algorithm>

#include "recognizer/AmtParserU.h"
#include "sysutils/Encoding.h"

// ---- settings ---------------------------------------------------------------------------------

void TAmtNumberReader::SetUpClasses(const TAmtParser &parser) {
  FDecimal = parser.DecimalSeparatorInForce();
  FThousand = parser.ThousandSeparatorInForce();
  FSkipChars = parser.SkipChars;
  FSkipEnabled = parser.SkipEnabled;
  FClassesValid = true;
  FClass.fill(cOther);
  for (char32_t c = U'0'; c <= U'9'; ++c)
    FClass[c] = cDigit;
  FClass[U'+'] = FClass[U'-'] = cSign;
  FClass[U'e'] = FClass[U'E'] = cE;
  FClass[U'x'] = FClass[U'X'] = cX;
  FClass[U'*'] = cStar;
  FClass[U' '] = cSpace;
  // A separator or skip character that the notations use themselves would make a character
  // play two parts; such settings are left to the formats.
  // Bytes 128 to 255 stand for every character beyond ASCII: none has a class.
  const auto claim = [this](char32_t ch, TClass cls) {
    if (ch == 0 || ch >= 128 || FClass[ch] != cOther)
      return false;
    FClass[ch] = cls;
    return true;
  };
  FUsable = claim(FDecimal, cDecimal) && claim(FThousand, cThousand);
  if (FSkipEnabled)
    for (char32_t ch : FSkipChars)
      FUsable = FUsable && (ch < 128 && FClass[ch] == cSkip ? true : claim(ch, cSkip));
  // The characters looked for with the digits, sixteen at a time: the two signs, the two
  // separators and up to two skip characters (more are left to the formats; an unused place holds
  // the character 0, which then only begins a few attempts in vain).
  FStarterChars = {'+', '-', static_cast<std::uint8_t>(FDecimal), static_cast<std::uint8_t>(FThousand), 0, 0};
  std::size_t skips = 4;
  for (std::size_t ch = 1; ch < 128; ++ch)
    if (FClass[ch] == cSkip) {
      FUsable = FUsable && skips < FStarterChars.size();
      if (skips < FStarterChars.size())
        FStarterChars[skips++] = static_cast<std::uint8_t>(ch);
    }
}

// ---- reading ----------------------------------------------------------------------------------

void TAmtNumberReader::StartBytes(const TAmtParser &parser) {
  FLength = parser.TextLength;
  FBytes = parser.NarrowText();
  if (!FBytes) {
    FOwnBytes.assign(1, 255); // before the text
    AmtNarrowAppend(FOwnBytes, parser.Text().data(), parser.Text().size());
    FOwnBytes.push_back(255); // after it
    FBytes = FOwnBytes.data();
  }
  FSkips.clear();
  FLastNoted = 0;
  FMaxRead = 0;
  FCharsRead = 0;
}

int TAmtNumberReader::StepOverSkips(int pos) {
  while (pos < FLength && ClassAt(pos) == cSkip) {
    if (pos > FLastNoted)
      NoteSkip(pos);
    ++pos;
  }
  return pos;
}

void TAmtNumberReader::NoteSkip(int pos) {
  FSkips.push_back(pos);
  FLastNoted = pos;
}

int TAmtNumberReader::SkipHopeless(int pos) const {
  // A character of no class that can begin a number makes every format fail on it at once, and
  // so does a sign or separator that nothing can follow. Most of a text is such characters; in a
  // table the next number is a character or two away, found before the bulk search is set up.
  constexpr int Near = 4;
  for (int next = pos + 1; next <= pos + Near; ++next)
    if (next > FLength || IsStarter(next))
      return next - 1;
  int next = pos + Near + 1;
  while (true) {
    next = AmtFindStarter(FBytes, next, FLength, FStarterChars);
    if (next > FLength || IsStarter(next))
      return next - 1;
    ++next; // a place the bulk search could not settle
  }
}

void TAmtNumberReader::NoteSkipsBeyond(int upTo) {
  // Positions the formats read while the shortcut was not in use.
  for (int pos = FMaxRead + 1; pos <= upTo && pos < FLength; ++pos)
    if (ClassAt(pos) == cSkip && pos > FLastNoted)
      NoteSkip(pos);
  FMaxRead = std::max(FMaxRead, upTo);
}

int TAmtNumberReader::SkipsBefore(int pos) const {
  // pos is nearly always at or after the last skip character read: looked for from the end.
  constexpr int Near = 4;
  auto end = FSkips.end();
  for (int k = 0; k < Near && end != FSkips.begin(); ++k, --end)
    if (*(end - 1) < pos)
      return static_cast<int>(end - FSkips.begin());
  if (end == FSkips.begin())
    return 0;
  return static_cast<int>(std::lower_bound(FSkips.begin(), end, pos) - FSkips.begin());
}

int TAmtNumberReader::CountSkipsIn(int from, int to) const {
  // The range asked about is nearly always at the end of what was read: the last few skip
  // characters settle it without a search through all of them (one per line in a table).
  constexpr std::size_t Near = 4;
  const std::size_t size = FSkips.size();
  int count = 0;
  for (std::size_t k = 1; k <= std::min(size, Near); ++k) {
    const int skip = FSkips[size - k];
    if (skip < from)
      return count;
    count += skip < to ? 1 : 0;
  }
  if (size <= Near)
    return count;
  const auto first = std::lower_bound(FSkips.begin(), FSkips.end(), from);
  const auto last = std::lower_bound(first, FSkips.end(), to);
  return static_cast<int>(last - first);
}

// ---- matches ----------------------------------------------------------------------------------

void TAmtNumberReader::AppendPiece(std::u32string &out, const TPiece &piece) const {
  const std::uint8_t *bytes = FBytes;
  if (piece.To - piece.From == piece.Count) {
    AppendBytesAsChars(out, std::string_view(reinterpret_cast<const char *>(bytes + piece.From),
                                             static_cast<std::size_t>(piece.Count)));
    return;
  }
  for (int pos = piece.From; pos < piece.To; ++pos)
    if (ClassAt(pos) != cSkip) // skip characters inside a piece were stepped over
      out += bytes[pos];
}

void TAmtNumberReader::FillElements(TAmtFormat &format, const TPiece *pieces, int count) {
  for (int i = 0; i < count; ++i) {
    TAmtCharBuffer &data = format.Elements[static_cast<std::size_t>(i)]->FData;
    const TPiece &piece = pieces[i];
    if (piece.To - piece.From == piece.Count) { // no skip character inside: widened in place
      AmtWidenShort(FBytes + piece.From, data.Prepare(static_cast<std::size_t>(piece.Count)), piece.Count);
      continue;
    }
    FPieceText.clear();
    AppendPiece(FPieceText, piece);
    data.Assign(FPieceText.data(), FPieceText.size());
  }
  // Every element now holds characters: the next reset must clear them all.
  format.Parser->FFormatsFed = true;
  format.FFedLow = 0;
  format.FFedHigh = static_cast<int>(format.Elements.size()) - 1;
}
