#include "sheet/format/DecimalForm.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace sheetformat {

namespace {

constexpr int kSignificantDigits = 15;

// Adds one unit in the last place of a string of decimal digits; true when it carried out of the
// first digit (999 -> 000).
bool IncrementDigits(std::string &digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

void TrimTrailingZeros(TDecimalForm &form) {
  const std::size_t last = form.Digits.find_last_not_of('0');
  form.Digits.erase(last == std::string::npos ? 0 : last + 1);
  if (form.Digits.empty())
    form.Exponent = 0;
}

} // namespace

TDecimalForm ToDecimalForm(double value) {
  if (!std::isfinite(value))
    throw std::invalid_argument("a number that is not finite has no decimal form");
  TDecimalForm form;
  form.Negative = std::signbit(value) && value != 0;
  if (value == 0)
    return form;
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                 kSignificantDigits - 1);
  const char *p = buf;
  for (; p != res.ptr && *p != 'e'; ++p)
    if (*p != '.')
      form.Digits += *p;
  int exponent = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, exponent);
  form.Exponent = exponent + 1;
  TrimTrailingZeros(form);
  return form;
}

TFixedDigits RoundToDecimals(const TDecimalForm &form, int decimals) {
  // Digit i of Digits stands at the place 10^(Exponent-1-i); write every place from the first
  // integer place down to 10^-decimals, then round on the digit at the next place.
  const int size = static_cast<int>(form.Digits.size());
  std::string all;
  for (int place = std::max(form.Exponent, 0) - 1; place >= -decimals; --place) {
    const int i = form.Exponent - 1 - place;
    all += i >= 0 && i < size ? form.Digits[std::size_t(i)] : '0';
  }
  const int next = form.Exponent + decimals;
  if (next >= 0 && next < size && form.Digits[std::size_t(next)] >= '5' && IncrementDigits(all))
    all.insert(all.begin(), '1');
  TFixedDigits fixed;
  fixed.Fraction = all.substr(all.size() - std::size_t(decimals));
  fixed.Integer = all.substr(0, all.size() - std::size_t(decimals));
  const std::size_t first = fixed.Integer.find_first_not_of('0');
  fixed.Integer.erase(0, first == std::string::npos ? fixed.Integer.size() : first);
  return fixed;
}

TDecimalForm ShiftDecimal(TDecimalForm form, int shift) {
  if (!form.IsZero())
    form.Exponent += shift;
  return form;
}

double DecimalFormValue(const TDecimalForm &form) {
  if (form.IsZero())
    return 0;
  const std::string text = "0." + form.Digits + "e" + std::to_string(form.Exponent);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return form.Negative ? -value : value;
}

} // namespace sheetformat
