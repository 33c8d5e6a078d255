#include "AmtNumberScannerU.h"

#include <algorithm>

#include "AmtCharScanU.h"

using enum TAmtMatchState;

namespace {

// The formats in the number parser's order.
enum : int { fInt, fFInt, fFloat, fFFloat, fDecimal, fExp1, fExp2, fExp3, fExp4, fExp5, fExp6, FormatCount };

} // namespace

TAmtNumberScanner::TAmtNumberScanner(std::vector<TAmtFormat *> formats) : FFormats(std::move(formats)) {}

// ---- settings ---------------------------------------------------------------------------------

void TAmtNumberScanner::SetUpClasses(const TAmtParser &parser) {
  FDecimal = parser.DecimalSeparatorInForce();
  FThousand = parser.ThousandSeparatorInForce();
  FSkipChars = parser.SkipChars;
  FSkipEnabled = parser.SkipEnabled;
  FClassesValid = true;
  FRun = {};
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

inline void TAmtNumberScanner::RefreshClasses(const TAmtParser &parser) {
  const std::u32string &skips = parser.SkipChars;
  bool same = FClassesValid && parser.DecimalSeparatorInForce() == FDecimal &&
              parser.ThousandSeparatorInForce() == FThousand && parser.SkipEnabled == FSkipEnabled &&
              skips.size() == FSkipChars.size();
  for (std::size_t i = 0; same && i < skips.size(); ++i) // asked at every match: no library call
    same = skips[i] == FSkipChars[i];
  if (!same)
    SetUpClasses(parser);
}

bool TAmtNumberScanner::Applicable(const TAmtParser &parser) {
  if (parser.Direction != AmtForward)
    return false;
  if (FParser != &parser || FTextSerial != parser.FTextSerial)
    StartText(parser);
  if (!FOwnFormats)
    return false;
  RefreshClasses(parser);
  return FUsable;
}

void TAmtNumberScanner::StartText(const TAmtParser &parser) {
  FParser = &parser;
  FTextSerial = parser.FTextSerial;
  FText = parser.Text.data() - 1; // 1-based
  FLength = parser.TextLength;
  if (FBytesSerial != FTextSerial || FBytes.size() != static_cast<std::size_t>(FLength) + 1) {
    FBytes.assign(1, 255);
    AmtNarrowAppend(FBytes, parser.Text.data(), parser.Text.size());
  }
  FBytes.push_back(255); // after the text
  FBytesSerial = 0;
  FSkips.clear();
  FLastNoted = 0;
  FMaxRead = 0;
  FRun = {};
  FCharsRead = 0;
  // The formats are the parser's own unless a caller has changed its list.
  FOwnFormats = parser.Formats.size() == FFormats.size();
  for (std::size_t i = 0; FOwnFormats && i < FFormats.size(); ++i)
    FOwnFormats = parser.Formats[i].get() == FFormats[i];
}

// ---- reading ----------------------------------------------------------------------------------

inline int TAmtNumberScanner::Next(int pos) {
  // As the parser's Advance: skip characters are stepped over, except the text's last character,
  // which is read; after the last character comes the end (read as the character 0). Every read
  // goes on from a position read before, so skip characters are met in text order.
  ++FCharsRead;
  if (pos >= FLength)
    return FLength + 1;
  ++pos;
  while (pos < FLength && ClassAt(pos) == cSkip) {
    if (pos > FLastNoted)
      NoteSkip(pos);
    ++pos;
  }
  return pos;
}

void TAmtNumberScanner::NoteSkip(int pos) {
  FSkips.push_back(pos);
  FLastNoted = pos;
}

inline int TAmtNumberScanner::DigitRun(int pos, int &count) {
  while (ClassAt(pos) == cDigit) {
    ++count;
    pos = Next(pos);
  }
  return pos;
}

int TAmtNumberScanner::SuperscriptRun(int pos, int &count) {
  // Each digit is confirmed by the host, as the superscript element asks it: at the digit's
  // position less the skip characters stepped over so far, which in a scan of the formats are
  // those before the furthest character read, by this attempt or an earlier one.
  const TAmtSuperscriptCheckEvent &check = FParser->OnSuperscriptCheck;
  while (ClassAt(pos) == cDigit) {
    if (check) {
      const int readTo = std::max(FReadBeforeAttempt, pos);
      const auto skipped = std::lower_bound(FSkips.begin(), FSkips.end(), readTo) - FSkips.begin();
      bool accept = true;
      check(FText[pos], pos - static_cast<int>(skipped), accept);
      if (!accept)
        break; // refused: the digits end here
    }
    ++count;
    pos = Next(pos);
  }
  return pos;
}

inline int TAmtNumberScanner::Spaces(int pos, int &count) {
  while (ClassAt(pos) == cSpace) {
    ++count;
    pos = Next(pos);
  }
  return pos;
}

bool TAmtNumberScanner::IsStarter(int pos) const {
  // A sign or a separator begins an attempt that reads past the next character only when that
  // character is a digit, a separator or a skip character; otherwise every format fails on the
  // next character, and no skip character is stepped over on the way.
  const TClass cls = ClassAt(pos);
  if (cls == cDigit || cls == cSkip)
    return true;
  if (cls != cSign && cls != cDecimal && cls != cThousand)
    return false;
  const TClass next = ClassAt(pos + 1);
  return next == cDigit || next == cDecimal || next == cThousand || next == cSkip;
}

void TAmtNumberScanner::BeginText(const TAmtParser &parser) {
  FBytes.assign(1, 255); // position 0, before the text
  // SetText gives the text its serial number after the conversion.
  FBytesSerial = parser.FTextSerial + 1;
}

void TAmtNumberScanner::TextAppended(const TAmtParser &parser, std::size_t from, std::size_t count) {
  // Narrowed while the new characters are still in the processor's cache; the scan then reads a
  // byte per character instead of four.
  if (FBytes.size() == from + 1)
    AmtNarrowAppend(FBytes, parser.Text.data() + from, count);
}

int TAmtNumberScanner::SkipHopeless(int pos) const {
  // A character of no class that can begin a number makes every format fail on it at once, and
  // so does a sign or separator that nothing can follow. Most of a text is such characters.
  int next = AmtFindStarter(FBytes.data(), pos + 1, FLength, FStarterChars);
  while (next <= FLength && !IsStarter(next))
    ++next;
  return next - 1;
}

void TAmtNumberScanner::NoteSkipsUpTo(int upTo) {
  // Positions the formats read while the shortcut was not in use.
  if (upTo <= FMaxRead)
    return;
  for (int pos = FMaxRead + 1; pos <= upTo && pos < FLength; ++pos)
    if (ClassAt(pos) == cSkip && pos > FLastNoted)
      NoteSkip(pos);
  FMaxRead = std::max(FMaxRead, upTo);
}

int TAmtNumberScanner::CountSkips(int from, int to) const {
  if (to <= from)
    return 0;
  if (FSkips.empty() || FSkips.back() < from)
    return 0;
  const auto first = std::lower_bound(FSkips.begin(), FSkips.end(), from);
  const auto last = std::lower_bound(first, FSkips.end(), to);
  return static_cast<int>(last - first);
}

// ---- the tails after the mantissa -------------------------------------------------------------

void TAmtNumberScanner::LetterTail(int pos, TTail &tail) {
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
  tail.Pieces[0] = {pos, pos + 1, 1};
  tail.Pieces[1] = {afterE, afterE + sign, sign};
  tail.Pieces[2] = {digitsAt, end, digits};
  tail.PieceCount = 3;
}

void TAmtNumberScanner::MulTail(int pos, TTail &tail) {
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
  if (FBytes[static_cast<std::size_t>(one)] != '1')
    return;
  const int zero = Next(one);
  tail.Stop = zero;
  if (FBytes[static_cast<std::size_t>(zero)] != '0')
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
  tail.Pieces[0] = {pos, mul, spaces1};
  tail.Pieces[1] = {mul, mul + 1, 1};
  tail.Pieces[2] = {afterMul, one, spaces2};
  tail.Pieces[3] = {one, zero + 1, 2};
  tail.Pieces[4] = {afterTen, afterTen + sign, sign};
  tail.Pieces[5] = {digitsAt, end, digits};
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
  std::array<TOutcome, FormatCount> out;
  const auto fail = [](int stop) { return TOutcome{false, stop, 0}; };
  const auto done = [](int stop, int length) { return TOutcome{true, stop, length}; };

  // sign digits [D digits]: the mantissas of Int, Float and the exponent formats.
  int digitsA = 0;
  const bool hasA = ClassAt(p) == cDigit;
  const int endA = hasA ? DigitRun(p, digitsA) : p;
  const bool pointA = hasA && ClassAt(endA) == cDecimal;
  const int afterPoint = pointA ? Next(endA) : endA;
  int digitsB = 0;
  const int endB = pointA ? DigitRun(afterPoint, digitsB) : afterPoint;
  const int mantissa = sign + digitsA;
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
    LetterTail(endB, letterAfterFloat);
  if (floatDone && (afterFloat == cSpace || afterFloat == cStar || afterFloat == cX))
    MulTail(endB, mulAfterFloat);
  if (hasA && afterOpt == cE)
    LetterTail(optionalEnd, letterAfterOpt);
  if (hasA && (afterOpt == cSpace || afterOpt == cStar || afterOpt == cX))
    MulTail(optionalEnd, mulAfterOpt);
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
  const TPiece digitsPieceA{p, endA, digitsA}, digitsPieceB{afterPoint, endB, digitsB};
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
  format.State = msDone;
  format.CurrentIndex = static_cast<int>(format.Elements.size()) - 1;
  // Every character of a match is ASCII (the separators included), so the narrowed copy holds
  // it as it is, and the larger text need not be read again.
  parser.MatchText.clear();
  const int from = FMatch[0].From, to = FMatch[static_cast<std::size_t>(FMatchCount - 1)].To;
  if (to - from == length) // no character left out between the first piece and the last
    AppendPiece(parser.MatchText, TPiece{from, to, length});
  else
    for (int i = 0; i < FMatchCount; ++i)
      AppendPiece(parser.MatchText, FMatch[static_cast<std::size_t>(i)]);
  parser.Found = true;
  parser.FMatchPending = true;
}

// ---- the scan ---------------------------------------------------------------------------------

bool TAmtNumberScanner::FindNext(TAmtParser &parser) {
  if (!Applicable(parser))
    return false;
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
  return true;
}

void TAmtNumberScanner::AppendPiece(std::u32string &out, const TPiece &piece) const {
  const std::uint8_t *bytes = FBytes.data();
  if (piece.To - piece.From == piece.Count) {
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(piece.Count));
    for (int i = 0; i < piece.Count; ++i)
      out[at + static_cast<std::size_t>(i)] = bytes[piece.From + i];
    return;
  }
  for (int pos = piece.From; pos < piece.To; ++pos)
    if (ClassAt(pos) != cSkip) // skip characters inside a piece were stepped over
      out += bytes[pos];
}

void TAmtNumberScanner::FillMatch(TAmtParser &parser) {
  TAmtFormat &format = *parser.MatchFormat;
  for (int i = 0; i < FMatchCount; ++i) {
    FPieceText.clear();
    AppendPiece(FPieceText, FMatch[static_cast<std::size_t>(i)]);
    format.Elements[static_cast<std::size_t>(i)]->FData.Assign(FPieceText.data(), FPieceText.size());
  }
  // Every element now holds characters: the next reset must clear them all.
  format.FFedLow = 0;
  format.FFedHigh = static_cast<int>(format.Elements.size()) - 1;
}
