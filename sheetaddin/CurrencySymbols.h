#pragma once
// Number formats for converted cells: the target unit's symbol as a format writes it, a new
// currency format, and a cell's own format with every currency sign replaced by the new symbol.
#include <cstdint>
#include <string>
#include <string_view>

// The symbol-font euro (one character, code 233, in the symbol font) cannot be shown by a number
// format in the cell's own font; it is written "EUR" instead. Any other symbol is kept as it is.
std::string TargetSymbolText(const std::string &toSymbol);

// "[$S] #,##0" or "[$S] #,##0.00..." with decimals zeros.
std::string NewCurrencyFormat(const std::string &symbol, std::int32_t decimals);

// The format read once, left to right, knowing quoted literals, \x escapes, _x spacing, *x fill
// and [...] groups; every currency sign becomes "[$symbol]":
//   a bare "$" and an escaped "\$";
//   a "$" inside a quoted literal (the rest of the literal stays quoted, an emptied one is dropped);
//   a "[$...]" group that names a symbol before its locale ("[$USD]", "[$$-409]", "[$IR£-1809]").
// Kept: "_$" and "*$" (spacing and fill, no sign shown), a group that holds only a locale
// ("[$-409]") and a currency written as plain text ("USD "). "General" is returned unchanged.
// Where the format cannot be read to its end (an "[$" without "]", an open quote), the part that
// can be read is rewritten and the rest is kept as it was; such a code longer than a sheet keeps
// (255 characters) is returned unchanged.
std::string ReplaceCurrencySymbols(std::string_view format, const std::string &symbol);

// True when a cell with this format may be converted: percentages are ratios, not amounts.
bool IsValidConvertFormat(std::string_view format);
