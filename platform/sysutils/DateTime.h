#pragma once
// Date and time as the platform keeps them: a TDateTime is a double counting days since
// 30 December 1899, the fraction being the time of day.
#include <string>

using TDateTime = double;

TDateTime Now(); // the local date and time, read from the clock set (sysutils/Clock.h)
TDateTime EncodeDate(int year, int month, int day); // EConvertError on an invalid date
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
void DecodeDate(TDateTime value, int &year, int &month, int &day);
void DecodeTime(TDateTime value, int &hour, int &minute, int &second, int &millisecond);

// The time written in this platform's system time format: "hh:nn:ss" on the 24-hour clock,
// whatever the C locale says. DateTimeToStr writes "yyyy-mm-dd hh:nn:ss", the date alone at
// midnight. Values that are not finite or far outside the years 1 to 9999 raise EConvertError.
std::string TimeToStr(TDateTime value);
std::string DateTimeToStr(TDateTime value);

// Day numbers as data packets store them: 1 January 0001 is day 1.
int DateTimeToPacketDays(TDateTime value);
TDateTime PacketDaysToDateTime(int days);
