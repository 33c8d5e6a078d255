#pragma once
// Dates as the spreadsheet counts them: a serial number of days, the fraction being the time.
// In the 1900 system serial 1 is 1 January 1900 and, as the spreadsheet has always done, serial 60
// is 29 February 1900 (a day that never was), so serials from 61 on match the calendar; serial 0
// shows as 0 January 1900. In the 1904 system serial 0 is 1 January 1904.
#include <optional>

namespace sheetformat {

enum class TDateSystem { Date1900, Date1904 };

struct TSerialDate {
  int Year;
  int Month;   // 1-12
  int Day;     // 1-31; 0 only for serial 0 of the 1900 system
  int Weekday; // 0 Sunday ... 6 Saturday
};

// The date of a whole day number; nullopt before the system's first day or after 31 December 9999.
std::optional<TSerialDate> SerialToDate(long long days, TDateSystem system);

// The last day number that shows as a date (31 December 9999).
long long LastSerialDay(TDateSystem system);

} // namespace sheetformat
