// Serial numbers shown through date and time codes in both date systems.
#include <gtest/gtest.h>

#include "sheet/format/NumberFormatRender.h"

using namespace sheetformat;

namespace {

struct Case {
  const char *Code;
  double Serial;
  const char *Shown;
};

// ASSERT_NO_THROW inside a helper only returns from the helper. A code that fails to parse
// therefore skips the remaining cases of that array, not the rest of the test.
template <std::size_t N> void ExpectAll(const Case (&cases)[N], TDateSystem system) {
  for (const Case &c : cases) {
    TNumberFormat format;
    ASSERT_NO_THROW(format = TNumberFormat::Parse(c.Code)) << "code " << c.Code;
    EXPECT_EQ(FormatNumber(format, c.Serial, system).Text, c.Shown) << "code " << c.Code << " serial " << c.Serial;
  }
}

// Serial 60 shows 1900-02-29, a day the calendar lacks, so serial 61 is March 1. Serial 0 shows
// day 00 of January. Serials below 0 or past 2958465 (9999-12-31) show hashes.
TEST(SheetFormatDates, The1900SystemCountsTheFalseLeapDay) {
  const Case cases[] = {
      {"yyyy-mm-dd", 1, "1900-01-01"},      {"yyyy-mm-dd", 59, "1900-02-28"},   {"yyyy-mm-dd", 60, "1900-02-29"},
      {"yyyy-mm-dd", 61, "1900-03-01"},     {"yyyy-mm-dd", 0, "1900-01-00"},    {"yyyy-mm-dd", 36160, "1998-12-31"},
      {"yyyy-mm-dd", 2958465, "9999-12-31"}, {"yyyy-mm-dd", 2958466, "###########"},
      {"yyyy-mm-dd", -1, "###########"},    {"ddd d mmm yy", 1, "Sun 1 Jan 00"}, {"ddd d mmm yy", 36526, "Sat 1 Jan 00"},
      {"dddd", 61, "Thursday"},             {"dddd", 45000, "Wednesday"},
  };
  ExpectAll(cases, TDateSystem::Date1900);
}

// In the 1904 system serial 0 is 1904-01-01, a Friday, and the last date is serial 2957003.
TEST(SheetFormatDates, The1904SystemStartsOnItsFirstDay) {
  const Case cases[] = {
      {"yyyy-mm-dd", 0, "1904-01-01"},      {"yyyy-mm-dd", 1, "1904-01-02"}, {"yyyy-mm-dd", 36160, "2003-01-01"},
      {"dddd", 0, "Friday"},                {"yyyy-mm-dd", 2957003, "9999-12-31"},
      {"yyyy-mm-dd", 2957004, "###########"}, {"[h]:mm", 1.5, "36:00"},
  };
  ExpectAll(cases, TDateSystem::Date1904);
}

// "mmmmm" gives only the month's first letter, and "yyy" shows four digits like "yyyy". A plain
// dot shows the same as the escaped one.
TEST(SheetFormatDates, NamesNumbersAndLettersOfDatesAreEnglish) {
  const Case cases[] = {
      {"d-mmm-yy", 45000, "15-Mar-23"},  {"mmmm", 36160, "December"}, {"mmmmm", 36160, "D"},
      {"m/d/yyyy", 36526, "1/1/2000"},   {"mm/dd/yy", 36526, "01/01/00"}, {"yyyy", 45000.5, "2023"},
      {"yy", 45000.5, "23"},             {"yyy", 45000, "2023"},       {"dd", 36526, "01"},
      {"\"Due \"d mmm", 45000, "Due 15 Mar"}, {"d\\.m\\.yyyy", 45000, "15.3.2023"}, {"d.m.yyyy", 45000, "15.3.2023"},
  };
  ExpectAll(cases, TDateSystem::Date1900);
}

TEST(SheetFormatDates, TimesRoundToTheShownSecondAndThenSplit) {
  const Case cases[] = {
      {"h:mm:ss", 0.5, "12:00:00"},           {"hh:mm", 0.99999, "23:59"},       {"hh:mm:ss", 0.999999, "00:00:00"},
      {"yyyy-mm-dd hh:mm:ss", 36160.999999, "1999-01-01 00:00:00"},
      {"mm:ss.0", 0.000123, "00:10.6"},       {"mm:ss.00", 0.000123, "00:10.63"}, {"ss.000", 1.5 / 86400, "01.500"},
      {"mm:ss", 0.000123, "00:11"},           {"m/d/yyyy h:mm", 36526.75, "1/1/2000 18:00"},
      {"h:mm", 0.6, "14:24"},                 {"h \"h\" m \"min\"", 0.6, "14 h 24 min"},
  };
  ExpectAll(cases, TDateSystem::Date1900);
}

// Midnight and noon show as 12, and the marker keeps the case written in the code. For example,
// 0.1 of a day is 2.4 hours, which shows as "2:24 A".
TEST(SheetFormatDates, AmPmSwitchesToTheTwelveHourClock) {
  const Case cases[] = {
      {"h AM/PM", 0, "12 AM"},          {"h AM/PM", 0.5, "12 PM"},        {"h:mm a/p", 0.75, "6:00 p"},
      {"hh:mm AM/PM", 0.25, "06:00 AM"}, {"h:mm am/pm", 0.6, "2:24 pm"},  {"h:mm A/P", 0.1, "2:24 A"},
      {"h:mm", 0.75, "18:00"},
  };
  ExpectAll(cases, TDateSystem::Date1900);
}

TEST(SheetFormatDates, ElapsedTimesCountBeyondADay) {
  const Case cases[] = {
      {"[h]:mm:ss", 2.5, "60:00:00"}, {"[mm]:ss", 0.5, "720:00"}, {"[ss]", 0.01, "864"},
      {"[hh]", 0.1, "02"},            {"[h]:mm", 1.5, "36:00"},   {"[h]:mm:ss.00", 1.000123, "24:00:10.63"},
      {"[H]", 1, "24"},
  };
  ExpectAll(cases, TDateSystem::Date1900);
}

// The second code's negative section writes its own "-", so -1.5 shows as "-36:00" rather than
// hashes.
TEST(SheetFormatDates, NegativeSerialsShowHashesUnlessTheirSectionWritesTheSign) {
  const Case cases[] = {
      {"yyyy-mm-dd", -5, "###########"},
      {"[h]:mm;\"-\"[h]:mm", -1.5, "-36:00"},
  };
  ExpectAll(cases, TDateSystem::Date1900);
}

} // namespace
