/*
 * Writes a number for the General format: plain form when its magnitude is at least -4 and it
 * fits, exponent form otherwise, with a minus sign taking one character of the width.
 */
#include "sheet/format/GeneralForm.h"

#include "sheet/format/DecimalForm.h"

namespace sheetformat {

namespace {

constexpr int kSmallestPlainMagnitude = -4; // 0.0001 is still written plain

// Integer "12" with Fraction "500" gives "12.5"; an all-zero fraction drops the point, and an
// empty integer part shows as "0".
std::string TrimmedFixed(const TFixedDigits &fixed) {
  std::string text = fixed.Integer.empty() ? "0" : fixed.Integer;
  const std::size_t last = fixed.Fraction.find_last_not_of('0');
  if (last != std::string::npos)
    text += "." + fixed.Fraction.substr(0, last + 1);
  return text;
}

std::string ExponentText(int exponent) {
  const int magnitude = exponent < 0 ? -exponent : exponent;
  // At least two exponent digits: 5 gives "E+05", -123 gives "E-123".
  return std::string(exponent < 0 ? "E-" : "E+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
}

// Plain form in `width` characters; empty when the integer part does not fit.
std::string PlainText(const TDecimalForm &form, int width) {
  const int integerDigits = form.Magnitude() < 0 ? 1 : form.Magnitude() + 1;
  if (integerDigits > width)
    return {};
  const TFixedDigits fixed = RoundToDecimals(form, std::max(0, width - integerDigits - 1));
  // Rounding can add a digit: 99999999999.6 in 11 places rounds to 100000000000, which no longer
  // fits.
  if (static_cast<int>(fixed.Integer.size()) > width)
    return {};
  return TrimmedFixed(fixed);
}

std::string ExponentForm(const TDecimalForm &form, int width) {
  int exponent = form.Magnitude();
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::string suffix = ExponentText(exponent);
    // One place for the leading digit and one for the point: 123456789012 in 11 gives suffix
    // "E+11", five decimals, "1.23457E+11".
    const int decimals = std::max(0, width - static_cast<int>(suffix.size()) - 2);
    const TFixedDigits mantissa = RoundToDecimals(ShiftDecimal(form, -exponent), decimals);
    if (mantissa.Integer.size() == 1)
      return TrimmedFixed(mantissa) + suffix;
    ++exponent; // 9.99999 rounded up to 10
  }
  return "1" + ExponentText(exponent);
}

} // namespace

std::string GeneralNumberText(double value, int width) {
  const TDecimalForm form = ToDecimalForm(value);
  if (form.IsZero())
    return "0";
  const int room = form.Negative ? width - 1 : width;
  std::string text;
  if (form.Magnitude() >= kSmallestPlainMagnitude)
    text = PlainText(form, room);
  if (text.empty())
    text = ExponentForm(form, room);
  return form.Negative ? "-" + text : text;
}

} // namespace sheetformat
