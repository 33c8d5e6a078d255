#pragma once
// The integer and separator elements of the number recognizer. Separators are the ones in force
// in the element's parser (a number parser's settings, '.' and ',' for any other parser).
#include <cstdint>
#include <string>

#include "recognizer/AmtParserU.h"

// Digits read as a 64-bit signed integer.
class TAmtIntegerElement : public TAmtFormatElement {
public:
  using TAmtFormatElement::TAmtFormatElement;
  // EConvertError when the digits do not fit a 64-bit signed integer.
  virtual std::int64_t Value() const;
};

// One or more digits 0 to 9.
class TAmtFEInt : public TAmtIntegerElement {
public:
  using TAmtIntegerElement::TAmtIntegerElement;
  void Feed(char32_t Ch) override;

protected:
  void FeedDigitRule(char32_t Ch);
  void Refuse(); // ends a taking element, fails any other
};

// One or more digits, each confirmed by the parser's superscript check.
class TAmtFESuperscriptInt : public TAmtFEInt {
public:
  using TAmtFEInt::TAmtFEInt;
  void Feed(char32_t Ch) override;
};

// Digits and thousands separators; the grouping is checked when the element finishes.
class TAmtFEFrmtInt : public TAmtIntegerElement {
public:
  using TAmtIntegerElement::TAmtIntegerElement;
  void Feed(char32_t Ch) override;
  std::int64_t Value() const override; // the digits without the separators
  // Drops a separator left on the side where the scan ended, refuses one on the side where it
  // began, and checks that every group right of the first separator has a multiple of three
  // digits. May shorten Data.
  bool IsValidGrouping();
};

// Exactly one decimal separator.
class TAmtDecimalSeparator : public TAmtFormatElement {
public:
  using TAmtFormatElement::TAmtFormatElement;
  void Feed(char32_t Ch) override;
};

// Zero or one decimal separator.
class TAmtOptinalDecimalSeparator : public TAmtFormatElement {
public:
  using TAmtFormatElement::TAmtFormatElement;
  void Feed(char32_t Ch) override;
};

constexpr bool AmtIsDigit(char32_t ch) {
  return ch >= U'0' && ch <= U'9';
}

// Digits (and only ASCII characters) as a byte string, for reading and for messages.
std::string AmtNarrow(std::u32string_view digits);
