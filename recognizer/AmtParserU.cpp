#include "recognizer/AmtParserU.h"

#include <algorithm>
#include <limits>

#include "recognizer/AmtCharScanU.h"
#include "sysutils/Encoding.h"
#include "sysutils/Exceptions.h"

using enum TAmtMatchState;

// ---- TAmtCharBuffer ---------------------------------------------------------------------------

void TAmtCharBuffer::Regrow() {
  // Room on both sides, with the content in the middle, so either end can grow again.
  const std::size_t length = Length();
  std::u32string bigger(std::max<std::size_t>(16, (length + 8) * 2), U'\0');
  const std::size_t front = (bigger.size() - length) / 2;
  std::copy(FBuf.begin() + static_cast<std::ptrdiff_t>(FFront),
            FBuf.begin() + static_cast<std::ptrdiff_t>(FBack),
            bigger.begin() + static_cast<std::ptrdiff_t>(front));
  FBuf.swap(bigger);
  FFront = front;
  FBack = front + length;
}

void TAmtCharBuffer::PushBack(char32_t ch) {
  if (FBack == FBuf.size())
    Regrow();
  FBuf[FBack++] = ch;
}

char32_t *TAmtCharBuffer::Prepare(std::size_t count) {
  if (FBuf.size() < count + 2) {
    FFront = FBack = 0;
    FBuf.assign((count + 8) * 2, U'\0');
  }
  FFront = (FBuf.size() - count) / 2;
  FBack = FFront + count;
  return FBuf.data() + FFront;
}

void TAmtCharBuffer::Assign(const char32_t *chars, std::size_t count) {
  std::copy(chars, chars + count, Prepare(count));
}

void TAmtCharBuffer::PushFront(char32_t ch) {
  if (FFront == 0)
    Regrow();
  FBuf[--FFront] = ch;
}

// ---- TAmtFormatElement ------------------------------------------------------------------------

void TAmtFormatElement::Reset() {
  State = msReady;
  FData.Clear();
}

void TAmtFormatElement::Feed(char32_t) {}

void TAmtFormatElement::AppendChar(char32_t Ch) {
  if (Parser->Direction == AmtForward)
    FData.PushBack(Ch);
  else
    FData.PushFront(Ch);
}

// ---- TAmtFormat -------------------------------------------------------------------------------

void TAmtFormat::ResetElements() {
  State = msReady;
  // Elements are offered characters only at CurrentIndex, so only those between the index an
  // attempt began at and the furthest one it reached need a reset; the first reset, and any after
  // the element list has changed, resets them all.
  const int count = static_cast<int>(Elements.size());
  const bool knownDirty = FResetCount == Elements.size();
  const int from = knownDirty ? std::max(FFedLow, 0) : 0;
  const int to = knownDirty ? std::min(FFedHigh, count - 1) : count - 1;
  for (int i = from; i <= to; ++i)
    Elements[static_cast<std::size_t>(i)]->Reset();
  FResetCount = Elements.size();
  CurrentIndex = FirstInScanOrder();
  FFedLow = count;
  FFedHigh = -1;
}

void TAmtFormat::Feed(char32_t Ch) {
  if (State != msReady && State != msTaking)
    return;
  // The element count and the scan direction are read once: no element changes either.
  const int count = static_cast<int>(Elements.size());
  const bool forward = Parser->Direction == AmtForward;
  const int step = forward ? 1 : -1;
  const int last = forward ? count - 1 : 0;
  const std::unique_ptr<TAmtFormatElement> *elements = Elements.data();
  // A character that ends one element is handed on until an element takes it, fails on it, or
  // the last element finishes on it.
  while (CurrentIndex >= 0 && CurrentIndex < count) {
    const int index = CurrentIndex;
    TAmtFormatElement &element = *elements[index];
    Parser->FFormatsFed = true;
    FFedLow = std::min(FFedLow, index);
    FFedHigh = std::max(FFedHigh, index);
    element.Feed(Ch);
    switch (element.State) {
    case msTaking:
      State = msTaking;
      return;
    case msDone:
      if (index == last) {
        State = msDone;
        return;
      }
      CurrentIndex = index + step;
      State = msTaking;
      break;
    case msFailed:
      State = msFailed;
      return;
    default:
      return;
    }
  }
}

std::size_t TAmtFormat::MatchedFrom() const {
  return Parser->Direction == AmtForward ? 0 : static_cast<std::size_t>(std::max(CurrentIndex, 0));
}

