#pragma once
// How the configuration window's unbound settings controls are kept in a mode's settings record:
// the three option digits of Enums and the bracket pair of LText and RText.
//
// Enums is an integer whose decimal text is three digits d1 d2 d3:
//   d1 number style + 1 (1 "9,999.99", 2 "9.999,99"),
//   d2 1 when one decimal place is padded with a zero, else 0,
//   d3 symbol search mode + 1 (1 "Before", 2 "After", 3 "Before/After"; 0 for none).
// Readers append "00000" to the text and take its first three characters, so a short or blank
// value reads as zeros.
#include <cstdint>
#include <string>
#include <string_view>

namespace config {

// The options as the window's controls show them; -1 selects nothing.
struct TEnumsOptions {
  int SeparatorIndex = -1;  // item of "9,999.99" / "9.999,99"
  bool PadOneDecimal = false;
  int SearchModeIndex = 2;  // item of "Before" / "After" / "Before/After"

  bool operator==(const TEnumsOptions &) const = default;
};

// The number of search modes offered; an index outside 0..2 is "Before/After".
inline constexpr int SearchModeCount = 3;
inline constexpr int SeparatorCount = 2;

// Reads the decimal text of Enums (empty when the field is blank). A digit that names no item
// selects no number style, and no valid search mode reads as "Before/After"; padding is on for any
// second character but '0'.
TEnumsOptions DecodeEnums(std::string_view enumsText);

// The integer stored for the options. With no number style selected the first digit is 1
// ("9,999.99"), not 0: the integer would drop a leading 0 and every reader would then take the
// padding digit for the number style. A search mode that matches no item is stored as the digit 0,
// which reads back as "Before/After".
std::int32_t EncodeEnums(const TEnumsOptions &options);

// The first character of a UTF-8 text (a whole character, never part of one); empty for "".
std::string FirstChar(std::string_view text);
// The rest of the text after its first character.
std::string AfterFirstChar(std::string_view text);

// The bracket text shown for the stored pair: the first character of each; an empty field gives
// nothing.
std::string BracketsText(std::string_view lText, std::string_view rText);

// The pair stored for a bracket text: its first character and its second (empty if none).
struct TBrackets {
  std::string LText;
  std::string RText;
};
TBrackets SplitBrackets(std::string_view text);

} // namespace config
