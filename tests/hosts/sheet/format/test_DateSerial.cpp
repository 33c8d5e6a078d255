// Day numbers to dates in both date systems, at their edges.
#include <gtest/gtest.h>

#include "sheet/format/DateSerial.h"

using namespace sheetformat;

namespace {

// Weekday counts from Sunday as 0: serial 1, 1900-01-01, has weekday 0, and serial 0, "January 0",
// has weekday 6. Serial 60 gives February 29 in the 1900 system.
TEST(SheetFormatSerial, DayNumbersGiveDatesAndWeekdays) {
  struct Case {
    long long Days;
    TDateSystem System;
    int Year, Month, Day, Weekday;
  };
  const auto s1900 = TDateSystem::Date1900, s1904 = TDateSystem::Date1904;
  const Case cases[] = {
      {0, s1900, 1900, 1, 0, 6},     {1, s1900, 1900, 1, 1, 0},     {59, s1900, 1900, 2, 28, 2},
      {60, s1900, 1900, 2, 29, 3},   {61, s1900, 1900, 3, 1, 4},    {36526, s1900, 2000, 1, 1, 6},
      {2958465, s1900, 9999, 12, 31, 5}, {0, s1904, 1904, 1, 1, 5}, {1, s1904, 1904, 1, 2, 6},
      {2957003, s1904, 9999, 12, 31, 5},
  };
  for (const Case &c : cases) {
    const auto date = SerialToDate(c.Days, c.System);
    // The result is optional, so it is checked before being dereferenced.
    ASSERT_TRUE(date) << "days " << c.Days;
    EXPECT_EQ(date->Year, c.Year) << "days " << c.Days;
    EXPECT_EQ(date->Month, c.Month) << "days " << c.Days;
    EXPECT_EQ(date->Day, c.Day) << "days " << c.Days;
    EXPECT_EQ(date->Weekday, c.Weekday) << "days " << c.Days;
  }
}

// One day before the first serial and one day past the last have no date in either system.
TEST(SheetFormatSerial, DaysOutsideTheCalendarHaveNoDate) {
  EXPECT_FALSE(SerialToDate(-1, TDateSystem::Date1900));
  EXPECT_FALSE(SerialToDate(2958466, TDateSystem::Date1900));
  EXPECT_FALSE(SerialToDate(-1, TDateSystem::Date1904));
  EXPECT_FALSE(SerialToDate(2957004, TDateSystem::Date1904));
  // 2958465 - 2957003 = 1462, the difference between the last days of the two systems.
  EXPECT_EQ(LastSerialDay(TDateSystem::Date1900) - LastSerialDay(TDateSystem::Date1904), 1462);
}

} // namespace
