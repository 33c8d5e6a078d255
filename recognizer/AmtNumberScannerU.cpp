#include "recognizer/AmtNumberScannerU.h"

#include <algorithm>

#include "recognizer/AmtCharScanU.h"
#include "sysutils/Encoding.h"

using enum TAmtMatchState;

namespace {

// The formats in the number parser's order.
enum : int { fInt, fFInt, fFloat, fFFloat, fDecimal, fExp1, fExp2, fExp3, fExp4, fExp5, fExp6, FormatCount };

} // namespace

TAmtNumberScanner::TAmtNumberScanner(std::vector<TAmtFormat *> formats)
    : FFormats(std::move(formats)), FBackward(FFormats) {}

// ---- settings ---------------------------------------------------------------------------------

inline bool TAmtNumberScanner::Applicable(const TAmtParser &parser) {
  if (parser.Direction != AmtForward)
    return false;
  // Asked at every FindNext: a new text or new settings are the rare case.
  if (FParser != &parser || FTextSerial != parser.FTextSerial) [[unlikely]]
    StartText(parser);
  if (!FOwnFormats)
    return false;
  if (RefreshClasses(parser)) [[unlikely]]
    FRun.First = 0; // read with the separators before; its storage is kept
  return Usable();
}

void TAmtNumberScanner::StartText(const TAmtParser &parser) {
  FParser = &parser;
  FTextSerial = parser.FTextSerial;
  StartBytes(parser);
  FRun.First = 0; // its storage is kept for the next run
  // The formats are the parser's own unless a caller has changed its list.
  FOwnFormats = SameFormats(parser, FFormats);
}

// ---- reading ----------------------------------------------------------------------------------

int TAmtNumberScanner::SuperscriptRun(int pos, int &count) {
  // Each digit is confirmed by the host, as the superscript element asks it: at the digit's
  // position less the skip characters stepped over so far, which in a scan of the formats are
  // those before the furthest character read, by this attempt or an earlier one.
  const TAmtSuperscriptCheckEvent &check = FParser->OnSuperscriptCheck;
  while (ClassAt(pos) == cDigit) {
    if (check) {
      const int readTo = std::max(FReadBeforeAttempt, pos);
      bool accept = true;
      check(char32_t(FBytes[pos]), pos - SkipsBefore(readTo), accept);
      if (!accept)
        break; // refused: the digits end here
    }
    ++count;
    pos = Next(pos);
  }
  return pos;
}

// ---- the tails after the mantissa -------------------------------------------------------------

void TAmtNumberScanner::LetterTail(int pos, TTail &tail, TPiece *pieces) {
  tail.Stop = tail.MulPos = pos;
  if (ClassAt(pos) != cE)
    return;
  const int afterE = Next(pos);
  const int sign = ClassAt(afterE) == cSign ? 1 : 0;
  const int digitsAt = sign ? Next(afterE) : afterE;
  int digits = 0;
  const int end = DigitRun(digitsAt, digits);
  tail.Stop = end;
  if (digits == 0)
    return;
  tail.Done = true;
  tail.Length = 1 + sign + digits;
  pieces[0] = {pos, pos + 1, 1};
  pieces[1] = {afterE, afterE + sign, sign};
  pieces[2] = {digitsAt, end, digits};
  tail.PieceCount = 3;
}

void TAmtNumberScanner::MulTail(int pos, TTail &tail, TPiece *pieces) {
  tail.Stop = tail.MulPos = pos;
  const TClass firstClass = ClassAt(pos);
  if (firstClass != cSpace && firstClass != cStar && firstClass != cX)
    return;
  int spaces1 = 0;
  const int mul = Spaces(pos, spaces1);
  tail.Stop = tail.MulPos = mul;
  const TClass mulClass = ClassAt(mul);
  if (mulClass != cStar && mulClass != cX)
    return;
  tail.Mul = mulClass == cStar ? U'*' : U'x';
  int spaces2 = 0;
  const int afterMul = Next(mul);
  const int one = Spaces(afterMul, spaces2);
  tail.Stop = one;
  if (FBytes[one] != '1')
    return;
  const int zero = Next(one);
  tail.Stop = zero;
  if (FBytes[zero] != '0')
    return;
  const int afterTen = Next(zero);
  const int sign = ClassAt(afterTen) == cSign ? 1 : 0;
  const int digitsAt = sign ? Next(afterTen) : afterTen;
  int digits = 0;
  const int end = SuperscriptRun(digitsAt, digits);
  tail.Stop = end;
  if (digits == 0)
    return;
  tail.Done = true;
  tail.Length = spaces1 + 1 + spaces2 + 2 + sign + digits;
  pieces[0] = {pos, mul, spaces1};
  pieces[1] = {mul, mul + 1, 1};
  pieces[2] = {afterMul, one, spaces2};
  pieces[3] = {one, zero + 1, 2};
  pieces[4] = {afterTen, afterTen + sign, sign};
  pieces[5] = {digitsAt, end, digits};
  tail.PieceCount = 6;
}

