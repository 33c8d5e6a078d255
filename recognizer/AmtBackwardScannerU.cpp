#include "recognizer/AmtBackwardScannerU.h"

#include <algorithm>

#include "recognizer/AmtCharScanU.h"

using enum TAmtMatchState;

namespace {

// The formats in the number parser's order.
enum : int { fInt, fFInt, fFloat, fFFloat, fDecimal, fExp1, fExp2, fExp3, fExp4, fExp5, fExp6 };

} // namespace

// What every format of an attempt reads first: the digits that end the notation.
struct TAmtBackwardScanner::TAttempt {
  int Start = 0;  // the parser's position when the attempt began
  int Before = 0; // the furthest position read before it
  int First = 0;  // the first character read
  int Digits = 0; // the digits from First leftward
  int Left = 0;   // the leftmost of them
  int End = 0;    // the position that ended them
};

TAmtBackwardScanner::TAmtBackwardScanner(std::vector<TAmtFormat *> formats) : FFormats(std::move(formats)) {}

// ---- settings ---------------------------------------------------------------------------------

bool TAmtBackwardScanner::Applicable(const TAmtParser &parser) {
  if (FParser != &parser || FTextSerial != parser.FTextSerial) [[unlikely]]
    StartText(parser);
  if (!FOwnFormats)
    return false;
  if (RefreshClasses(parser)) [[unlikely]] {
    // Settings changed after the scan began: what was read so far was read with the ones before,
    // so the formats go on with this text.
    if (parser.CurrentPos <= FLength)
      FOwnFormats = false;
    ForgetReading();
  }
  return FOwnFormats && Usable();
}

void TAmtBackwardScanner::StartText(const TAmtParser &parser) {
  FParser = &parser;
  FTextSerial = parser.FTextSerial;
  StartReading(parser);
  FOwnFormats = SameFormats(parser, FFormats);
}

// ---- the superscript exponent -----------------------------------------------------------------

void TAmtBackwardScanner::SuperscriptRuns(const TAmtParser &parser, int first, int before,
                                          std::array<TSuperRun, 4> &runs) {
  // The four power formats begin with their superscript digits. Each asks the host about every
  // digit until it refuses one, in the formats' order, at the digit's position less the skip
  // characters stepped over so far.
  const TAmtSuperscriptCheckEvent &check = parser.OnSuperscriptCheck;
  if (!check) { // every digit is superscript
    int count = 0, left = first;
    const int end = RunBack(cDigit, first, count, left);
    runs.fill({count, left, end});
    return;
  }
  // While the host accepts the digit for all four, as it does for every digit it calls
  // superscript, the four runs are one: four questions a digit, one count kept.
  int pos = first, taken = 0, left = first;
  bool accept[4] = {true, true, true, true};
  while (ClassAt(pos) == cDigit) {
    // Before this attempt the scan had read to before; within it, to pos.
    const int position = pos - (before <= pos ? FSkipsRead : SkipsFrom(pos));
    const char32_t ch = FBytes[pos];
    check(ch, position, accept[0]);
    check(ch, position, accept[1]);
    check(ch, position, accept[2]);
    check(ch, position, accept[3]);
    if (!(accept[0] && accept[1] && accept[2] && accept[3]))
      break;
    ++taken;
    left = pos;
    pos = Prev(pos);
  }
  runs.fill({taken, left, pos});
  if (ClassAt(pos) != cDigit)
    return;
  // Some refused the digit at pos, which ends their runs; the others go on alone.
  unsigned active = 0;
  for (std::size_t f = 0; f < runs.size(); ++f)
    if (accept[f]) {
      runs[f] = {taken + 1, pos, pos};
      active |= 1u << f;
    }
  pos = Prev(pos);
  while (active != 0 && ClassAt(pos) == cDigit) {
    const int position = pos - (before <= pos ? FSkipsRead : SkipsFrom(pos));
    for (std::size_t f = 0; f < runs.size(); ++f) {
      if (!(active & (1u << f)))
        continue;
      bool answer = true;
      check(char32_t(FBytes[pos]), position, answer);
      if (answer) {
        ++runs[f].Count;
        runs[f].Left = pos;
      } else {
        active &= ~(1u << f);
        runs[f].End = pos;
      }
    }
    pos = Prev(pos);
  }
  for (std::size_t f = 0; f < runs.size(); ++f)
    if (active & (1u << f))
      runs[f].End = pos;
}

// ---- the formats ------------------------------------------------------------------------------

TAmtBackwardScanner::TOutcome TAmtBackwardScanner::ReadInt(const TAttempt &a, TPiece *pieces) {
  int stop = 0;
  const TPiece sign = SignAt(a.End, a.Left, stop);
  if (pieces) {
    pieces[0] = sign;
    pieces[1] = {a.Left, a.First + 1, a.Digits};
  }
  return {true, stop, a.Digits + sign.Count};
}