std::size_t TAmtFormat::MatchedTo() const {
  if (Elements.empty())
    return 0;
  const int last = static_cast<int>(Elements.size()) - 1;
  return static_cast<std::size_t>(Parser->Direction == AmtForward ? std::min(CurrentIndex, last) + 1
                                                                  : last + 1);
}

std::u32string TAmtFormat::GetMatchedText() const {
  std::u32string text;
  for (std::size_t i = MatchedFrom(); i < MatchedTo(); ++i)
    text += Elements[i]->Data();
  return text;
}

std::size_t TAmtFormat::GetMatchedLength() const {
  std::size_t length = 0;
  for (std::size_t i = MatchedFrom(); i < MatchedTo(); ++i)
    length += Elements[i]->Data().size();
  return length;
}

// ---- TAmtParser -------------------------------------------------------------------------------

TAmtParser::TAmtParser() : SkipChars{char32_t(10), char32_t(7)} {}

TAmtParser::~TAmtParser() = default;

void TAmtParser::SetSeparatorsInForce(char32_t decimalSeparator, char32_t thousandSeparator) {
  FDecimalInForce = decimalSeparator;
  FThousandInForce = thousandSeparator;
  // Which characters can begin a match depends on the separators.
  FStartFilter.Invalidate();
}

namespace {

void CheckTextLength(std::size_t length) {
  // Positions are 32-bit integers, one past either end included.
  if (length >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw Exception("The text is too long to be searched for numbers");
}

} // namespace

void TAmtParser::SetText(std::u32string AText, std::uint8_t ADirection) {
  CheckTextLength(AText.size());
  FText = std::move(AText);
  FTextMade = true;
  FHasNarrow = false;
  TextLength = static_cast<int>(FText.size());
  StartScan(ADirection);
}

void TAmtParser::SetText(std::string_view AText, std::uint8_t ADirection) {
  // Room for a byte per byte and the two ends; the storage of the text before is reused.
  if (FNarrowRoom < AText.size() + 2) {
    FNarrow = std::make_unique_for_overwrite<std::uint8_t[]>(AText.size() + 2);
    FNarrowRoom = AText.size() + 2;
  }
  FBeyond.clear();
  const std::size_t length = AmtNarrowUtf8(AText, FNarrow.get() + 1, FBeyond);
  FNarrow[0] = FNarrow[length + 1] = 255;
  FNarrowLength = length;
  CheckTextLength(length);
  FHasNarrow = true;
  FTextMade = false;
  TextLength = static_cast<int>(length);
  StartScan(ADirection);
}

void TAmtParser::MakeText() const {
  const std::size_t length = FNarrowLength;
  FText.clear();
  FText.reserve(length);
  AppendBytesAsChars(FText, std::string_view(reinterpret_cast<const char *>(FNarrow.get() + 1), length));
  for (const auto &[position, ch] : FBeyond)
    FText[static_cast<std::size_t>(position) - 1] = ch;
  FTextMade = true;
}

void TAmtParser::StartScan(std::uint8_t ADirection) {
  Direction = ADirection == AmtForward ? AmtForward : AmtBackward;
  Found = false;
  MatchText.clear();
  MatchPosition = -1;
  StartPos = CurrentPos = Direction == AmtForward ? 0 : TextLength + 1;
  // Reset in both directions: the superscript position must not depend on earlier texts.
  SkippedTotal = 0;
  SkippedInAttempt = 0;
  FSkipCountedTo = CurrentPos;
  MatchFormat = nullptr;
  FMatchPending = false;
  ++FTextSerial;
  // Elements that hold characters are cleared now. Formats whose elements hold none keep their
  // state until a scan reads it: the element scan sets every format as it begins, the shortcut
  // the one it matched; a sentence at a time, setting all eleven on every text cost more than
  // the narrowing.
  if (FFormatsFed)
    ResetFormats();
}

bool TAmtParser::EndAhead() const {
  return Direction == AmtForward ? CurrentPos < TextLength : CurrentPos > 1;
}

bool TAmtParser::IsSkipChar(char32_t ch) const {
  return SkipChars.find(ch) != std::u32string::npos;
}

void TAmtParser::CountSkipped(int position) {
  // An attempt that fails is retried one character further on and may step over the same skip
  // character again; counting it twice would shift every later superscript position.
  const bool beyond = Direction == AmtForward ? position > FSkipCountedTo : position < FSkipCountedTo;
  if (beyond) {
    ++SkippedTotal;
    FSkipCountedTo = position;
  }
}

char32_t TAmtParser::Advance() {
  const int step = Direction == AmtForward ? 1 : -1;
  CurrentPos += step;
  char32_t ch = CharAt(CurrentPos);
  while (SkipEnabled && IsSkipChar(ch) && EndAhead()) {
    CountSkipped(CurrentPos);
    ++SkippedInAttempt;
    CurrentPos += step;
    ch = CharAt(CurrentPos);
  }
  return ch;
}

void TAmtParser::ResetFormats() {
  if (!FFormatsFed) {
    // No element was offered a character or handed a match since every format was last reset (a
    // text scanned by the shortcut leaves them so): only each format's own state and its first
    // element in the direction of the scan are set.
    const bool forward = Direction == AmtForward;
    for (auto &format : Formats) {
      format->State = TAmtMatchState::msReady;
      format->CurrentIndex = forward ? 0 : static_cast<int>(format->Elements.size()) - 1;
    }
    return;
  }
  for (auto &format : Formats)
    format->Reset();
  FFormatsFed = false;
}

void TAmtParser::OfferToFormats(char32_t ch) {
  for (auto &format : Formats)
    format->Feed(ch);
}

void TAmtParser::OfferToLive(char32_t ch) {
  std::size_t kept = 0;
  for (TAmtFormat *format : FLive) {
    format->Feed(ch);
    if (format->State == msTaking)
      FLive[kept++] = format;
  }
  FLive.resize(kept);
}

TAmtMatchState TAmtParser::OverallState() const {
  bool anyDone = false;
  bool anyFailed = false;
  for (const auto &format : Formats) {
    switch (format->State) {
    case msTaking:
      return msTaking;
    case msDone:
      anyDone = true;
      break;
    case msFailed:
      anyFailed = true;
      break;
    default:
      break;
    }
  }
  if (anyDone)
    return msDone;
  return anyFailed ? msFailed : msReady;
}

std::size_t TAmtParser::BestMatch() {
  std::size_t best = 0;
  for (auto &format : Formats) {
    if (format->State != msDone)
      continue;
    const std::size_t length = format->GetMatchedLength();
    if (length > best) { // strictly longer: ties go to the earlier format
      best = length;
      MatchFormat = format.get();
    }
  }
  return best;
}

void TAmtParser::Attempt() {
  ResetFormats();
  while (EndAhead() && OverallState() == msReady) {
    SkippedInAttempt = 0;
    StartPos = CurrentPos;
    OfferToFormats(Advance());
  }
  for (auto &format : Formats)
    if (format->State == msReady)
      format->State = msFailed;
  // Only formats still taking are offered further characters: the others would ignore them.
  FLive.clear();
  for (auto &format : Formats)
    if (format->State == msTaking)
      FLive.push_back(format.get());
  while (EndAhead() && !FLive.empty())
    OfferToLive(Advance());
  if (!EndAhead())
    OfferToLive(char32_t(0)); // finishes or fails every format still taking

  ConcludeAttempt(OverallState() == msDone ? BestMatch() : 0);
}

void TAmtParser::ConcludeAttempt(std::size_t length) {
  const bool forward = Direction == AmtForward;
  if (length == 0) {
    // Nothing matched here (an empty match counts as none, so a scan always moves on): the next
    // attempt begins one character further, whatever the failed formats had consumed.
    for (auto &format : Formats)
      format->State = msFailed;
    CurrentPos = forward ? StartPos + 1 : StartPos - 1;
    return;
  }
  const int matched = static_cast<int>(length);
  if (forward) {
    CurrentPos = StartPos + matched + SkippedInAttempt;
    MatchPosition = StartPos + 1;
  } else {
    CurrentPos = StartPos - matched;
    MatchPosition = CurrentPos;
  }
}

void TAmtParser::SkipHopelessStarts() {
  const int run = FStartFilter.HopelessRun(*this);
  if (run > 0) {
    // As if the attempt at the last of these characters had been made and had failed.
    const int step = Direction == AmtForward ? 1 : -1;
    CurrentPos += run * step;
    StartPos = CurrentPos - step;
    SkippedInAttempt = 0;
  }
}

void TAmtParser::FindNext() {
  FMatchPending = false; // the last match's characters are no longer asked for
  if (FastScan && FShortcut && FShortcut->FindNext(*this))
    return;
  MatchText.clear();
  MatchPosition = -1;
  Found = false;
  MatchFormat = nullptr;
  ResetFormats();
  while (EndAhead() && OverallState() != msDone) {
    if (FastScan) {
      SkipHopelessStarts();
      if (!EndAhead())
        break;
    }
    Attempt();
  }
  if (OverallState() == msDone && MatchFormat) {
    MatchText = MatchFormat->GetMatchedText();
    Found = true;
  }
}
