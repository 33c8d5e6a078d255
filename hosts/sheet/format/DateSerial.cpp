#include "sheet/format/DateSerial.h"

#include "sysutils/DateTime.h"

namespace sheetformat {

namespace {

constexpr long long kLast1900 = 2958465;        // 9999-12-31
constexpr long long kDays1900To1904 = 1462;     // serial of 1904-01-01 in the 1900 system
constexpr long long kFirstTrueSerial = 61;      // from 1 March 1900 the count matches the calendar
constexpr long long kLeapDay1900 = 60;

} // namespace

long long LastSerialDay(TDateSystem system) {
  return system == TDateSystem::Date1900 ? kLast1900 : kLast1900 - kDays1900To1904;
}

std::optional<TSerialDate> SerialToDate(long long days, TDateSystem system) {
  if (days < 0 || days > LastSerialDay(system))
    return std::nullopt;
  if (system == TDateSystem::Date1904)
    days += kDays1900To1904;
  // Counted from 1 January 1900 as day 1 with the false leap day, 1900-01-01 is a Sunday.
  const int weekday = static_cast<int>((days + 6) % 7);
  if (system == TDateSystem::Date1900 && days == 0)
    return TSerialDate{1900, 1, 0, weekday};
  if (system == TDateSystem::Date1900 && days == kLeapDay1900)
    return TSerialDate{1900, 2, 29, weekday};
  // The platform's day count starts at 30 December 1899, which serial 61 onwards shares; serials
  // before the false leap day are one day later than that count.
  const long long platformDay = days >= kFirstTrueSerial ? days : days + 1;
  TSerialDate date{0, 0, 0, weekday};
  DecodeDate(static_cast<TDateTime>(platformDay), date.Year, date.Month, date.Day);
  return date;
}

} // namespace sheetformat
