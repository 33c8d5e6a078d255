/*
 * Maps the colour names of a format code to RGB values and to their reported spelling. Named
 * colours are looked up in one list; "ColorN" names go through PaletteIndex, which checks the
 * prefix and the number, into the 56-entry palette.
 */
#include "sheet/format/FormatColours.h"

#include <charconv>
#include <utility>

#include "sysutils/TextUtils.h"

namespace sheetformat {

namespace {

const std::pair<std::string_view, std::uint32_t> NamedColours[] = {
    {"Black", 0x000000}, {"Blue", 0x0000FF},    {"Cyan", 0x00FFFF},  {"Green", 0x00FF00},
    {"Magenta", 0xFF00FF}, {"Red", 0xFF0000},   {"White", 0xFFFFFF}, {"Yellow", 0xFFFF00},
};

// Entry N-1 is the colour of [ColorN].
const std::uint32_t Palette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

constexpr std::string_view IndexPrefix = "Color";

// 1 to 56 for "Color1" ... "Color56" (the prefix in any case); 0 otherwise.
int PaletteIndex(std::string_view name) {
  if (name.size() <= IndexPrefix.size() || !SameText(name.substr(0, IndexPrefix.size()), IndexPrefix))
    return 0;
  int index = 0;
  const char *end = name.data() + name.size();
  const auto res = std::from_chars(name.data() + IndexPrefix.size(), end, index);
  // The whole rest must be a number from 1 to 56: "Color12x", "Color0" and "Color57" give 0.
  return res.ec == std::errc() && res.ptr == end && index >= 1 && index <= int(std::size(Palette)) ? index : 0;
}

} // namespace

std::optional<std::uint32_t> ColourRgb(std::string_view name) {
  for (const auto &[colourName, rgb] : NamedColours)
    if (name == colourName)
      return rgb;
  // Matches the reported spelling only: names compare exactly and starts_with is case-sensitive,
  // so "red" or "color12" give nullopt here.
  const int index = name.starts_with(IndexPrefix) ? PaletteIndex(name) : 0;
  return index > 0 ? std::optional<std::uint32_t>(Palette[index - 1]) : std::nullopt;
}

std::optional<std::string> ColourName(std::string_view written) {
  for (const auto &[colourName, rgb] : NamedColours)
    if (SameText(written, colourName))
      return std::string(colourName);
  const int index = PaletteIndex(written);
  // The name is rebuilt from the parsed number, so "color012" becomes "Color12".
  return index > 0 ? std::optional<std::string>(std::string(IndexPrefix) + std::to_string(index)) : std::nullopt;
}

} // namespace sheetformat
