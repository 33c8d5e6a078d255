#pragma once
// The colours a format code can name, as the grid paints them: the eight named colours and the
// 56 colours of the workbook's default palette ([Color1] ... [Color56]).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sheetformat {

// 0xRRGGBB of a colour as TShownValue reports it ("Red", "Color12"); nullopt for an empty or
// unknown name.
std::optional<std::uint32_t> ColourRgb(std::string_view name);

// The name of a colour as a code writes it in brackets, regardless of case ("RED", "color12"),
// in the form reported: "Red", "Color12"; nullopt when the bracket names no colour.
std::optional<std::string> ColourName(std::string_view written);

} // namespace sheetformat