TAmtBackwardScanner::TOutcome TAmtBackwardScanner::ReadFInt(const TAttempt &a, TPiece *pieces) {
  if (!pieces && ClassAt(a.End) != cThousand) {
    // The grouped run is the digit run: Int's length and stop, and Int comes first.
    const TOutcome same = ReadInt(a, nullptr);
    return {false, same.Stop, 0};
  }
  const TGrouped grouped = GroupedAt(a.First);
  if (!grouped.Valid)
    return {false, grouped.Stop, 0};
  int stop = 0;
  const TPiece sign = SignAt(grouped.Stop, grouped.Piece.From, stop);
  if (pieces) {
    pieces[0] = sign;
    pieces[1] = grouped.Piece;
  }
  return {true, stop, grouped.Piece.Count + sign.Count};
}

TAmtBackwardScanner::TOutcome TAmtBackwardScanner::ReadPointed(int format, const TAttempt &a,
                                                               TPiece *pieces) {
  if (ClassAt(a.End) != cDecimal)
    return {false, a.End, 0};
  const int point = a.End, p = Prev(point);
  const TPiece pointPiece{point, point + 1, 1}, fraction{a.Left, a.First + 1, a.Digits};
  int stop = 0;
  TPiece sign{}, whole{point, point, 0};
  if (format == fFloat) {
    int digits = 0, left = p;
    const int end = RunBack(cDigit, p, digits, left);
    if (digits == 0)
      return {false, p, 0};
    whole = {left, p + 1, digits};
    sign = SignAt(end, left, stop);
  } else if (format == fFFloat) {
    const TClass cls = ClassAt(p);
    if (cls != cDigit && cls != cThousand)
      return {false, p, 0};
    if (!pieces && cls == cDigit) {
      int digits = 0, left = p;
      const int end = RunBack(cDigit, p, digits, left);
      if (ClassAt(end) != cThousand) { // the grouped run is Float's whole part, and Float comes first
        SignAt(end, left, stop);
        return {false, stop, 0};
      }
    }
    const TGrouped grouped = GroupedAt(p);
    if (!grouped.Valid)
      return {false, grouped.Stop, 0};
    whole = grouped.Piece;
    sign = SignAt(grouped.Stop, whole.From, stop);
  } else { // fDecimal: nothing before the separator but the sign
    sign = SignAt(p, point, stop);
  }
  if (pieces) {
    int n = 0;
    pieces[n++] = sign;
    if (format != fDecimal)
      pieces[n++] = whole;
    pieces[n++] = pointPiece;
    pieces[n] = fraction;
  }
  return {true, stop, sign.Count + whole.Count + 1 + a.Digits};
}

TAmtBackwardScanner::TOutcome TAmtBackwardScanner::Mantissa(bool pointRequired, int p, int length,
                                                            TPiece *pieces, int &count) {
  int stop = 0;
  if (pointRequired) { // digits D digits
    count = 4;
    int fraction = 0, fractionLeft = p;
    const int point = RunBack(cDigit, p, fraction, fractionLeft);
    if (fraction == 0)
      return {false, p, 0};
    if (ClassAt(point) != cDecimal)
      return {false, point, 0};
    const int wholeAt = Prev(point);
    int whole = 0, wholeLeft = wholeAt;
    const int end = RunBack(cDigit, wholeAt, whole, wholeLeft);
    if (whole == 0)
      return {false, wholeAt, 0};
    const TPiece sign = SignAt(end, wholeLeft, stop);
    if (pieces) {
      pieces[0] = sign;
      pieces[1] = {wholeLeft, wholeAt + 1, whole};
      pieces[2] = {point, point + 1, 1};
      pieces[3] = {fractionLeft, p + 1, fraction};
    }
    return {true, stop, length + sign.Count + whole + 1 + fraction};
  }
  count = 3; // D? digits
  const bool point = ClassAt(p) == cDecimal;
  const int wholeAt = point ? Prev(p) : p;
  int whole = 0, wholeLeft = wholeAt;
  const int end = RunBack(cDigit, wholeAt, whole, wholeLeft);
  if (whole == 0)
    return {false, wholeAt, 0};
  const TPiece sign = SignAt(end, wholeLeft, stop);
  if (pieces) {
    pieces[0] = sign;
    pieces[1] = {wholeLeft, wholeAt + 1, whole};
    pieces[2] = point ? TPiece{p, p + 1, 1} : TPiece{wholeAt + 1, wholeAt + 1, 0};
  }
  return {true, stop, length + sign.Count + whole + (point ? 1 : 0)};
}

