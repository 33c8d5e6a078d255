#pragma once
// Reading numbers with the process-wide decimal separator. Grammar:
//   blanks? [+-]? digits* (decsep digits*)? ([eE] [+-]? digits+)? blanks?
// with at least one digit in the mantissa. Anything else fails.
#include <cstdint>
#include <string_view>

bool TryStrToFloat(std::string_view text, double &value);
double StrToFloat(std::string_view text); // EConvertError "'%s' is not a valid floating point value"

// blanks? [+-]? digits+ blanks?, within the 32-bit (StrToInt) or 64-bit (StrToInt64) range.
bool TryStrToInt(std::string_view text, int &value);
int StrToInt(std::string_view text); // EConvertError "'%s' is not a valid integer value"
bool TryStrToInt64(std::string_view text, std::int64_t &value);
std::int64_t StrToInt64(std::string_view text);

// The whole number nearest to value (halves to even), when it is finite and fits 64 bits.
// Values read from files may be anything, so every float-to-integer conversion goes through here.
bool TryRoundToInt64(double value, std::int64_t &result);
