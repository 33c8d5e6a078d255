/*
 * Tests the date and time functions that keep a moment as a TDateTime: whole days counted from
 * 1899-12-30, with the time of day as the fraction. It checks encoding and decoding of dates and
 * times and the ranges they accept. It also covers negative values, rounding to the millisecond
 * and the text forms. Packet days are counted with 0001-01-01 as day 1. Finally, Now must follow a
 * clock set for the process, or else the system's local time.
 */
#include "sysutils/DateTime.h"

#include "sysutils/Exceptions.h"

#include <gtest/gtest.h>

#include "../../support/Raises.h"
#include "sysutils/Clock.h"

#include <ctime>
#include <vector>

TEST(DateTime, EncodesAndDecodesDates) {
  struct Case {
    int year, month, day;
    double value;
  };
  // 1899-12-30 is day 0. The rows cover both sides of it, the leap day of 2000, and the first and
  // last dates the range allows.
  const Case cases[] = {
      {1899, 12, 30, 0},   {1899, 12, 31, 1},    {1900, 1, 1, 2},
      {1899, 12, 29, -1},  {1998, 5, 12, 35927}, {2000, 2, 29, 36585},
      {2000, 3, 1, 36586}, {1, 1, 1, -693593},   {9999, 12, 31, 2958465},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.value);
    int year = 0, month = 0, day = 0;
    // before 1899-12-30 the time of day counts away from zero
    DecodeDate(c.value < 0 ? c.value - 0.75 : c.value + 0.75, year, month, day);
    EXPECT_EQ(year, c.year);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(day, c.day);
  }
}

TEST(DateTime, RefusesInvalidDatesAndTimes) {
  struct Case {
    int a, b, c;
  };
  // 1900 is not a leap year, so 1900-02-29 is refused like 2001-02-29, and years 0 and 10000 fall
  // outside the range.
  const Case dates[] = {{2001, 2, 29}, {1900, 2, 29}, {2000, 13, 1}, {2000, 0, 1},
                        {2000, 4, 31}, {0, 1, 1},     {10000, 1, 1}, {2000, 1, 0}};
  for (const Case &d : dates) {
    SCOPED_TRACE(testing::Message() << d.a << "-" << d.b << "-" << d.c);
    EXPECT_TRUE(Raises<EConvertError>([&] { EncodeDate(d.a, d.b, d.c); }, "Invalid argument to date encode"));
  }
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 60, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
  EXPECT_THROW(EncodeTime(-1, 0, 0, 0), EConvertError);
}

TEST(DateTime, EncodesAndDecodesTimes) {
  struct Case {
    int hour, minute, second, ms;
  };
  const Case cases[] = {{0, 0, 0, 0}, {6, 0, 0, 0}, {12, 0, 0, 0}, {15, 34, 30, 680}, {23, 59, 59, 999}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << ":" << c.second << "." << c.ms);
    const TDateTime value = EncodeDate(1998, 5, 12) + EncodeTime(c.hour, c.minute, c.second, c.ms);
    int hour = -1, minute = -1, second = -1, ms = -1;
    DecodeTime(value, hour, minute, second, ms);
    EXPECT_EQ(hour, c.hour);
    EXPECT_EQ(minute, c.minute);
    EXPECT_EQ(second, c.second);
    EXPECT_EQ(ms, c.ms);
  }
  // Six hours out of 24 gives exactly 0.25 of a day.
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
}

TEST(DateTime, NegativeValuesKeepTheTimeAsTheFractionsMagnitude) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  DecodeDate(-1.25, year, month, day);
  DecodeTime(-1.25, hour, minute, second, ms);
  // -1.25 means day -1 (1899-12-29) plus 0.25 of a day, so 06:00. Taking the floor would give -2
  // and a fraction of 0.75, which is 18:00.
  EXPECT_EQ((std::vector<int>{year, month, day, hour, minute}), (std::vector<int>{1899, 12, 29, 6, 0}));
  EXPECT_EQ(DateTimeToStr(-1.25), "1899-12-29 06:00:00");
  // Packet day 693593 is 1899-12-29, one less than the 693594 that the table below gives for day
  // 0.
  EXPECT_EQ(DateTimeToPacketDays(-1.25), 693593);
}

TEST(DateTime, RoundsToTheMillisecondAcrossMidnight) {
  // The fraction falls short of midnight by far less than half a millisecond. Rounding therefore
  // carries into the next day, and the date moves with it.
  const TDateTime almostNextDay = 35927.0 + 0.99999999999;
  EXPECT_EQ(DateTimeToStr(almostNextDay), "1998-05-13");
  EXPECT_EQ(TimeToStr(almostNextDay), "00:00:00");
}

TEST(DateTime, WritesTexts) {
  struct Case {
    TDateTime value;
    const char *time;
    const char *dateTime;
  };
  // A value with no time of day is written as the date alone, as in the second and fourth rows.
  const Case cases[] = {
      {EncodeDate(1998, 5, 12) + EncodeTime(15, 34, 30, 680), "15:34:30", "1998-05-12 15:34:30"},
      {EncodeDate(2024, 1, 2), "00:00:00", "2024-01-02"},
      {EncodeDate(2024, 1, 2) + EncodeTime(9, 5, 7, 0), "09:05:07", "2024-01-02 09:05:07"},
      {EncodeDate(1, 1, 1), "00:00:00", "0001-01-01"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dateTime);
    EXPECT_EQ(TimeToStr(c.value), c.time);
    EXPECT_EQ(DateTimeToStr(c.value), c.dateTime);
  }
  // A value this far outside any date cannot be turned into a time of day, so it raises.
  EXPECT_THROW(TimeToStr(1e300), EConvertError);
}

TEST(DateTime, ConvertsPacketDays) {
  struct Case {
    int days;
    int year, month, day;
  };
  // 693594 packet days is TDateTime 0, so subtracting 693594 from the packet days gives the
  // TDateTime day.
  const Case cases[] = {{1, 1, 1, 1}, {693594, 1899, 12, 30}, {693595, 1899, 12, 31}, {729521, 1998, 5, 12}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.days);
    const TDateTime date = EncodeDate(c.year, c.month, c.day);
    EXPECT_EQ(PacketDaysToDateTime(c.days), date);
    // Half a day away from zero stays in the same date whichever the sign, so the conversion back
    // must give the row's day count.
    EXPECT_EQ(DateTimeToPacketDays(date < 0 ? date - 0.5 : date + 0.5), c.days);
  }
}

// Now reads the clock set for the process, and the system's again once it is taken away.
TEST(DateTime, NowReadsTheClockThatIsSet) {
  // SetClock returns the clock it replaced, and the test puts that clock back afterwards.
  const TClock before = SetClock([] { return EncodeDate(2000, 2, 29) + EncodeTime(12, 0, 0, 0); });
  EXPECT_EQ(DateTimeToStr(Now()), "2000-02-29 12:00:00");
  SetClock(before);
  // With the previous clock back, Now must match the system clock within five seconds, written as
  // a fraction of a day.
  EXPECT_NEAR(Now(), SystemNow(), 5.0 / 86400);
}

TEST(DateTime, NowIsTheLocalClock) {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The expected value is built from localtime_r fields, where tm_year counts from 1900 and tm_mon
  // from 0, hence the additions.
  const TDateTime expected = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                             EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
  EXPECT_NEAR(Now(), expected, 5.0 / 86400);
}
