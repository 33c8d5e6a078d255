// Reading format codes: the kind of each section, what it needs for display, date and time
// detection, and the faults that make the host fall back to General.
#include <gtest/gtest.h>

#include "../../../support/Raises.h"
#include "sheet/format/NumberFormat.h"

using namespace sheetformat;

namespace {

// Each code is read as a single section and its kind is checked. Quotes hide what they hold, so
// "\"yyyy\"0" is a number. A locale bracket leaves General as General. "0/" with no denominator
// stays a number, while "d/m/yy" is a date.
TEST(SheetFormatParse, EachSectionGetsItsKind) {
  struct Case {
    const char *Code;
    TSectionKind Kind;
  };
  const Case cases[] = {
      {"0.00", TSectionKind::Number},        {"0.0E+0", TSectionKind::Exponent}, {"# ?/?", TSectionKind::Fraction},
      {"yyyy", TSectionKind::Date},          {"[h]", TSectionKind::Date},        {"h:mm AM/PM", TSectionKind::Date},
      {"General", TSectionKind::General},    {"\"x\"", TSectionKind::Literal},   {"0/", TSectionKind::Number},
      {"\"yyyy\"0", TSectionKind::Number},   {"d/m/yy", TSectionKind::Date},     {"[$-409]General", TSectionKind::General},
  };
  for (const Case &c : cases) {
    const TNumberFormat format = TNumberFormat::Parse(c.Code);
    ASSERT_EQ(format.NumberSections().size(), 1u) << "code " << c.Code;
    EXPECT_EQ(format.NumberSections()[0].Kind, c.Kind) << "code " << c.Code;
  }
}

// IntDigits and FracDigits count the placeholders on each side of the point. Each comma after the
// last digit shifts the value three places, so two commas give -6, and a percent shifts it by +2.
// A comma between digits sets Grouping, even when a quoted space sits between them, but a leading
// comma as in ",0" does not.
TEST(SheetFormatParse, NumberSectionsCountTheirPlaceholdersScaleAndGrouping) {
  struct Case {
    const char *Code;
    int IntDigits, FracDigits, Shift;
    bool Grouping;
  };
  const Case cases[] = {
      {"#,##0.00", 4, 2, 0, true}, {"0.0,,", 1, 1, -6, false}, {"#,##0,\"K\"", 4, 0, -3, true},
      {"0%", 1, 0, 2, false},      {".00", 0, 2, 0, false},    {"0,\" \"0", 2, 0, 0, true},
      {",0", 1, 0, 0, false},      {"000-00-0000", 9, 0, 0, false},
  };
  for (const Case &c : cases) {
    const TNumberFormat format = TNumberFormat::Parse(c.Code);
    const TFormatSection &s = format.NumberSections()[0];
    EXPECT_EQ(s.IntDigits, c.IntDigits) << "code " << c.Code;
    EXPECT_EQ(s.FracDigits, c.FracDigits) << "code " << c.Code;
    EXPECT_EQ(s.Shift, c.Shift) << "code " << c.Code;
    EXPECT_EQ(s.Grouping, c.Grouping) << "code " << c.Code;
  }
}

// At most three sections hold numbers. A section holding @, or a literal in the fourth place,
// becomes the text section. The empty code still gives one number section. "0;\"x\"" keeps its
// literal as a second number section because it is not in the fourth place.
TEST(SheetFormatParse, SectionsSplitIntoNumberSectionsAndTheTextSection) {
  struct Case {
    const char *Code;
    std::size_t NumberSections;
    bool Text;
  };
  const Case cases[] = {
      {"0", 1, false},   {"0;0", 2, false},     {"0;0;0", 3, false}, {"0;0;0;@", 3, true},
      {"0;0;0;\"t\"", 3, true}, {"@", 0, true}, {"0;@", 1, true},    {"0;;", 3, false},
      {"", 1, false},    {"0;\"x\"", 2, false},
  };
  for (const Case &c : cases) {
    const TNumberFormat format = TNumberFormat::Parse(c.Code);
    EXPECT_EQ(format.NumberSections().size(), c.NumberSections) << "code " << c.Code;
    EXPECT_EQ(format.TextSection() != nullptr, c.Text) << "code " << c.Code;
  }
}

// Quoted or escaped date letters do not count, and neither does an unclosed bracket, as in "[Red",
// or date letters found only in the second section, as in "0;yyyy". A quoted prefix or a colour
// bracket before the date letters still gives true.
TEST(SheetFormatParse, DateAndTimeFormatsAreRecognised) {
  struct Case {
    const char *Code;
    bool DateTime;
  };
  const Case cases[] = {
      {"yyyy-mm-dd", true},  {"[$-409]mmmm d, yyyy", true}, {"[h]:mm", true},    {"h:mm AM/PM", true},
      {"mm:ss.00", true},    {"0.00", false},               {"\"d\"0", false},   {"\\d0", false},
      {"General", false},    {"[Red", false},               {"0;yyyy", false},   {"@", false},
      {"\"Date: \"d/m", true}, {"[Red]dddd", true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(IsDateTimeFormat(c.Code), c.DateTime) << "code " << c.Code;
}

// The letter m reads as minutes after an hour or before a second, so "h:mm" and "mm:ss" give
// minutes while "m/d" gives a month. A quoted text between does not break that link, as "hh \"h\"
// m" shows. Only the date elements of the first section are gathered for the comparison.
TEST(SheetFormatParse, MinutesAreTheMAfterHoursOrBeforeSeconds) {
  struct Case {
    const char *Code;
    std::vector<TDatePart> Parts;
  };
  using P = TDatePart;
  const Case cases[] = {
      {"h:mm", {P::Hour, P::Minute2}},
      {"mm:ss", {P::Minute2, P::Second2}},
      {"m/d", {P::Month, P::Day}},
      {"hh \"h\" m", {P::Hour2, P::Minute}},
      {"[h]:mm:ss.0", {P::ElapsedHours, P::Minute2, P::Second2, P::SecondFraction}},
      {"yyyy mmm d h", {P::Year4, P::MonthAbbr, P::Day, P::Hour}},
      {"h mmmm", {P::Hour, P::MonthName}},
      {"yy mmmmm dddd ddd", {P::Year2, P::MonthLetter, P::DayName, P::DayAbbr}},
  };
  for (const Case &c : cases) {
    std::vector<TDatePart> parts;
    const TNumberFormat format = TNumberFormat::Parse(c.Code);
    for (const TFormatElement &e : format.NumberSections()[0].Elements)
      if (e.Kind == TElementKind::Date)
        parts.push_back(e.Part);
    EXPECT_EQ(parts, c.Parts) << "code " << c.Code;
  }
}

TEST(SheetFormatParse, CodesTheHostCannotReadAreRefusedWithTheFault) {
  struct Case {
    const char *Code;
    const char *Message;
  };
  const Case cases[] = {
      {"0;0;0;@;0", "A format code has at most four sections"},
      {"[Purple]0", "The bracket [Purple] is no colour, condition, currency or elapsed time"},
      {"[Color57]0", "The bracket [Color57] is no colour, condition, currency or elapsed time"},
      {"[<abc]0", "The condition [<abc] does not compare with a number"},
      {"[>=]0", "The condition [>=] does not compare with a number"},
      {"0 yyyy", "A section of the format code mixes dates and digits"},
      {"@ 0", "A section of the format code mixes dates, texts, General and digits"},
      {"General 0", "A section of the format code mixes dates, texts, General and digits"},
      {"@;0", "Only the last section of a format code can show the text (@)"},
      {"[<1][>2]0", "A section of the format code has two conditions"},
      {"ss.0000", "A time shows at most three decimals of a second"},
      {"# ?/??????????", "A fraction's denominator has more than nine digits"},
      {"# ?/? 0", "Digits cannot follow a fraction's denominator"},
      {"0.0 ?/?", "A fraction cannot have a decimal point"},
      {"@ d", "A section of the format code mixes dates, texts, General and digits"},
      {"\"open", "A quoted text opened at character 1 of the format code is not closed"},
  };
  // A code of 1025 characters is refused while the same code one character shorter is read, which
  // puts the length limit at 1024.
  const std::string longCode(1025, '0');
  EXPECT_THROW(TNumberFormat::Parse(longCode), EFormatCodeError);
  EXPECT_NO_THROW(TNumberFormat::Parse(longCode.substr(1)));
  // Each refused code must raise EFormatCodeError carrying exactly the message listed with it, so
  // changing a message's wording breaks its case here.
  for (const Case &c : cases) {
    EXPECT_TRUE(Raises<EFormatCodeError>([&] { TNumberFormat::Parse(c.Code); }, c.Message))
        << "code " << c.Code;
  }
}

// The empty code and "General" are both General. A colour bracket or a second section makes the
// format something else, even when every section shows General. Code() returns the text as it was
// written.
TEST(SheetFormatParse, TheEmptyCodeAndGeneralAreGeneral) {
  EXPECT_TRUE(TNumberFormat::Parse("").IsGeneral());
  EXPECT_TRUE(TNumberFormat::Parse("General").IsGeneral());
  EXPECT_TRUE(TNumberFormat::General().IsGeneral());
  EXPECT_FALSE(TNumberFormat::Parse("[Red]General").IsGeneral());
  EXPECT_FALSE(TNumberFormat::Parse("General;-General").IsGeneral());
  EXPECT_EQ(TNumberFormat::Parse("0.00").Code(), "0.00");
}

} // namespace
