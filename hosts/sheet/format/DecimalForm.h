#pragma once
// A number as the spreadsheet keeps it for display: at most 15 significant decimal digits. Every
// rounding the formats do works on this decimal form, half away from zero, so 1.005 (stored as
// 1.00499999999999989...) shown with two decimals is 1.01, as the user typed it.
#include <string>

namespace sheetformat {

// |value| = 0.Digits x 10^Exponent; Digits has no leading or trailing zeros and is empty for 0.
struct TDecimalForm {
  std::string Digits;
  int Exponent = 0;
  bool Negative = false;

  bool IsZero() const { return Digits.empty(); }
  // The power of ten of the first significant digit: 2 for 123.4, -3 for 0.00123 (0 for zero).
  int Magnitude() const { return IsZero() ? 0 : Exponent - 1; }
};

// The decimal form of a finite value; std::invalid_argument for NaN and infinities.
TDecimalForm ToDecimalForm(double value);

// |value| rounded half away from zero to `decimals` places: the integer digits without leading
// zeros ("" for an integer part of 0) and exactly `decimals` fraction digits.
struct TFixedDigits {
  std::string Integer;
  std::string Fraction;

  bool IsZero() const { return Integer.empty() && Fraction.find_first_not_of('0') == std::string::npos; }
};
TFixedDigits RoundToDecimals(const TDecimalForm &form, int decimals);

// The form multiplied by 10^shift (percent signs shift by 2, scaling commas by -3).
TDecimalForm ShiftDecimal(TDecimalForm form, int shift);

// The nearest double to the form (with its sign).
double DecimalFormValue(const TDecimalForm &form);

} // namespace sheetformat
