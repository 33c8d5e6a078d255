#pragma once
// How the number scanner reads a text: the text narrowed to a byte per character, each byte's
// part in the number notations (digit, sign, separator, exponent letter, multiplication sign,
// space, skip character), and the steps from one character to the next, which step over skip
// characters exactly as the parser's own reading does and remember each one stepped over, so that
// positions with the skip characters taken out come out as the parser counts them.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "recognizer/AmtCharScanU.h"
#include "recognizer/AmtParserU.h"

class TAmtNumberReader {
public:
  // Characters read since the text was set: a measure of the work a scan did, which stays in
  // proportion to the text's length.
  std::int64_t CharsRead() const { return FCharsRead; }

  using TPiece = TAmtTextPiece;

protected:
  enum TClass : std::uint8_t { cOther, cDigit, cSign, cDecimal, cThousand, cE, cX, cStar, cSpace, cSkip };

  // Takes up the parser's separators and skip characters when they have changed; true when they
  // had. Usable() tells whether the notations can be read with them: not when a separator or
  // skip character is one the notations use themselves, or lies beyond ASCII.
  // Asked at every FindNext, so kept to a few comparisons the compiler can see through.
  bool RefreshClasses(const TAmtParser &parser) {
    if (SameSettings(parser))
      return false;
    SetUpClasses(parser);
    return true;
  }
  bool Usable() const { return FUsable; }
  // The signs, the separators and the skip characters, as the bulk search looks for them.
  const TAmtStarters &StarterChars() const { return FStarterChars; }
  // Starts reading the parser's text from its beginning.
  void StartBytes(const TAmtParser &parser);
  // Whether the parser's format list is still formats, the list a scanner was made for: asked for
  // every new text, so compared in locals, without a store per format.
  static bool SameFormats(const TAmtParser &parser, const std::vector<TAmtFormat *> &formats) {
    const std::size_t count = formats.size();
    if (parser.Formats.size() != count)
      return false;
    // The list is nearly always the same: compared as one block of memory, a format owned by a
    // pointer and nothing else (equal bytes are equal pointers; a layout that differed would only
    // ever make the lists look different, and leave the text to the formats).
    static_assert(sizeof(std::unique_ptr<TAmtFormat>) == sizeof(TAmtFormat *));
    return count == 0 || std::memcmp(parser.Formats.data(), formats.data(), count * sizeof(TAmtFormat *)) == 0;
  }

  // Positions 0 to the text's length + 1; the two ends have no class.
  TClass ClassAt(int pos) const { return static_cast<TClass>(FClass[FBytes[pos]]); }
  // The position of the character read after the one at pos; FLength + 1 is the end.
  int Next(int pos) {
    // As the parser's Advance: skip characters are stepped over, except the text's last
    // character, which is read; after the last character comes the end (read as the character
    // 0). Every read goes on from a position read before, so skip characters are met in order.
    ++FCharsRead;
    if (pos >= FLength)
      return FLength + 1;
    ++pos;
    return pos < FLength && ClassAt(pos) == cSkip ? StepOverSkips(pos) : pos;
  }
  int DigitRun(int pos, int &count) { return RunOf(cDigit, pos, count); }
  int Spaces(int pos, int &count) { return RunOf(cSpace, pos, count); }

  // An attempt that begins at pos can read beyond it. A sign or a separator begins an attempt
  // that reads past the next character only when that character is a digit, a separator or a
  // skip character; otherwise every format fails on the next character, and no skip character is
  // stepped over on the way.
  bool IsStarter(int pos) const {
    const TClass cls = ClassAt(pos);
    if (cls == cDigit || cls == cSkip)
      return true;
    if (cls != cSign && cls != cDecimal && cls != cThousand)
      return false;
    const TClass next = ClassAt(pos + 1);
    return next == cDigit || next == cDecimal || next == cThousand || next == cSkip;
  }
  // The last position from pos on at which an attempt is bound to fail on its first character
  // (or its first two), stepping over no skip character: the next attempt begins after it.
  int SkipHopeless(int pos) const;

