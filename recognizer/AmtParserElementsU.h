#pragma once
// The format elements defined by a text: a fixed text, at most one character out of a set, and
// any number of spaces.
#include <string>
#include <string_view>

#include "recognizer/AmtParserU.h"

class TAmtFETextBased : public TAmtFormatElement {
public:
  explicit TAmtFETextBased(TAmtParser *AParser) : TAmtFormatElement(AParser) {}

  void SetText(std::u32string_view S);
  // The text compared against in this scan: as written or in upper case, and reversed in a
  // backward scan, which meets the text's characters last to first.
  std::u32string_view GetScanText() const;
  const std::u32string &Text() const { return FText; }
  const std::u32string &UpperText() const { return FUpperText; }
  // Ch as compared with GetScanText: unchanged, or with a to z in upper case.
  char32_t Compared(char32_t Ch) const;

  bool CaseSensitive = false;

private:
  std::u32string FText;
  std::u32string FUpperText;
  std::u32string FReversedText;
  std::u32string FReversedUpperText;
};

class TAmtFixedText : public TAmtFETextBased {
public:
  using TAmtFETextBased::TAmtFETextBased;
  void Reset() override;
  void Feed(char32_t Ch) override;

  int NextIndex = 1; // 1-based, in scan order
};

// At most one character out of the set Text; it never fails.
class TAmtOptinalCharacters : public TAmtFETextBased {
public:
  using TAmtFETextBased::TAmtFETextBased;
  void Feed(char32_t Ch) override;
};

// Any number of space characters (code 32 only: a tab ends it); it never fails.
class TAmtOptinalSpaces : public TAmtFETextBased {
public:
  using TAmtFETextBased::TAmtFETextBased;
  void Feed(char32_t Ch) override;
};

// a to z in upper case; every other character unchanged.
constexpr char32_t AmtUpCase(char32_t ch) {
  return ch >= U'a' && ch <= U'z' ? ch - 32 : ch;
}
