#include "sysutils/FloatFormat.h"

#include "sysutils/NumberSettings.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

// Digits come from std::to_chars, which rounds the exact binary value correctly and never looks
// at the C locale. It breaks exact ties to even; the product rounds them away from zero, so a
// value that lies exactly halfway at the rounding position is first moved to the next double
// away from zero. That step is far smaller than the rounding step, so nothing else changes:
// 0.125 to two decimals gives 0.13, while 1.005 (really 1.00499999...) still gives 1.00.

namespace {

constexpr int kMaxPrecision = 18;
constexpr int kMaxDecimals = 18;
constexpr int kBufferSize = 400;

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kExactPowers = 22;

std::string SpecialText(double value) {
  if (std::isnan(value))
    return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// True when a (positive, finite) lies exactly halfway between two multiples of 10^q.
// With a = odd * 2^t that happens only when t == q - 1 and, for q > 0, 5^q divides odd.
bool IsTieAt(double a, int q) {
  if (a == 0)
    return false;
  int exponent = 0;
  const double fraction = std::frexp(a, &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int zeros = std::countr_zero(mantissa);
  const std::uint64_t odd = mantissa >> zeros;
  const int t = exponent - 53 + zeros;
  if (t != q - 1)
    return false;
  if (q <= 0)
    return true;
  std::uint64_t power = 1;
  for (int i = 0; i < q; ++i) {
    if (power > odd / 5)
      return false; // 5^q > odd: cannot divide it
    power *= 5;
  }
  return odd % power == 0;
}

double RoundTiesAway(double a, int q) {
  return IsTieAt(a, q) ? std::nextafter(a, std::numeric_limits<double>::infinity()) : a;
}

// floor(log10(a)) for a positive finite a: exact powers of ten for the common range, the
// exponent of the shortest round-trip text elsewhere.
int DecimalExponent(double a) {
  if (a >= 1 && a < kPow10[kExactPowers]) {
    int e = 0;
    while (a >= kPow10[e + 1])
      ++e;
    return e;
  }
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
  const char *e = std::find(buf, res.ptr, 'e');
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);
  return exponent;
}

// Significant digits and decimal exponent of a rounded to `precision` digits, ties away.
struct Digits {
  char digits[kMaxPrecision + 1];
  int count;
  int exponent;
};

Digits SignificantDigits(double a, int precision) {
  Digits d{};
  if (a == 0) {
    std::memset(d.digits, '0', precision);
    d.count = precision;
    return d;
  }
  const double nudged = RoundTiesAway(a, DecimalExponent(a) - precision + 1);
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, nudged, std::chars_format::scientific, precision - 1);
  const char *p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.')
      d.digits[d.count++] = *p;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, d.exponent);
  return d;
}

void AppendExponent(std::string &out, int exponent, int minDigits, bool plusSign) {
  out += 'E';
  if (exponent < 0)
    out += '-';
  else if (plusSign)
    out += '+';
  char buf[8];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::abs(exponent));
  const int len = static_cast<int>(res.ptr - buf);
  out.append(std::max(0, minDigits - len), '0');
  out.append(buf, res.ptr);
}

bool AllZero(const char *begin, const char *end) {
  return std::all_of(begin, end, [](char c) { return c == '0' || c == '.'; });
}

// Writes the digits of "123456.78" into out with the process-wide separators.
void AppendFixedText(std::string &out, std::string_view text, bool thousands) {
  const std::size_t point = std::min(text.find('.'), text.size());
  const char separator = GetThousandSeparator();
  for (std::size_t i = 0; i < point; ++i) {
    if (thousands && i > 0 && (point - i) % 3 == 0)
      out += separator;
    out += text[i];
  }
  if (point < text.size()) {
    out += GetDecimalSeparator();
    out.append(text.substr(point + 1));
  }
}

std::string GeneralForm(double value, int precision, int expDigits);