  // Skip characters in [from, to), all stepped over.
  int CountSkips(int from, int to) const {
    return to <= from || FSkips.empty() || FSkips.back() < from ? 0 : CountSkipsIn(from, to);
  }
  // Skip characters stepped over before pos.
  int SkipsBefore(int pos) const;
  // Notes the skip characters up to upTo that the formats stepped over while this reader was
  // not in use.
  void NoteSkipsUpTo(int upTo) {
    if (upTo > FMaxRead)
      NoteSkipsBeyond(upTo);
  }

  void AppendPiece(std::u32string &out, const TPiece &piece) const;
  // Hands the pieces of a match, one per element in their order, to the format's elements.
  void FillElements(TAmtFormat &format, const TPiece *pieces, int count);
  // Leaves the match's pieces with the parser, which reads them until the elements are filled.
  void HandOverMatch(TAmtParser &parser, const TPiece *pieces, int count) const {
    parser.FMatchPending = true;
    parser.FPendingPieces = pieces;
    parser.FPendingCount = static_cast<std::size_t>(count);
    parser.FPendingBytes = FBytes;
  }
  void CountReads(int count) { FCharsRead += count; }

  // The text narrowed to a byte per character (beyond 254: 255), with 255 before and after it:
  // the parser's own when the text came as UTF-8, else FOwnBytes, made when a scan begins.
  const std::uint8_t *FBytes = nullptr;
  int FLength = -1;
  std::vector<int> FSkips; // skip characters stepped over so far, in scan order
  int FMaxRead = 0;        // the furthest position read in this text

private:
  void SetUpClasses(const TAmtParser &parser);
  bool SameSettings(const TAmtParser &parser) const {
    const std::u32string &skips = parser.SkipChars;
    bool same = FClassesValid && parser.DecimalSeparatorInForce() == FDecimal &&
                parser.ThousandSeparatorInForce() == FThousand && parser.SkipEnabled == FSkipEnabled &&
                skips.size() == FSkipChars.size();
    if (!same)
      return false;
    // No library call, and the usual two characters compared without a loop.
    const char32_t *now = skips.data(), *before = FSkipChars.data();
    switch (skips.size()) {
    case 0:
      return true;
    case 1:
      return now[0] == before[0];
    case 2:
      return now[0] == before[0] && now[1] == before[1];
    default:
      for (std::size_t i = 0; i < skips.size(); ++i)
        if (now[i] != before[i])
          return false;
      return true;
    }
  }
  // Next over a run, kept in locals: the text's bytes may alias any member, so a loop of Next
  // would load and store the members at every character.
  int RunOf(TClass cls, int pos, int &count) {
    const std::uint8_t *const bytes = FBytes;
    const int length = FLength;
    // cls is never cSkip, so skip characters are looked for only where the run would end: after
    // a character of the run (n > 0), and short of the text's last character, which is read as it
    // is. The end of the text (position length + 1) has no class and ends every run.
    int n = 0;
    while (true) {
      const std::uint8_t c = FClass[bytes[pos]];
      if (c == cls) {
        ++n;
        ++pos;
        continue;
      }
      if (c != cSkip || n == 0 || pos >= length)
        break;
      pos = StepOverSkips(pos);
    }
    count += n;
    FCharsRead += n;
    return pos;
  }
  int StepOverSkips(int pos); // from a skip character to the first character after the run
  void NoteSkip(int pos);
  void NoteSkipsBeyond(int upTo);
  int CountSkipsIn(int from, int to) const;

  std::array<std::uint8_t, 256> FClass{};
  char32_t FDecimal = 0, FThousand = 0;
  std::u32string FSkipChars;
  bool FSkipEnabled = false;
  bool FClassesValid = false;
  bool FUsable = false;
  TAmtStarters FStarterChars{}; // signs, separators, skip characters
  std::vector<std::uint8_t> FOwnBytes;
  int FLastNoted = 0; // the last skip character noted
  std::int64_t FCharsRead = 0;
  std::u32string FPieceText;
};