// ---- grouped digits ---------------------------------------------------------------------------

void TAmtNumberScanner::BuildGroupRun(int p) {
  // The run is read once; every attempt that begins inside it (a hostile "1,1,1,..." begins one
  // at every character) reads its answer from here instead of reading the run again.
  FRun.First = p;
  FRun.Seps.clear();
  std::vector<int> &before = FRun.DigitsBefore;
  before.clear();
  int digits = 0;
  bool lastWasSep = false;
  int pos = p;
  for (TClass cls = ClassAt(pos); cls == cDigit || cls == cThousand; cls = ClassAt(pos)) {
    if (cls == cDigit) {
      ++digits;
      lastWasSep = false;
    } else {
      FRun.Seps.push_back(pos);
      before.push_back(digits);
      digits = 0;
      lastWasSep = true;
    }
    pos = Next(pos);
  }
  FRun.End = pos;
  FRun.TrailingSep = lastWasSep ? FRun.Seps.back() : 0;
  const std::size_t all = FRun.Seps.size();
  if (lastWasSep)
    FRun.Seps.pop_back(); // a separator that ends the run is left to the text after the number
  const std::size_t count = FRun.Seps.size();
  FRun.GroupsOkFrom.assign(count, 0);
  bool ok = true;
  for (std::size_t j = count; j-- > 0;) {
    const int group = j + 1 < all ? before[j + 1] : digits;
    ok = ok && group % 3 == 0;
    FRun.GroupsOkFrom[j] = ok;
  }
}

bool TAmtNumberScanner::GroupedAt(int p, TPiece &data, int &end, bool &valid) {
  if (!(FRun.First != 0 && p >= FRun.First && p < FRun.End))
    BuildGroupRun(p);
  end = FRun.End;
  // Forward, a separator first is refused, also when it is all that is left.
  valid = ClassAt(p) == cDigit;
  if (!valid)
    return false;
  const int dataEnd = FRun.TrailingSep ? FRun.TrailingSep : FRun.End;
  data = {p, dataEnd, dataEnd - p - CountSkips(p, dataEnd)};
  const auto sep = std::upper_bound(FRun.Seps.begin(), FRun.Seps.end(), p);
  valid = sep == FRun.Seps.end() || FRun.GroupsOkFrom[static_cast<std::size_t>(sep - FRun.Seps.begin())];
  return valid;
}

bool TAmtNumberScanner::ShortGroupRun(int p, TPiece &data, int &end, bool &valid) {
  // A table's "12,500" read straight through, as GroupedAt would answer for a run beginning at
  // the digit p. A run already read, or a long one, is left to GroupedAt, which reads it once for
  // every attempt that begins inside it.
  if (FRun.First != 0 && p >= FRun.First && p < FRun.End)
    return false;
  constexpr int Longest = 32;
  int pos = p, reads = 0, digits = 0, seps = 0, lastSep = 0;
  bool ok = true, trailing = false;
  for (TClass cls = ClassAt(pos); cls == cDigit || cls == cThousand; cls = ClassAt(pos)) {
    if (++reads > Longest)
      return false;
    trailing = cls == cThousand;
    if (cls == cDigit) {
      ++digits;
    } else {
      ok = ok && (seps == 0 || digits % 3 == 0); // the group right of the separator before
      ++seps;
      lastSep = pos;
      digits = 0;
    }
    pos = Next(pos);
  }
  // A separator that ends the run is left to the text after the number; the group after the last
  // separator kept is checked here.
  ok = ok && (trailing || seps == 0 || digits % 3 == 0);
  end = pos;
  const int dataEnd = trailing ? lastSep : pos;
  data = {p, dataEnd, dataEnd - p - CountSkips(p, dataEnd)};
  valid = ok;
  return true;
}

// ---- one attempt ------------------------------------------------------------------------------

