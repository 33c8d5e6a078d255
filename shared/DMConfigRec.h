#pragma once
// One mode's settings as the windows apply them. The shared data module fills it from the
// mode's settings file and hands it, by value, to its owner's OnSettings handler.
#include <cstdint>
#include <string>

struct TDMConfigRec {
  std::string SearchUnit;            // default unit to search for or convert from
  std::string ReplaceUnit;           // default unit to append, replace with or convert to
  std::int32_t Decimals = 0;         // default number of decimal places
  std::int32_t DefaultAction = 0;    // 0 append the conversion after the amount, 1 replace it
  std::string Parentheses;           // opening and closing bracket, 0 to 2 characters
  std::string InstallKind;           // "Server" or "Single"
  std::int32_t SeparatorStyle = 0;   // 0 "9,999.99", 1 "9.999,99", -1 none stored
  bool PadOneDecimal = false;        // one decimal place is written with a second '0'
  std::uint8_t SymbolSearchMode = 0; // symbol looked for 0 before, 1 after, 2 before or after
  std::uint8_t StyleFlags = 0;       // text style of written results

  bool operator==(const TDMConfigRec &) const = default;
};
