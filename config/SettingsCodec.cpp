/*
 * Converts the Enums integer to and from the controls' option indices, and splits bracket fields
 * into whole UTF-8 characters. For in-range indices EncodeEnums and DecodeEnums round-trip: {0,
 * true, 0} encodes as 1·100 + 10 + 1 = 121, and "121" decodes back to the same options.
 */
#include "config/SettingsCodec.h"

namespace config {

namespace {

// The value of a decimal digit character, or 0 for anything else (a '-' of a negative Enums).
int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// Bytes a UTF-8 sequence starting with lead takes; a stray continuation byte counts as one.
std::size_t SequenceLength(unsigned char lead) {
  // Lead bytes of 0xF0 and above start four bytes, 0xE0 and above three, and 0xC0 and above two.
  // ASCII and continuation bytes 0x80..0xBF count as one.
  if (lead >= 0xF0)
    return 4;
  if (lead >= 0xE0)
    return 3;
  if (lead >= 0xC0)
    return 2;
  return 1;
}

} // namespace

TEnumsOptions DecodeEnums(std::string_view enumsText) {
  const std::string digits = std::string(enumsText) + "00000";
  TEnumsOptions options;
  // "3" pads to "300000" and reads as no number style, no padding and search mode 2. A first digit
  // of 0 gives -1, which also selects no style.
  const int separator = DigitValue(digits[0]) - 1;
  options.SeparatorIndex = separator < SeparatorCount ? separator : -1;
  options.PadOneDecimal = digits[1] != '0';
  const int searchMode = DigitValue(digits[2]) - 1;
  options.SearchModeIndex = searchMode < 0 || searchMode >= SearchModeCount ? 2 : searchMode;
  return options;
}

std::int32_t EncodeEnums(const TEnumsOptions &options) {
  const bool styleChosen = options.SeparatorIndex >= 0 && options.SeparatorIndex < SeparatorCount;
  const int d1 = styleChosen ? options.SeparatorIndex + 1 : 1;
  const int d2 = options.PadOneDecimal ? 1 : 0;
  const bool modeChosen = options.SearchModeIndex >= 0 && options.SearchModeIndex < SearchModeCount;
  const int d3 = modeChosen ? options.SearchModeIndex + 1 : 0;
  return d1 * 100 + d2 * 10 + d3;
}

std::string FirstChar(std::string_view text) {
  if (text.empty())
    return {};
  const std::size_t length = SequenceLength(static_cast<unsigned char>(text[0]));
  // A sequence cut off by the end of the text yields only the bytes that are there.
  return std::string(text.substr(0, length < text.size() ? length : text.size()));
}

std::string AfterFirstChar(std::string_view text) {
  return std::string(text.substr(FirstChar(text).size()));
}

std::string BracketsText(std::string_view lText, std::string_view rText) {
  return FirstChar(lText) + FirstChar(rText);
}

TBrackets SplitBrackets(std::string_view text) {
  return {FirstChar(text), FirstChar(AfterFirstChar(text))};
}

} // namespace config