TAmtBackwardScanner::TOutcome TAmtBackwardScanner::ReadLetter(int format, const TAttempt &a, TPiece *pieces) {
  // The exponent's digits and sign, the letter, then the mantissa.
  int letter = 0;
  const TPiece sign = SignAt(a.End, a.Left, letter);
  if (ClassAt(letter) != cE)
    return {false, letter, 0};
  int count = 0;
  const TOutcome out = Mantissa(format == fExp1, Prev(letter), sign.Count + 1 + a.Digits, pieces, count);
  if (out.Done && pieces) {
    pieces[count] = {letter, letter + 1, 1};
    pieces[count + 1] = sign;
    pieces[count + 2] = {a.Left, a.First + 1, a.Digits};
  }
  return out;
}

TAmtBackwardScanner::TOutcome TAmtBackwardScanner::ReadPower(int format, const TSuperRun &run,
                                                             const TAttempt &a, TPiece *pieces) {
  // The superscript exponent and its sign, "10", spaces, the multiplication sign, spaces, then
  // the mantissa.
  if (run.Count == 0)
    return {false, a.First, 0};
  int zero = 0;
  const TPiece sign = SignAt(run.End, run.Left, zero);
  if (FBytes[zero] != '0')
    return {false, zero, 0};
  const int one = Prev(zero);
  if (FBytes[one] != '1')
    return {false, one, 0};
  const int spacesAt = Prev(one);
  int spaces1 = 0, left1 = spacesAt + 1;
  const int mul = RunBack(cSpace, spacesAt, spaces1, left1);
  if (ClassAt(mul) != (format == fExp3 || format == fExp4 ? cStar : cX))
    return {false, mul, 0};
  const int spaces2At = Prev(mul);
  int spaces2 = 0, left2 = spaces2At + 1;
  const int p = RunBack(cSpace, spaces2At, spaces2, left2);
  int count = 0;
  const TOutcome out = Mantissa(format == fExp3 || format == fExp5, p,
                                spaces2 + 1 + spaces1 + 2 + sign.Count + run.Count, pieces, count);
  if (out.Done && pieces) {
    pieces[count] = {left2, spaces2At + 1, spaces2};
    pieces[count + 1] = {mul, mul + 1, 1};
    pieces[count + 2] = {left1, spacesAt + 1, spaces1};
    pieces[count + 3] = {one, zero + 1, 2};
    pieces[count + 4] = sign;
    pieces[count + 5] = {run.Left, a.First + 1, run.Count};
  }
  return out;
}

TAmtBackwardScanner::TOutcome TAmtBackwardScanner::Read(int format, const TAttempt &a, TPiece *pieces) {
  switch (format) {
  case fInt:
    return ReadInt(a, pieces);
  case fFInt:
    return ReadFInt(a, pieces);
  case fFloat:
  case fFFloat:
  case fDecimal:
    return ReadPointed(format, a, pieces);
  case fExp1:
  case fExp2:
    return ReadLetter(format, a, pieces);
  default:
    return ReadPower(format, FSuper[static_cast<std::size_t>(format - fExp3)], a, pieces);
  }
}

// ---- one attempt ------------------------------------------------------------------------------

unsigned TAmtBackwardScanner::WorthReading(const TAttempt &a, TClass before) const {
  // Int reads the digits and a sign before them; it stops at a.End, or before a sign there. A
  // format bound to fail at a.End, or on the sign as Int stops, changes neither the winner nor how
  // far the attempt read: only the character before the digits is looked at to tell.
  unsigned worth = 1u << fInt;
  switch (before) {
  case cThousand: // the grouped run is the digit run unless a separator ends it
    worth |= 1u << fFInt;
    break;
  case cDecimal:
    worth |= 1u << fFloat | 1u << fFFloat | 1u << fDecimal;
    break;
  case cE:
  case cSign: // the exponent letter, or the exponent's sign and the letter before it
    worth |= 1u << fExp1 | 1u << fExp2;
    break;
  default:
    break;
  }
  // The superscript digits, then a sign or the "0" of "10" before them: a.End is no digit, so
  // when every digit was superscript only a sign there can lead on to the "10".
  for (std::size_t f = 0; f < FSuper.size(); ++f) {
    const TSuperRun &run = FSuper[f];
    if (run.Count > 0 && (run.End != a.End || before == cSign))
      worth |= 1u << (fExp3 + static_cast<int>(f));
  }
  return worth;
}

