#pragma once
// The General format: a number as a default-width column of the spreadsheet shows it, in at most
// 11 characters. Plain form for magnitudes from 0.0001 up to 11 integer digits, rounded (half away
// from zero) to the decimals that fit and without trailing zeros; exponent form otherwise, with as
// many mantissa digits as fit: 1234.56789012 -> "1234.56789", 123456789012 -> "1.23457E+11",
// 0.0000123 -> "1.23E-05".
#include <string>

namespace sheetformat {

constexpr int kGeneralWidth = 11;

// The shown text of a finite value in at most `width` characters, the minus sign included.
std::string GeneralNumberText(double value, int width = kGeneralWidth);

} // namespace sheetformat
