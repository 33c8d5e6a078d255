#include "dataset/PacketDates.h"

#include <cmath>

#include "sysutils/Exceptions.h"
#include "sysutils/FloatFormat.h"

namespace {

// Days from 1 March of year 0 in the proleptic Gregorian calendar (Howard Hinnant's algorithm).
std::int64_t DaysFromCivilEpoch(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

// DaysFromCivilEpoch(1, 1, 1) is day 1 of the packet count.
const std::int64_t PacketEpochOffset = DaysFromCivilEpoch(1, 1, 1) - 1;

// The values of the years 1 to 9999: 1 January 0001 and the day after 31 December 9999.
constexpr double FirstDateTime = -693593;
constexpr double EndDateTime = 2958466;

// A value to be stored as a packet date or time comes from a user or a file: it may be
// anything, and must not be cut to 32 bits without a check.
void CheckDateTime(TDateTime value, const char *what) {
  if (!(value >= FirstDateTime && value < EndDateTime))
    throw EConvertError(FloatToStr(value) + " is not a valid " + what);
}

} // namespace

TDateTime PacketDateToDateTime(std::int32_t days) {
  return static_cast<double>(days) - PacketDayOfDateTimeZero;
}

std::int32_t DateTimeToPacketDate(TDateTime value) {
  CheckDateTime(value, "date");
  return static_cast<std::int32_t>(std::trunc(value)) + PacketDayOfDateTimeZero;
}

TDateTime PacketTimeToDateTime(std::int32_t milliseconds) { return milliseconds / MsPerDay; }

std::int32_t DateTimeToPacketTime(TDateTime value) {
  CheckDateTime(value, "time");
  const double fraction = std::fabs(value - std::trunc(value));
  const auto ms = static_cast<std::int32_t>(std::llround(fraction * MsPerDay));
  return ms >= 86400000 ? 86399999 : ms;
}

TDateTime PacketDateTimeToDateTime(double milliseconds) {
  const double days = std::floor(milliseconds / MsPerDay);
  const double time = (milliseconds - days * MsPerDay) / MsPerDay;
  const double date = days - PacketDayOfDateTimeZero;
  // Before 30 December 1899 the time of day still counts forward, away from the date.
  return date >= 0 ? date + time : date - time;
}

double DateTimeToPacketDateTime(TDateTime value) {
  const double date = std::trunc(value);
  double ms = std::round(std::fabs(value - date) * MsPerDay);
  return (date + PacketDayOfDateTimeZero) * MsPerDay + ms;
}

std::int64_t CivilToPacketDays(TCivilDate date) {
  return DaysFromCivilEpoch(date.Year, date.Month, date.Day) - PacketEpochOffset;
}

TCivilDate PacketDaysToCivil(std::int64_t days) {
  const std::int64_t z = days + PacketEpochOffset;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

bool IsValidCivil(TCivilDate date) {
  static constexpr int MonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (date.Year < 1 || date.Year > 9999 || date.Month < 1 || date.Month > 12 || date.Day < 1)
    return false;
  const bool leap = (date.Year % 4 == 0 && date.Year % 100 != 0) || date.Year % 400 == 0;
  if (date.Month == 2 && !leap)
    return date.Day <= 28;
  return date.Day <= MonthDays[date.Month - 1];
}
