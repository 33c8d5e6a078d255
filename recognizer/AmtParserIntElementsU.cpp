/*
 * Feeds characters one at a time into the integer and decimal separator elements. Each accepted
 * character is appended to Data with State msTaking, and the first refused one ends the element as
 * msDone, or as msFailed when nothing was taken. The grouped integer checks its separators only at
 * that end, and integer values are read from Data through AmtNarrow and StrToInt64.
 */
#include "recognizer/AmtParserIntElementsU.h"

#include "sysutils/FloatParse.h"

using enum TAmtMatchState;

std::string AmtNarrow(std::u32string_view digits) {
  std::string text;
  text.reserve(digits.size());
  for (char32_t ch : digits)
    text += ch < 128 ? static_cast<char>(ch) : '?';
  return text;
}

std::int64_t TAmtIntegerElement::Value() const {
  return StrToInt64(AmtNarrow(Data()));
}

void TAmtFEInt::Refuse() {
  // Only a refusal after at least one taken digit completes the element.
  State = State == msTaking ? msDone : msFailed;
}

void TAmtFEInt::FeedDigitRule(char32_t Ch) {
  if (AmtIsDigit(Ch)) {
    AppendChar(Ch);
    State = msTaking;
  } else {
    Refuse();
  }
}

void TAmtFEInt::Feed(char32_t Ch) {
  FeedDigitRule(Ch);
}

void TAmtFESuperscriptInt::Feed(char32_t Ch) {
  bool accept = true;
  // Only digits are offered to the check; a non-digit skips it and is then refused by
  // FeedDigitRule.
  if (AmtIsDigit(Ch) && Parser->OnSuperscriptCheck)
    Parser->OnSuperscriptCheck(Ch, Parser->CurrentPos - Parser->SkippedTotal, accept);
  if (accept)
    FeedDigitRule(Ch);
  else
    Refuse();
}

void TAmtFEFrmtInt::Feed(char32_t Ch) {
  if (AmtIsDigit(Ch) || Ch == Parser->ThousandSeparatorInForce()) {
    AppendChar(Ch); // a separator is taken even as the first character
    State = msTaking;
  } else {
    // With ',' as separator, 12,345 followed by a space ends as msDone, while 12,34 fails.
    State = State == msTaking && IsValidGrouping() ? msDone : msFailed;
  }
}

bool TAmtFEFrmtInt::IsValidGrouping() {
  const char32_t separator = Parser->ThousandSeparatorInForce();
  const bool forward = Parser->Direction == AmtForward;
  if (!Data().empty() && Data().back() == separator) {
    if (!forward)
      return false;
    FData.DropBack(); // left to the text after the number
  }
  if (Data().empty())
    return false;
  if (Data().front() == separator) {
    if (forward)
      return false;
    FData.DropFront(); // left to the text before the number
  }
  if (Data().empty())
    return false;
  const std::u32string_view data = Data();
  const std::size_t first = data.find(separator);
  if (first == std::u32string_view::npos)
    return true; // the leftmost group may have any length
  std::size_t run = 0;
  // Walks from the right end down to the first separator, so the leftmost group is never visited;
  // 1,234,567 gives runs of 3 and 3.
  for (std::size_t i = data.size(); i-- > first;) {
    if (data[i] != separator) {
      ++run;
    } else if (run % 3 != 0) {
      return false;
    } else {
      run = 0;
    }
  }
  return true;
}

std::int64_t TAmtFEFrmtInt::Value() const {
  std::u32string digits;
  for (char32_t ch : Data())
    if (ch != Parser->ThousandSeparatorInForce())
      digits += ch;
  return StrToInt64(AmtNarrow(digits));
}

void TAmtDecimalSeparator::Feed(char32_t Ch) {
  if (Ch == Parser->DecimalSeparatorInForce() && Data().empty()) {
    AppendChar(Ch);
    State = msTaking;
  } else {
    // Still msReady means no separator came, which fails this required element; anything taken
    // ends it as msDone.
    State = State == msReady ? msFailed : msDone;
  }
}

void TAmtOptinalDecimalSeparator::Feed(char32_t Ch) {
  if (Ch == Parser->DecimalSeparatorInForce() && Data().empty()) {
    AppendChar(Ch);
    State = msTaking;
  } else {
    State = msDone;
  }
}