bool TAmtNumberScanner::Attempt(TAmtParser &parser) {
  const int start = parser.CurrentPos;
  FReadBeforeAttempt = FMaxRead;
  const int first = Next(start);
  const int sign = ClassAt(first) == cSign ? 1 : 0;
  const int p = sign ? Next(first) : first;
  const TPiece signPiece{first, first + sign, sign};
  const TClass pClass = ClassAt(p);
  if (pClass != cDigit && pClass != cDecimal && pClass != cThousand) {
    // No digit, separator or decimal separator after the sign: every format fails right there.
    Fail(parser, start, first, std::min(p, FLength));
    return false;
  }
  if (pClass == cThousand) {
    // Only the grouped formats take a separator first, and they refuse it once the run ends.
    const int afterSep = Next(p);
    const TClass afterClass = ClassAt(afterSep);
    if (afterClass != cDigit && afterClass != cThousand) { // a separator in prose, as this one
      Fail(parser, start, first, std::min(afterSep, FLength));
      return false;
    }
    TPiece unused{p, p, 0};
    int endG = p;
    bool valid = false;
    GroupedAt(p, unused, endG, valid);
    Fail(parser, start, first, std::min(endG, FLength));
    return false;
  }
  if (pClass == cDecimal)
    return DecimalOnly(parser, start, first, signPiece, p);

  // sign digits [D digits]: the mantissas of Int, Float and the exponent formats. The common
  // shapes are settled by reading each on its own: a separator right after the digits (only the
  // grouped formats go on), or digits with or without decimals and what may follow them.
  int digitsA = 0;
  const int endA = DigitRun(p, digitsA);
  const TPiece digitsPieceA{p, endA, digitsA};
  const TClass afterA = ClassAt(endA);
  if (afterA == cThousand)
    return GroupedNumber(parser, {start, signPiece, digitsPieceA, {}, {}});
  if (afterA != cDecimal)
    return MantissaAndTail(parser, {start, signPiece, digitsPieceA, {endA, endA, 0}, {}}, false, endA);
  const int afterPoint = Next(endA);
  int digitsB = 0;
  const int endB = DigitRun(afterPoint, digitsB);
  if (digitsB > 0)
    return MantissaAndTail(parser,
                           {start, signPiece, digitsPieceA, {endA, endA + 1, 1}, {afterPoint, endB, digitsB}},
                           true, endB);
  // Only "digits D" with no digit after it is left: every format is followed to its end.
  return AllFormats(parser, first,
                    {start, signPiece, digitsPieceA, {endA, endA + 1, 1}, {afterPoint, endB, 0}});
}

