#pragma once
// Shows a serial number through a date section: the time is rounded half away from zero to the
// section's fractions of a second (to whole seconds when it shows none) and then split, so
// 23:59:59.6 shown as "hh:mm" is "00:00" of the next day, as the spreadsheet shows it.
#include <optional>
#include <string>

#include "sheet/format/DateSerial.h"
#include "sheet/format/NumberFormat.h"

namespace sheetformat {

// The shown text; nullopt when the serial lies outside the dates the system can show (the
// spreadsheet fills such a cell with '#'). fillAt receives the place of the first fill character.
std::optional<std::string> RenderDateSection(const TFormatSection &section, double serial, TDateSystem system,
                                             std::size_t &fillAt);

} // namespace sheetformat
