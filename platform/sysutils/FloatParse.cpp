#include "sysutils/FloatParse.h"

#include "sysutils/Exceptions.h"
#include "sysutils/Format.h"
#include "sysutils/NumberSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

// Grammar of a floating point text (blanks are the characters up to code 32):
//   blanks? [+-]? digits* (decsep digits*)? ([eE] [+-]? digits+)? blanks?
// with at least one digit in the mantissa, decsep being the process-wide decimal separator.
// Thousands separators, "inf", "nan" and hexadecimal forms are refused. The accepted text is
// copied with '.' as separator and handed to std::from_chars, which rounds correctly and does
// not depend on the C locale. A value beyond the double range is refused; one too small to
// hold becomes zero, its correctly rounded value.
//
// Grammar of an integer text:  blanks? [+-]? digits+ blanks?

namespace {

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view StripBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i]))
    ++i;
  return i;
}

// Checks the grammar of an unsigned float text; returns the position of the decimal separator
// (npos when absent) through `separatorAt`.
bool MatchUnsignedFloat(std::string_view text, char decimalSeparator, std::size_t &separatorAt) {
  std::size_t i = SkipDigits(text, 0);
  std::size_t mantissaDigits = i;
  separatorAt = std::string_view::npos;
  if (i < text.size() && text[i] == decimalSeparator) {
    separatorAt = i;
    const std::size_t end = SkipDigits(text, i + 1);
    mantissaDigits += end - i - 1;
    i = end;
  }
  if (mantissaDigits == 0)
    return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
      ++i;
    const std::size_t end = SkipDigits(text, i);
    if (end == i)
      return false;
    i = end;
  }
  return i == text.size();
}

long SaturatedExponent(std::string_view digits) {
  long value = 0;
  for (char c : digits)
    value = std::min(value * 10 + (c - '0'), 1000000000L);
  return value;
}

// Decimal exponent of the first significant digit of a matched text with '.' as separator;
// it tells an underflow from an overflow when from_chars reports a range error.
long LeadingExponent(std::string_view text) {
  const std::size_t e = std::min(text.find_first_of("eE"), text.size());
  const std::string_view mantissa = text.substr(0, e);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  long position = first < point ? long(point - first) - 1 : -long(first - point);
  if (e < text.size()) {
    std::string_view exponent = text.substr(e + 1);
    const bool negative = exponent.front() == '-';
    if (exponent.front() == '+' || negative)
      exponent.remove_prefix(1);
    position += negative ? -SaturatedExponent(exponent) : SaturatedExponent(exponent);
  }
  return position;
}

bool ParseNormalised(std::string_view text, std::size_t separatorAt, double &value) {
  constexpr std::size_t kStackSize = 128;
  char stack[kStackSize];
  std::string heap;
  char *buf = stack;
  if (text.size() > kStackSize) {
    heap.assign(text);
    buf = heap.data();
  } else {
    text.copy(stack, text.size());
  }
  if (separatorAt != std::string_view::npos)
    buf[separatorAt] = '.';
  const auto res = std::from_chars(buf, buf + text.size(), value, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Too small to hold rounds to zero; too large has no value.
    value = 0;
    return LeadingExponent(std::string_view(buf, text.size())) < 0;
  }
  return res.ec == std::errc() && res.ptr == buf + text.size();
}

bool ParseSign(std::string_view &text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+'))
    text.remove_prefix(1);
  return negative;
}

template <typename Int> bool TryParseInteger(std::string_view text, Int &value) {
  text = StripBlanks(text);
  const bool negative = ParseSign(text);
  if (text.empty() || SkipDigits(text, 0) != text.size())
    return false;
  // Accumulate towards the negative side, which holds one value more than the positive one.
  Int result = 0;
  constexpr Int kMin = std::numeric_limits<Int>::min();
  for (char c : text) {
    const int digit = c - '0';
    if (result < (kMin + digit) / 10)
      return false;
    result = static_cast<Int>(result * 10 - digit);
  }
  if (!negative && result == kMin)
    return false;
  value = negative ? result : static_cast<Int>(-result);
  return true;
}

[[noreturn]] void ThrowInvalidInteger(std::string_view text) {
  throw EConvertError(Format("'%s' is not a valid integer value", {text}));
}

} // namespace

bool TryStrToFloat(std::string_view text, double &value) {
  text = StripBlanks(text);
  const bool negative = ParseSign(text);
  std::size_t separatorAt = 0;
  if (!MatchUnsignedFloat(text, GetDecimalSeparator(), separatorAt))
    return false;
  double parsed = 0;
  if (!ParseNormalised(text, separatorAt, parsed))
    return false;
  value = negative ? -parsed : parsed;
  return true;
}

double StrToFloat(std::string_view text) {
  double value = 0;
  if (!TryStrToFloat(text, value))
    throw EConvertError(Format("'%s' is not a valid floating point value", {text}));
  return value;
}

bool TryStrToInt(std::string_view text, int &value) {
  return TryParseInteger(text, value);
}

int StrToInt(std::string_view text) {
  int value = 0;
  if (!TryStrToInt(text, value))
    ThrowInvalidInteger(text);
  return value;
}

bool TryStrToInt64(std::string_view text, std::int64_t &value) {
  return TryParseInteger(text, value);
}

std::int64_t StrToInt64(std::string_view text) {
  std::int64_t value = 0;
  if (!TryStrToInt64(text, value))
    ThrowInvalidInteger(text);
  return value;
}

bool TryRoundToInt64(double value, std::int64_t &result) {
  const double rounded = std::nearbyint(value);
  // -2^63 is exact as a double; 2^63 is the first value past the range. NaN fails both tests.
  if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
    return false;
  result = static_cast<std::int64_t>(rounded);
  return true;
}