bool TAmtNumberScanner::AllFormats(TAmtParser &parser, int first, const THead &head) {
  const int start = head.Start, p = head.Whole.From, endA = head.Whole.To, digitsA = head.Whole.Count;
  const int sign = head.Sign.Count, mantissa = sign + digitsA;
  const int afterPoint = head.Fraction.From, endB = head.Fraction.To, digitsB = head.Fraction.Count;
  const TPiece &signPiece = head.Sign, &digitsPieceA = head.Whole;
  const bool hasA = ClassAt(p) == cDigit;
  const bool pointA = hasA && ClassAt(endA) == cDecimal;
  std::array<TOutcome, FormatCount> out;
  const auto fail = [](int stop) { return TOutcome{false, stop, 0}; };
  const auto done = [](int stop, int length) { return TOutcome{true, stop, length}; };
  out[fInt] = hasA ? done(endA, mantissa) : fail(p);
  out[fFloat] = !hasA          ? fail(p)
                : !pointA      ? fail(endA)
                : digitsB == 0 ? fail(afterPoint)
                               : done(endB, mantissa + 1 + digitsB);
  // The tails: after "digits D digits" for 6, 8 and 10; after "digits D?" for 7, 9 and 11.
  const bool floatDone = out[fFloat].Done;
  const int optionalEnd = afterPoint; // after the optional separator, taken or not
  TTail letterAfterFloat, mulAfterFloat, letterAfterOpt, mulAfterOpt;
  letterAfterFloat.Stop = letterAfterFloat.MulPos = mulAfterFloat.Stop = mulAfterFloat.MulPos = endB;
  letterAfterOpt.Stop = letterAfterOpt.MulPos = mulAfterOpt.Stop = mulAfterOpt.MulPos = optionalEnd;
  const TClass afterFloat = ClassAt(endB), afterOpt = ClassAt(optionalEnd);
  if (floatDone && afterFloat == cE)
    LetterTail(endB, letterAfterFloat, letterAfterFloat.Pieces.data());
  if (floatDone && (afterFloat == cSpace || afterFloat == cStar || afterFloat == cX))
    MulTail(endB, mulAfterFloat, mulAfterFloat.Pieces.data());
  if (hasA && afterOpt == cE)
    LetterTail(optionalEnd, letterAfterOpt, letterAfterOpt.Pieces.data());
  if (hasA && (afterOpt == cSpace || afterOpt == cStar || afterOpt == cX))
    MulTail(optionalEnd, mulAfterOpt, mulAfterOpt.Pieces.data());
  const auto withTail = [&](const TTail &tail, int head, char32_t mul) {
    if (mul != 0 && tail.Mul != mul)
      return fail(tail.MulPos);
    return tail.Done ? done(tail.Stop, head + tail.Length) : fail(tail.Stop);
  };
  const int floatHead = mantissa + 1 + digitsB;
  const int optHead = mantissa + (pointA ? 1 : 0);
  out[fExp1] = floatDone ? withTail(letterAfterFloat, floatHead, 0) : out[fFloat];
  out[fExp3] = floatDone ? withTail(mulAfterFloat, floatHead, U'*') : out[fFloat];
  out[fExp5] = floatDone ? withTail(mulAfterFloat, floatHead, U'x') : out[fFloat];
  out[fExp2] = hasA ? withTail(letterAfterOpt, optHead, 0) : fail(p);
  out[fExp4] = hasA ? withTail(mulAfterOpt, optHead, U'*') : fail(p);
  out[fExp6] = hasA ? withTail(mulAfterOpt, optHead, U'x') : fail(p);

  // sign grouped [D digits]. Without a separator right after the digits the group run is the
  // digit run: the same lengths and stops as Int and Float, which come first and win the tie.
  TPiece grouped{p, p, 0};
  int endG = p;
  int afterPointC = p, endC = p, digitsC = 0;
  const bool runHasSep = ClassAt(p) == cThousand || (hasA && ClassAt(endA) == cThousand);
  if (!runHasSep) {
    out[fFInt] = hasA ? out[fInt] : fail(p);
    out[fFFloat] = hasA ? out[fFloat] : fail(p);
    out[fFInt].Length = out[fFFloat].Length = 0; // never longer than the format before it
    out[fFInt].Done = out[fFFloat].Done = false;
  } else {
    bool valid = false;
    GroupedAt(p, grouped, endG, valid);
    const bool pointG = valid && ClassAt(endG) == cDecimal;
    afterPointC = pointG ? Next(endG) : endG;
    endC = pointG ? DigitRun(afterPointC, digitsC) : afterPointC;
    out[fFInt] = valid ? done(endG, sign + grouped.Count) : fail(endG);
    out[fFFloat] = !valid || !pointG ? fail(endG)
                   : digitsC == 0    ? fail(afterPointC)
                                     : done(endC, sign + grouped.Count + 1 + digitsC);
  }

  out[fDecimal] = fail(p); // a digit first

  // The longest match wins, ties to the earlier format; the attempt read as far as the format
  // that stopped last.
  int best = -1, length = 0, readTo = first;
  for (int f = 0; f < FormatCount; ++f) {
    readTo = std::max(readTo, out[static_cast<std::size_t>(f)].Stop);
    if (out[static_cast<std::size_t>(f)].Done && out[static_cast<std::size_t>(f)].Length > length) {
      best = f;
      length = out[static_cast<std::size_t>(f)].Length;
    }
  }
  readTo = std::min(readTo, FLength);
  if (best < 0) {
    Fail(parser, start, first, readTo);
    return false;
  }

  // The pieces of the winner, one per element.
  const TPiece pointPieceA{endA, endA + 1, 1};
  const TPiece optPiece = pointA ? pointPieceA : TPiece{endA, endA, 0};
  const TPiece digitsPieceB{afterPoint, endB, digitsB};
  std::array<TPiece, MaxElements> &m = FMatch;
  int n = 0;
  const auto add = [&](TPiece piece) { m[static_cast<std::size_t>(n++)] = piece; };
  const auto addTail = [&](const TTail &tail) {
    for (int i = 0; i < tail.PieceCount; ++i)
      add(tail.Pieces[static_cast<std::size_t>(i)]);
  };
  add(signPiece);
  switch (best) {
  case fInt:
    add(digitsPieceA);
    break;
  case fFInt:
    add(grouped);
    break;
  case fFloat:
  case fExp1:
  case fExp3:
  case fExp5:
    add(digitsPieceA);
    add(pointPieceA);
    add(digitsPieceB);
    if (best == fExp1)
      addTail(letterAfterFloat);
    else if (best != fFloat)
      addTail(mulAfterFloat);
    break;
  case fFFloat:
    add(grouped);
    add(TPiece{endG, endG + 1, 1});
    add(TPiece{afterPointC, endC, digitsC});
    break;
  default: // fExp2, fExp4, fExp6
    add(digitsPieceA);
    add(optPiece);
    addTail(best == fExp2 ? letterAfterOpt : mulAfterOpt);
    break;
  }
  FMatchCount = n;
  Conclude(parser, start, readTo, best, length);
  return true;
}