// Fixed decimals with at most `precision` significant digits; the decimals beyond them are
// written as 0. A value whose integer part needs more than `precision` digits goes to the
// general form, which writes it in exponent form without losing digits.
std::string FixedForm(double value, int decimals, int precision, bool thousands) {
  if (!std::isfinite(value))
    return SpecialText(value);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  precision = std::clamp(precision, 1, kMaxPrecision);
  const double a = std::fabs(value);
  // Below 1 the significant digits only limit the decimals when more than `precision` are asked.
  const bool limitMatters = a >= 1 || decimals > precision;
  const int exponent = (a == 0 || !limitMatters) ? 0 : DecimalExponent(a);
  if (exponent >= precision)
    return GeneralForm(value, precision, 0);
  // Below 1 the first significant digit lies after the separator, so all `precision` digits
  // fit in the decimals.
  const int places = limitMatters ? std::min(decimals, precision - 1 - exponent) : decimals;
  char buf[kBufferSize];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, RoundTiesAway(a, -places), std::chars_format::fixed, places);
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  if (static_cast<int>(std::min(text.find('.'), text.size())) > precision)
    return GeneralForm(value, precision, 0); // rounding carried into one more digit
  std::string out;
  out.reserve(text.size() + text.size() / 3 + decimals + 2);
  if (value < 0 && !AllZero(buf, res.ptr))
    out += '-';
  AppendFixedText(out, text, thousands);
  if (decimals > places) {
    if (places == 0)
      out += GetDecimalSeparator();
    out.append(static_cast<std::size_t>(decimals - places), '0');
  }
  return out;
}

void AppendPlainDigits(std::string &out, const Digits &d) {
  if (d.exponent < 0) {
    out += '0';
    out += GetDecimalSeparator();
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out.append(d.digits, static_cast<std::size_t>(d.count));
    return;
  }
  const int whole = d.exponent + 1;
  out.append(d.digits, static_cast<std::size_t>(std::min(whole, d.count)));
  if (d.count > whole) {
    out += GetDecimalSeparator();
    out.append(d.digits + whole, static_cast<std::size_t>(d.count - whole));
  } else {
    out.append(static_cast<std::size_t>(whole - d.count), '0');
  }
}

// Shortest text of up to `precision` significant digits; plain unless the integer part needs
// more than `precision` digits or the value is below 0.00001.
std::string GeneralForm(double value, int precision, int expDigits) {
  if (!std::isfinite(value))
    return SpecialText(value);
  if (value == 0)
    return "0";
  precision = std::clamp(precision, 1, kMaxPrecision);
  Digits d = SignificantDigits(std::fabs(value), precision);
  while (d.count > 1 && d.digits[d.count - 1] == '0')
    --d.count;
  std::string out;
  if (value < 0)
    out += '-';
  if (d.exponent >= precision || d.exponent < -5) {
    out += d.digits[0];
    if (d.count > 1) {
      out += GetDecimalSeparator();
      out.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
    }
    AppendExponent(out, d.exponent, expDigits, false);
    return out;
  }
  AppendPlainDigits(out, d);
  return out;
}

} // namespace

std::string FormatNumberForm(double value, int decimals) {
  return FixedForm(value, decimals, 15, true);
}

std::string FormatExponentForm(double value, int precision, int expDigits) {
  if (!std::isfinite(value))
    return SpecialText(value);
  precision = std::clamp(precision, 1, kMaxPrecision);
  expDigits = std::clamp(expDigits, 0, 4);
  const Digits d = SignificantDigits(std::fabs(value), precision);
  std::string out;
  if (value < 0)
    out += '-';
  out += d.digits[0];
  if (d.count > 1) {
    out += GetDecimalSeparator();
    out.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
  }
  AppendExponent(out, d.exponent, expDigits, true);
  return out;
}

std::string FloatToStr(double value) {
  return GeneralForm(value, 15, 0);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  switch (format) {
  case TFloatFormat::ffExponent:
    return FormatExponentForm(value, precision, digits);
  case TFloatFormat::ffFixed:
    return FixedForm(value, digits, precision, false);
  case TFloatFormat::ffNumber:
    return FixedForm(value, digits, precision, true);
  case TFloatFormat::ffGeneral:
    break;
  }
  return GeneralForm(value, precision, std::clamp(digits, 0, 4));
}

std::string IntToStr(std::int64_t value) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}
