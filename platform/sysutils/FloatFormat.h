#pragma once
// Writing numbers as text with the process-wide separators.
#include <cstdint>
#include <string>

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// Number form: thousands separators, `decimals` decimal places, at most 15 significant digits;
// a value whose integer part has more than 15 digits is written in exponent form instead.
// Ties in the last written digit round half away from zero.
std::string FormatNumberForm(double value, int decimals);

// Exponent form: `precision` significant digits (one before the decimal separator), the letter
// E, the exponent's sign and at least `expDigits` digits: 1.235E+03 for (1234.56, 4, 2).
std::string FormatExponentForm(double value, int precision = 4, int expDigits = 2);

// General form: shortest of up to 15 significant digits, no thousands separators, no trailing
// zeros; exponent form ("1.5E20", "1E-7") only when plain form would need more than 15 digits.
std::string FloatToStr(double value);

// The platform's FloatToStrF with the four formats above; ffFixed is number form without
// thousands separators.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);

std::string IntToStr(std::int64_t value);