bool TAmtNumberScanner::GroupedNumber(TAmtParser &parser, const THead &head) {
  // "digits S": Int has matched the digits and stopped; Float and the exponent formats fail on the
  // separator; the grouped formats read on, the furthest of all.
  TPiece grouped{};
  int endG = head.Whole.To;
  bool valid = false;
  if (!ShortGroupRun(head.Whole.From, grouped, endG, valid))
    GroupedAt(head.Whole.From, grouped, endG, valid);
  FMatch[0] = head.Sign;
  FMatch[1] = head.Whole;
  FMatchCount = 2;
  int best = fInt, length = head.Sign.Count + head.Whole.Count, readTo = endG;
  if (valid && ClassAt(endG) == cDecimal) {
    const int afterPoint = Next(endG);
    int digits = 0;
    readTo = DigitRun(afterPoint, digits);
    if (digits > 0) {
      FMatch[1] = grouped;
      FMatch[2] = {endG, endG + 1, 1};
      FMatch[3] = {afterPoint, readTo, digits};
      FMatchCount = 4;
      best = fFFloat;
      length = head.Sign.Count + grouped.Count + 1 + digits;
    }
  }
  if (valid && best == fInt && head.Sign.Count + grouped.Count > length) { // a tie goes to Int
    FMatch[1] = grouped;
    best = fFInt;
    length = head.Sign.Count + grouped.Count;
  }
  Conclude(parser, head.Start, std::min(readTo, FLength), best, length);
  return true;
}

bool TAmtNumberScanner::MantissaAndTail(TAmtParser &parser, const THead &head, bool fraction, int at) {
  // The mantissa ("digits D digits" when fraction, else "digits") is followed by the one tail its
  // next character can begin, if any (in a table mostly none: a tab, a line end); every other
  // format stopped reading before it. The tail's pieces go straight after the mantissa's: sign,
  // digits, the decimal separator (or the optional one not taken) and, with a fraction, its digits.
  FMatch[0] = head.Sign;
  FMatch[1] = head.Whole;
  FMatch[2] = head.Point;
  FMatch[3] = head.Fraction;
  const int headPieces = fraction ? 4 : 3;
  TTail tail;
  tail.Stop = tail.MulPos = at;
  const TClass next = ClassAt(at);
  if (next == cE)
    LetterTail(at, tail, &FMatch[static_cast<std::size_t>(headPieces)]);
  else if (next == cSpace || next == cStar || next == cX)
    MulTail(at, tail, &FMatch[static_cast<std::size_t>(headPieces)]);
  const int headLength = head.Sign.Count + head.Whole.Count + (fraction ? 1 + head.Fraction.Count : 0);
  int best = fraction ? fFloat : fInt;
  FMatchCount = fraction ? 4 : 2;
  if (tail.Done) {
    FMatchCount = headPieces + tail.PieceCount;
    best = tail.Mul == 0      ? (fraction ? fExp1 : fExp2)
           : tail.Mul == U'*' ? (fraction ? fExp3 : fExp4)
                              : (fraction ? fExp5 : fExp6);
  }
  Conclude(parser, head.Start, std::min(tail.Stop, FLength), best,
           headLength + (tail.Done ? tail.Length : 0));
  return true;
}

bool TAmtNumberScanner::DecimalOnly(TAmtParser &parser, int start, int first, TPiece signPiece, int p) {
  // A decimal separator first: every other format fails on it.
  const int afterPoint = Next(p);
  int digits = 0;
  const int end = DigitRun(afterPoint, digits);
  if (digits == 0) {
    Fail(parser, start, first, std::min(afterPoint, FLength));
    return false;
  }
  FMatch[0] = signPiece;
  FMatch[1] = {p, p + 1, 1};
  FMatch[2] = {afterPoint, end, digits};
  FMatchCount = 3;
  Conclude(parser, start, std::min(end, FLength), fDecimal, signPiece.Count + 1 + digits);
  return true;
}

