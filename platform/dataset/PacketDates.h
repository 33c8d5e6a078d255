#pragma once
// Dates and times as data packets store them, and their conversions to TDateTime and to calendar
// dates. A packet date is a day number with 1 January 0001 as day 1; a packet time counts
// milliseconds since midnight; a packet date-time is day number x 86 400 000 + milliseconds.
#include <cstdint>

#include "sysutils/DateTime.h"

constexpr double MsPerDay = 86400000.0;
// The day number of 30 December 1899, day 0 of TDateTime.
constexpr std::int32_t PacketDayOfDateTimeZero = 693594;

// A date or time outside the years 1 to 9999 (or not a number) raises EConvertError.
TDateTime PacketDateToDateTime(std::int32_t days);
std::int32_t DateTimeToPacketDate(TDateTime value);
TDateTime PacketTimeToDateTime(std::int32_t milliseconds);
std::int32_t DateTimeToPacketTime(TDateTime value);
TDateTime PacketDateTimeToDateTime(double milliseconds);
double DateTimeToPacketDateTime(TDateTime value);

// Proleptic Gregorian calendar dates and packet day numbers.
struct TCivilDate {
  int Year = 1;
  int Month = 1;
  int Day = 1;
};
std::int64_t CivilToPacketDays(TCivilDate date);
TCivilDate PacketDaysToCivil(std::int64_t days);
bool IsValidCivil(TCivilDate date);