bool TAmtBackwardScanner::Attempt(TAmtParser &parser) {
  TAttempt a;
  a.Start = parser.CurrentPos;
  a.Before = FMinRead;
  a.First = Prev(a.Start);
  a.Left = a.First;
  a.End = RunBack(cDigit, a.First, a.Digits, a.Left);
  if (a.Digits == 0) {
    // Only the grouped digits take anything but a digit last: a separator, which they refuse
    // once the run ends.
    const int readTo = ClassAt(a.First) == cThousand ? GroupedAt(a.First).Stop : a.First;
    Conclude(parser, a.Start, readTo, -1, 0);
    // Every attempt that begins on the skip characters after the first character read reads
    // what this one read, and fails as it did.
    if (a.First < a.Start - 1) {
      parser.StartPos = a.First + 1;
      parser.CurrentPos = a.First;
      parser.SkippedInAttempt = 0;
    }
    return false;
  }
  SuperscriptRuns(parser, a.First, a.Before, FSuper);
  // Every format read as far as it goes; the attempt read as far as the one that went furthest.
  // The longest match wins, ties to the earlier format.
  int best = -1, length = 0, readTo = a.First;
  const TClass before = ClassAt(a.End);
  for (unsigned worth = WorthReading(a, before); worth != 0; worth &= worth - 1) {
    const int f = __builtin_ctz(worth); // in the formats' order
    const TOutcome out = Read(f, a, nullptr);
    readTo = std::min(readTo, out.Stop);
    if (out.Done && out.Length > length) {
      best = f;
      length = out.Length;
    }
  }
  FMatchCount = static_cast<int>(FFormats[static_cast<std::size_t>(best)]->Elements.size());
  Read(best, a, FMatch.data());
  Conclude(parser, a.Start, readTo, best, length);
  return true;
}

void TAmtBackwardScanner::Conclude(TAmtParser &parser, int start, int readTo, int best, int length) {
  readTo = std::max(readTo, 1);
  ReadTo(readTo);
  const int total = FSkipsRead;
  if (total > 0) {
    parser.SkippedTotal = total;
    parser.FSkipCountedTo = FSkipsBack[static_cast<std::size_t>(total) - 1];
  }
  parser.StartPos = start;
  // The skip characters this attempt stepped over.
  parser.SkippedInAttempt = SkipsFromFar(readTo) - SkipsFrom(start);
  if (best < 0) {
    parser.CurrentPos = start - 1;
    return;
  }
  // As the formats leave it: the end of the match less its length.
  parser.CurrentPos = start - length;
  parser.MatchPosition = parser.CurrentPos;
  TAmtFormat &format = *FFormats[static_cast<std::size_t>(best)];
  parser.MatchFormat = &format;
  parser.Found = true;
  HandOverMatch(parser, FMatch.data(), FMatchCount);
  format.State = msDone;
  format.CurrentIndex = 0; // the first element, the last in a backward scan, has finished
  std::u32string &text = parser.MatchText;
  const int from = FMatch[0].From, to = FMatch[static_cast<std::size_t>(FMatchCount - 1)].To;
  if (to - from == length) { // no character left out between the first piece and the last
    text.resize(static_cast<std::size_t>(length));
    AmtWidenShort(FBytes + from, text.data(), length);
    return;
  }
  text.clear();
  for (int i = 0; i < FMatchCount; ++i)
    AppendPiece(text, FMatch[static_cast<std::size_t>(i)]);
}

// ---- the scan ---------------------------------------------------------------------------------

bool TAmtBackwardScanner::FindNext(TAmtParser &parser) {
  if (!Applicable(parser))
    return false;
  if (parser.OnSuperscriptCheck)
    parser.MatchText.clear(); // a handler that looks at the parser finds no match yet
  parser.MatchPosition = -1;
  parser.Found = false;
  parser.MatchFormat = nullptr;
  // Where the formats were fed since the text was set, they stepped over every skip character
  // from the scan's position, and from the last one they counted, to the end.
  ReadTo(std::min(parser.CurrentPos, parser.FSkipCountedTo));
  while (parser.CurrentPos > 1) {
    const int to = SkipHopeless(parser.CurrentPos);
    if (to != parser.CurrentPos) {
      // As if the attempt after each of these characters had been made and had failed; they
      // hold no skip character, so they are not looked at again for one.
      PassedWithoutSkips(to, parser.CurrentPos);
      parser.StartPos = to + 1;
      parser.CurrentPos = to;
      parser.SkippedInAttempt = 0;
      ReadTo(to);
      if (to <= 1)
        break;
    }
    if (Attempt(parser))
      return true;
  }
  parser.MatchText.clear();
  return true;
}

void TAmtBackwardScanner::FillMatch(TAmtParser &parser) {
  FillElements(*parser.MatchFormat, FMatch.data(), FMatchCount);
}
