/*
 * Turns a serial number into the text of a date section. Split rounds the serial once, in whole
 * units of the shown fraction of a second, and derives the calendar date, the clock parts and the
 * elapsed totals from that one count, so a carry at 23:59:59.6 reaches the day too. PartText
 * writes each date element from that moment, and RenderDateSection joins the elements in order and
 * notes where the first fill goes.
 */
#include "sheet/format/DateFormatRender.h"

#include <cmath>

namespace sheetformat {

namespace {

// English names indexed by month minus one; the three-letter and one-letter forms are cut from
// these.
const char *const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
const char *const DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

constexpr long long kSecondsPerDay = 86400;

// The serial's parts after rounding to the shown fraction of a second.
struct TMoment {
  TSerialDate Date;
  long long TotalSeconds; // from serial 0, for elapsed times
  int Hour, Minute, Second;
  long long Fraction; // units of 10^-decimals seconds
};

long long PowerOfTen(int n) {
  long long p = 1;
  while (n-- > 0)
    p *= 10;
  return p;
}

// Scales to an integer count of units before splitting, so rounding happens once: 86399.6 seconds
// shown with no decimals becomes total 86400, day 1, time 00:00:00. Negative serials and NaN
// (which fails every comparison) give nullopt, and the 1e17 cap keeps llround within long long.
std::optional<TMoment> Split(double serial, int decimals, TDateSystem system) {
  const long long units = PowerOfTen(decimals);
  const double scaled = serial * static_cast<double>(kSecondsPerDay * units);
  if (!(scaled >= 0) || scaled > 1e17)
    return std::nullopt;
  const long long total = std::llround(scaled);
  const long long perDay = kSecondsPerDay * units;
  const auto date = SerialToDate(total / perDay, system);
  if (!date)
    return std::nullopt;
  // Seconds within the day; the remainder modulo units, kept as Fraction, is the part below one
  // second. Example: serial 0.5 with two decimals is total 4320000, 43200 seconds, 12:00:00,
  // Fraction 0.
  const long long ofDay = total % perDay / units;
  return TMoment{*date, total / units, static_cast<int>(ofDay / 3600), static_cast<int>(ofDay / 60 % 60),
                 static_cast<int>(ofDay % 60), total % units};
}

// Left-pads with zeros up to width and never cuts: Padded(7, 2) is "07", Padded(12345, 4) stays
// "12345".
std::string Padded(long long n, int width) {
  std::string digits = std::to_string(n);
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, std::size_t(width) - digits.size(), '0');
  return digits;
}

// "AM/PM" or "a/p" as written: the half before or after the slash.
std::string AmPmText(const std::string &written, int hour) {
  const std::size_t slash = written.find('/');
  // The AmPm element keeps the token as written, which holds one slash, so "AM/PM" gives "AM" or
  // "PM" and "a/p" gives "a" or "p".
  return hour < 12 ? written.substr(0, slash) : written.substr(slash + 1);
}

std::string PartText(const TFormatElement &element, const TFormatSection &section, const TMoment &m) {
  // With AM/PM, hours 0 and 12 show as 12 and 13 becomes 1; AmPmText below still gets the 24-hour
  // value.
  const int hour = section.TwelveHour ? (m.Hour % 12 == 0 ? 12 : m.Hour % 12) : m.Hour;
  switch (element.Part) {
  case TDatePart::Year2: return Padded(m.Date.Year % 100, 2);
  case TDatePart::Year4: return Padded(m.Date.Year, 4);
  case TDatePart::Month: return std::to_string(m.Date.Month);
  case TDatePart::Month2: return Padded(m.Date.Month, 2);
  case TDatePart::MonthAbbr: return std::string(MonthNames[m.Date.Month - 1]).substr(0, 3);
  case TDatePart::MonthName: return MonthNames[m.Date.Month - 1];
  case TDatePart::MonthLetter: return std::string(1, MonthNames[m.Date.Month - 1][0]);
  case TDatePart::Day: return std::to_string(m.Date.Day);
  case TDatePart::Day2: return Padded(m.Date.Day, 2);
  case TDatePart::DayAbbr: return std::string(DayNames[m.Date.Weekday]).substr(0, 3);
  case TDatePart::DayName: return DayNames[m.Date.Weekday];
  case TDatePart::Hour: return std::to_string(hour);
  case TDatePart::Hour2: return Padded(hour, 2);
  case TDatePart::Minute: return std::to_string(m.Minute);
  case TDatePart::Minute2: return Padded(m.Minute, 2);
  case TDatePart::Second: return std::to_string(m.Second);
  case TDatePart::Second2: return Padded(m.Second, 2);
  // Elapsed counts run from serial 0 and are not cut to a day: serial 1.5 gives [h] 36, padded to
  // the bracket's letter count.
  case TDatePart::ElapsedHours: return Padded(m.TotalSeconds / 3600, element.Width);
  case TDatePart::ElapsedMinutes: return Padded(m.TotalSeconds / 60, element.Width);
  case TDatePart::ElapsedSeconds: return Padded(m.TotalSeconds, element.Width);
  case TDatePart::AmPm: return AmPmText(element.Text, m.Hour);
  case TDatePart::SecondFraction:
    // The fraction is padded to the section's decimals, then cut to this element's width: three
    // decimals with Fraction 50 give "050", and a width of two shows ".05".
    return "." + Padded(m.Fraction, section.SecondDecimals).substr(0, std::size_t(element.Width));
  }
  return {};
}

} // namespace

std::optional<std::string> RenderDateSection(const TFormatSection &section, double serial, TDateSystem system,
                                             std::size_t &fillAt) {
  const auto moment = Split(serial, section.SecondDecimals, system);
  if (!moment)
    return std::nullopt;
  std::string text;
  bool filled = false;
  for (const TFormatElement &element : section.Elements) {
    if (element.Kind == TElementKind::Date)
      text += PartText(element, section, *moment);
    else if (element.Kind == TElementKind::Literal || element.Kind == TElementKind::Skip)
      text += element.Text;
    else if (element.Kind == TElementKind::Fill && !filled) {
      // A fill adds no text; only the first fill's offset is stored, and fillAt keeps its old
      // value when the section has no fill.
      fillAt = text.size();
      filled = true;
    }
  }
  return text;
}

} // namespace sheetformat
