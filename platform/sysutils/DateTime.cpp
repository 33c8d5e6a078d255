#include "sysutils/DateTime.h"

#include "sysutils/Exceptions.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

// Dates are proleptic Gregorian. A TDateTime's whole part counts days from 30 December 1899
// and its fraction is the time of day; for a negative value the time is the fraction's
// magnitude (-1.25 is 29 December 1899, 06:00), as the platform's date arithmetic has it.
// Texts use fixed formats that do not follow the C locale: times "hh:nn:ss" on the 24-hour
// clock, dates "yyyy-mm-dd".

namespace {

constexpr std::int64_t kMSecsPerDay = 86400000;
constexpr int kPacketDayOf18991230 = 693594; // 1 January 0001 is day 1
constexpr double kMaxDays = 1e7;             // far beyond 9999-12-31, still safe for int day numbers

// Days from 1 January 1970 of a civil date, for any year (the usual era-based algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int &year, int &month, int &day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(era * 400 + yoe + (month <= 2));
}

const std::int64_t kUnixDayOf18991230 = DaysFromCivil(1899, 12, 30);

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Splits a value into whole days and milliseconds of the day, rounding to the millisecond.
void SplitDateTime(TDateTime value, std::int64_t &days, std::int64_t &msecs) {
  if (!std::isfinite(value) || std::fabs(value) > kMaxDays)
    throw EConvertError("Invalid date/time value");
  days = static_cast<std::int64_t>(std::trunc(value));
  msecs = std::llround(std::fabs(value - static_cast<double>(days)) * kMSecsPerDay);
  if (msecs >= kMSecsPerDay) {
    msecs -= kMSecsPerDay;
    days += value < 0 ? -1 : 1;
  }
}

std::string TwoDigits(int n) {
  return {char('0' + n / 10 % 10), char('0' + n % 10)};
}

std::string DateText(TDateTime value) {
  int year = 0, month = 0, day = 0;
  DecodeDate(value, year, month, day);
  std::string text = TwoDigits(year / 100) + TwoDigits(year % 100);
  return text + "-" + TwoDigits(month) + "-" + TwoDigits(day);
}

} // namespace

TDateTime EncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    throw EConvertError("Invalid argument to date encode");
  return static_cast<double>(DaysFromCivil(year, unsigned(month), unsigned(day)) - kUnixDayOf18991230);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    throw EConvertError("Invalid argument to time encode");
  const std::int64_t msecs = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
  return static_cast<double>(msecs) / kMSecsPerDay;
}

void DecodeDate(TDateTime value, int &year, int &month, int &day) {
  std::int64_t days = 0, msecs = 0;
  SplitDateTime(value, days, msecs);
  CivilFromDays(days + kUnixDayOf18991230, year, month, day);
}

void DecodeTime(TDateTime value, int &hour, int &minute, int &second, int &millisecond) {
  std::int64_t days = 0, msecs = 0;
  SplitDateTime(value, days, msecs);
  millisecond = static_cast<int>(msecs % 1000);
  second = static_cast<int>(msecs / 1000 % 60);
  minute = static_cast<int>(msecs / 60000 % 60);
  hour = static_cast<int>(msecs / 3600000);
}

std::string TimeToStr(TDateTime value) {
  int hour = 0, minute = 0, second = 0, ms = 0;
  DecodeTime(value, hour, minute, second, ms);
  return TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
}

// The time is left out at midnight, as the platform's date-time text does.
std::string DateTimeToStr(TDateTime value) {
  std::int64_t days = 0, msecs = 0;
  SplitDateTime(value, days, msecs);
  if (msecs / 1000 == 0)
    return DateText(value);
  return DateText(value) + " " + TimeToStr(value);
}

int DateTimeToPacketDays(TDateTime value) {
  std::int64_t days = 0, msecs = 0;
  SplitDateTime(value, days, msecs);
  return static_cast<int>(days + kPacketDayOf18991230);
}

TDateTime PacketDaysToDateTime(int days) {
  return static_cast<double>(static_cast<std::int64_t>(days) - kPacketDayOf18991230);
}
