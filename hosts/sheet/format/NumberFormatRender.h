#pragma once
// Shows a cell's value through its number format as the spreadsheet shows it with an English
// locale ('.' for decimals, ',' for thousands, English month and day names; a locale group in a
// code changes no separator). Rounding works on the value's 15-digit decimal form, half away from
// zero. The colour of the section used is reported, not applied; a fill character is left out of
// the text and reported with its place, since only the grid knows the width to fill. A negative
// number whose shown digits are all zero shows no minus sign ("0.00" shows -0.001 as 0.00).
#include <string>
#include <string_view>

#include "sheet/format/DateSerial.h"
#include "sheet/format/NumberFormat.h"

namespace sheetformat {

struct TShownValue {
  std::string Text;
  std::string Colour; // "Red", "Color12" (ColourRgb in FormatColours.h paints it); empty: the cell's own colour
  std::string Fill;   // the fill character of the section used; empty: none
  std::size_t FillAt = 0; // with Fill: the byte offset in Text where the fill repeats
};

// What a cell too narrow for its date, or a value no section admits, shows.
inline const std::string OverflowText(11, '#');

TShownValue FormatNumber(const TNumberFormat &format, double value, TDateSystem system = TDateSystem::Date1900);
TShownValue FormatText(const TNumberFormat &format, std::string_view text);

// The same by code: a code that cannot be read shows the value as General.
TShownValue FormatNumber(std::string_view code, double value, TDateSystem system = TDateSystem::Date1900);
TShownValue FormatText(std::string_view code, std::string_view text);

} // namespace sheetformat
