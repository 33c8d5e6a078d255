/*
 * Text-based parser elements keep their text in four forms (as written, upper case, and both
 * reversed), so each feed compares against the view that fits the scan direction and case setting.
 * Fixed text must match character by character. The optional characters take at most one character
 * from their set, and the optional spaces take any run of spaces.
 */
#include "recognizer/AmtParserElementsU.h"

#include <algorithm>

using enum TAmtMatchState;

void TAmtFETextBased::SetText(std::u32string_view S) {
  FText = S;
  FUpperText = FText;
  // The reversed copies are built from these upper-case and plain texts, so the transform must
  // come first.
  std::transform(FUpperText.begin(), FUpperText.end(), FUpperText.begin(), AmtUpCase);
  FReversedText.assign(FText.rbegin(), FText.rend());
  FReversedUpperText.assign(FUpperText.rbegin(), FUpperText.rend());
  FData.Clear();
}

std::u32string_view TAmtFETextBased::GetScanText() const {
  if (Parser->Direction == AmtForward)
    return CaseSensitive ? FText : FUpperText;
  return CaseSensitive ? FReversedText : FReversedUpperText;
}

char32_t TAmtFETextBased::Compared(char32_t Ch) const {
  return CaseSensitive ? Ch : AmtUpCase(Ch);
}

void TAmtFixedText::Reset() {
  TAmtFETextBased::Reset();
  NextIndex = 1;
}

void TAmtFixedText::Feed(char32_t Ch) {
  const std::u32string_view text = GetScanText();
  const std::size_t next = static_cast<std::size_t>(NextIndex);
  // NextIndex is 1-based: for "AB", feeding A then B leaves it at 3, and the next character ends
  // the match as done. An empty text never reaches msTaking, so it fails on the first feed.
  if (next == text.size() + 1 && State == msTaking) {
    State = msDone; // the whole text has been matched; Ch belongs to what follows
    return;
  }
  if (next >= 1 && next <= text.size() && Compared(Ch) == text[next - 1]) {
    AppendChar(Ch); // as written, not its upper case
    State = msTaking;
    ++NextIndex;
  } else {
    State = msFailed;
  }
}

void TAmtOptinalCharacters::Feed(char32_t Ch) {
  // Once one character is taken, the next feed ends it.
  if (!Data().empty()) {
    State = msDone;
    return;
  }
  if (GetScanText().find(Compared(Ch)) != std::u32string_view::npos) {
    AppendChar(Ch);
    State = msTaking;
  } else {
    State = msDone;
  }
}

void TAmtOptinalSpaces::Feed(char32_t Ch) {
  // Any other character ends it as done, so no spaces at all still succeeds.
  if (Ch != U' ') {
    State = msDone;
    return;
  }
  AppendChar(Ch);
  State = msTaking;
}