void TAmtNumberScanner::Fail(TAmtParser &parser, int start, int first, int readTo) {
  Conclude(parser, start, readTo, -1, 0);
  // Every attempt that begins on the skip characters before the first character read reads
  // what this one read, and fails as it did.
  if (first > start + 1 && first <= FLength) {
    parser.StartPos = first - 1;
    parser.CurrentPos = first;
  }
}

void TAmtNumberScanner::Conclude(TAmtParser &parser, int startPos, int readTo, int best, int length) {
  FMaxRead = std::max(FMaxRead, readTo);
  const int skipped = CountSkips(startPos + 1, readTo);
  // Every skip character before the furthest character read has been stepped over once.
  if (!FSkips.empty() && FSkips.back() > parser.FSkipCountedTo) {
    parser.FSkipCountedTo = FSkips.back();
    parser.SkippedTotal = static_cast<int>(FSkips.size());
  }
  parser.StartPos = startPos;
  parser.SkippedInAttempt = skipped;
  if (best < 0) {
    parser.CurrentPos = startPos + 1;
    return;
  }
  parser.CurrentPos = startPos + length + skipped;
  parser.MatchPosition = startPos + 1;
  TAmtFormat &format = *FFormats[static_cast<std::size_t>(best)];
  parser.MatchFormat = &format;
  parser.Found = true;
  HandOverMatch(parser, FMatch.data(), FMatchCount);
  format.State = msDone;
  format.CurrentIndex = static_cast<int>(format.Elements.size()) - 1;
  // Every character of a match is ASCII (the separators included), so the narrowed copy holds
  // it as it is, and the larger text need not be read again.
  std::u32string &text = parser.MatchText;
  const int from = FMatch[0].From, to = FMatch[static_cast<std::size_t>(FMatchCount - 1)].To;
  if (to - from == length) { // no character left out between the first piece and the last
    // Into the room the text keeps from the match before.
    text.resize(static_cast<std::size_t>(length));
    AmtWidenShort(FBytes + from, text.data(), length);
    return;
  }
  text.clear();
  for (int i = 0; i < FMatchCount; ++i)
    AppendPiece(text, FMatch[static_cast<std::size_t>(i)]);
}

// ---- the scan ---------------------------------------------------------------------------------

bool TAmtNumberScanner::FindNext(TAmtParser &parser) {
  FBackwardMatch = parser.Direction != AmtForward;
  if (FBackwardMatch)
    return FBackward.FindNext(parser);
  if (!Applicable(parser))
    return false;
  // The last match's text is kept until this scan ends without a match, so that the next match
  // reuses its characters' room instead of filling it again; a superscript handler, which may look
  // at the parser while it is asked, finds it cleared as before.
  if (parser.OnSuperscriptCheck)
    parser.MatchText.clear();
  parser.MatchPosition = -1;
  parser.Found = false;
  parser.MatchFormat = nullptr;
  // Where the formats were fed since the text was set, the skip characters they stepped over:
  // they read at least up to where the scan stands and past the last skip character they counted.
  NoteSkipsUpTo(parser.CurrentPos);
  if (parser.SkippedTotal > 0)
    NoteSkipsUpTo(parser.FSkipCountedTo + 1);
  while (parser.CurrentPos < FLength) {
    const int hopelessTo = SkipHopeless(parser.CurrentPos);
    if (hopelessTo != parser.CurrentPos) {
      // As if the attempt at the last of these characters had been made and had failed; they
      // hold no skip character.
      parser.StartPos = hopelessTo - 1;
      parser.CurrentPos = hopelessTo;
      parser.SkippedInAttempt = 0;
      FMaxRead = std::max(FMaxRead, hopelessTo);
      if (hopelessTo >= FLength)
        break;
    }
    if (Attempt(parser))
      return true;
  }
  parser.MatchText.clear();
  return true;
}

void TAmtNumberScanner::FillMatch(TAmtParser &parser) {
  if (FBackwardMatch) {
    FBackward.FillMatch(parser);
    return;
  }
  FillElements(*parser.MatchFormat, FMatch.data(), FMatchCount);
}

