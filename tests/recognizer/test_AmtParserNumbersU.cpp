// The number parser: which numbers it finds in a text, their values and the output formats that
// write a number the way each was found.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <random>
#include <set>

#include "../support/Raises.h"

#include "recognizer/AmtParserNumbersU.h"
#include "AmtScanHelpers.h"

namespace {

// One expected match: its text, its 1-based position in the whole text, its value and the class
// name of the format that found it. In "costs 42 euro" the digits start at position 7.
struct Expected {
  std::string Text;
  int Position;
  double Value;
  std::string Format;
};

struct ScanCase {
  std::string Text;
  std::vector<Expected> Matches;
};

// Matches are compared as text, position and format. With once set, only the first match found is
// compared and values are not checked, which is how the backward tests look only at the number
// nearest the end.
void CheckScan(TAmtNumberParser &parser, const ScanCase &c, std::uint8_t direction, bool once = false) {
  SCOPED_TRACE("text: \"" + c.Text + "\"");
  const std::vector<TAmtMatch> matches = CollectMatches(parser, c.Text, direction, once);
  std::vector<TAmtMatch> expected;
  for (const Expected &e : c.Matches)
    expected.push_back({e.Text, e.Position, e.Format});
  EXPECT_EQ(matches, expected);
  if (once)
    return;
  const std::vector<double> values = CollectValues(parser, c.Text, direction);
  // ASSERT rather than EXPECT, so the loop below never indexes past the shorter of the two
  // vectors.
  ASSERT_EQ(values.size(), c.Matches.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_DOUBLE_EQ(values[i], c.Matches[i].Value) << "match " << i;
}

TEST(AmtNumberParser, ForwardWithDecimalPointAndThousandsComma) {
  // Worked cases: in "1,234,5" the last group has one digit, so the grouping fails and three
  // integers come out. "12,34" splits the same way. "5-3" gives "-3" because the minus is a sign.
  // In "- 5" the space keeps the sign off. "1." leaves the point unused. A space or a bad exponent
  // sign cuts "1.5" off. A second point starts a new decimal ".567".
  const ScanCase cases[] = {
      {"1234", {{"1234", 1, 1234, "TAmtFmtInt"}}},
      {"1,234.56", {{"1,234.56", 1, 1234.56, "TAmtFmtFFloat"}}},
      {".5", {{".5", 1, 0.5, "TAmtFmtDecimal"}}},
      {"-.25", {{"-.25", 1, -0.25, "TAmtFmtDecimal"}}},
      {"1.5e-3", {{"1.5e-3", 1, 0.0015, "TAmtFmtExponential1"}}},
      {"+1.5E+3", {{"+1.5E+3", 1, 1500, "TAmtFmtExponential1"}}},
      {"15.E3", {{"15.E3", 1, 15000, "TAmtFmtExponential2"}}},
      {"15e3", {{"15e3", 1, 15000, "TAmtFmtExponential2"}}},
      {"1,000, 2,000", {{"1,000", 1, 1000, "TAmtFmtFInt"}, {"2,000", 8, 2000, "TAmtFmtFInt"}}},
      {"1,234,5", {{"1", 1, 1, "TAmtFmtInt"}, {"234", 3, 234, "TAmtFmtInt"}, {"5", 7, 5, "TAmtFmtInt"}}},
      {"12,34", {{"12", 1, 12, "TAmtFmtInt"}, {"34", 4, 34, "TAmtFmtInt"}}},
      {"12345,678", {{"12345,678", 1, 12345678, "TAmtFmtFInt"}}},
      {"1,000000,000", {{"1,000000,000", 1, 1000000000, "TAmtFmtFInt"}}},
      {"1,000,,", {{"1,000,", 1, 1000, "TAmtFmtFInt"}}},
      {"5-3", {{"5", 1, 5, "TAmtFmtInt"}, {"-3", 2, -3, "TAmtFmtInt"}}},
      {"- 5", {{"5", 3, 5, "TAmtFmtInt"}}},
      {"1.", {{"1", 1, 1, "TAmtFmtInt"}}},
      {"1.5 e3", {{"1.5", 1, 1.5, "TAmtFmtFloat"}, {"3", 6, 3, "TAmtFmtInt"}}},
      {"1.5e+x2", {{"1.5", 1, 1.5, "TAmtFmtFloat"}, {"2", 7, 2, "TAmtFmtInt"}}},
      {"1.234.567", {{"1.234", 1, 1.234, "TAmtFmtFloat"}, {".567", 6, 0.567, "TAmtFmtDecimal"}}},
      {"007", {{"007", 1, 7, "TAmtFmtInt"}}},
      {"3.14", {{"3.14", 1, 3.14, "TAmtFmtFloat"}}},
      {"costs 42 euro", {{"42", 7, 42, "TAmtFmtInt"}}},
      {"no numbers here", {}},
      {"", {}},
  };
  TAmtNumberParser parser;
  for (const ScanCase &c : cases)
    CheckScan(parser, c, AmtForward);
}

TEST(AmtNumberParser, ForwardWithDecimalCommaAndThousandsPoint) {
  const ScanCase cases[] = {
      {"1.234.567,89", {{"1.234.567,89", 1, 1234567.89, "TAmtFmtFFloat"}}},
      {"1,5", {{"1,5", 1, 1.5, "TAmtFmtFloat"}}},
      {"1.234", {{"1.234", 1, 1234, "TAmtFmtFInt"}}},
      {"1,234", {{"1,234", 1, 1.234, "TAmtFmtFloat"}}},
      {"2,5e3", {{"2,5e3", 1, 2500, "TAmtFmtExponential1"}}},
  };
  TAmtNumberParser parser;
  // Swapping the separators changes how the same characters read: "1,234" becomes the float 1.234
  // and "1.234" the grouped integer 1234.
  parser.SetDecimalSeparator(U',');
  parser.SetThousandSeparator(U'.');
  for (const ScanCase &c : cases)
    CheckScan(parser, c, AmtForward);
}

TEST(AmtNumberParser, SuperscriptExponentsWithAHandlerThatAcceptsEveryDigit) {
  // The digits after "10" are read as superscript exponent digits, so "15*103" is 15 times ten to
  // the third. In "1.5 x 10 5" the space before the 5 breaks the notation, and three plain numbers
  // come out.
  const ScanCase cases[] = {
      {"1.5*10-3", {{"1.5*10-3", 1, 0.0015, "TAmtFmtExponential3"}}},
      {"1.5 * 10+3", {{"1.5 * 10+3", 1, 1500, "TAmtFmtExponential3"}}},
      {"15*103", {{"15*103", 1, 15000, "TAmtFmtExponential4"}}},
      {"2.5X102", {{"2.5X102", 1, 250, "TAmtFmtExponential5"}}},
      {"15x105", {{"15x105", 1, 1500000, "TAmtFmtExponential6"}}},
      {"1.5 x 10 5",
       {{"1.5", 1, 1.5, "TAmtFmtFloat"}, {"10", 7, 10, "TAmtFmtInt"}, {"5", 10, 5, "TAmtFmtInt"}}},
  };
  TAmtNumberParser parser;
  // The handler leaves accept as it arrives. Because the exponent is still found, accept arrives
  // true, and every digit stays accepted.
  parser.OnSuperscriptCheck = [](char32_t, int, bool &) {};
  for (const ScanCase &c : cases)
    CheckScan(parser, c, AmtForward);
}

TEST(AmtNumberParser, SuperscriptExponentsNeedTheHandlersConsent) {
  TAmtNumberParser parser;
  // Rejecting every digit leaves no superscript exponent, so "1.5x105" splits into the float and
  // the integer 105.
  parser.OnSuperscriptCheck = [](char32_t, int, bool &accept) { accept = false; };
  CheckScan(parser, {"1.5x105", {{"1.5", 1, 1.5, "TAmtFmtFloat"}, {"105", 5, 105, "TAmtFmtInt"}}},
            AmtForward);

  // Only the digit at position 5 is superscript: the first amount has an exponent, the second not.
  parser.OnSuperscriptCheck = [](char32_t, int position, bool &accept) { accept = position == 5; };
  // The '3' in "2*103" sits at position 5 and is accepted. The '2' of "102" sits at position 11
  // and is refused, so "4" at 7 and "102" at 9 come out plainly and the "*" belongs to neither.
  CheckScan(
      parser,
      {"2*103 4*102",
       {{"2*103", 1, 2000, "TAmtFmtExponential4"}, {"4", 7, 4, "TAmtFmtInt"}, {"102", 9, 102, "TAmtFmtInt"}}},
      AmtForward);

  // Without a handler every digit counts as superscript.
  TAmtNumberParser noHandler;
  CheckScan(noHandler, {"15*103", {{"15*103", 1, 15000, "TAmtFmtExponential4"}}}, AmtForward);
}

TEST(AmtNumberParser, BackwardScanFindsTheNumberNearestTheEnd) {
  const ScanCase cases[] = {
      {"total 1,234", {{"1,234", 7, 1234, "TAmtFmtFInt"}}},
      {"x,1,000", {{"1,000", 3, 1000, "TAmtFmtFInt"}}},
      {"1,234,", {{"1,234", 1, 1234, "TAmtFmtFInt"}}},
      {"1.5e-3", {{"1.5e-3", 1, 0.0015, "TAmtFmtExponential1"}}},
      {"pay 12 or 3.5", {{"3.5", 11, 3.5, "TAmtFmtFloat"}}},
      {"-.5", {{"-.5", 1, -0.5, "TAmtFmtDecimal"}}},
      {"abc", {}},
  };
  TAmtNumberParser parser;
  for (const ScanCase &c : cases)
    CheckScan(parser, c, AmtBackward, /*once=*/true);
}

// Backward the matches come nearest the end first, but their positions are still counted from the
// start of the text.
TEST(AmtNumberParser, BackwardScanCollectsEveryNumberFromTheEnd) {
  TAmtNumberParser parser;
  CheckScan(
      parser,
      {"1,000 and -2.5 or 7",
       {{"7", 19, 7, "TAmtFmtInt"}, {"-2.5", 11, -2.5, "TAmtFmtFloat"}, {"1,000", 1, 1000, "TAmtFmtFInt"}}},
      AmtBackward);
}

// The position a superscript check receives is CurrentPos minus the skip characters (codes 10
// and 7) stepped over in this scan, each counted once; the count starts at 0 with every text, in
// both directions. Forward that is the digit's position with the skip characters taken out.
// The handler here says a digit is superscript only at the position given, so the exponent
// notation is found only when the exponent digit 3 arrives with that position. (Scanning
// backward, the exponent's digits are met first and must end before the "10": a handler that
// accepted every digit would let them swallow it.)
struct SuperscriptPositionCase {
  std::u32string Text;
  std::uint8_t Direction;
  int Position; // what the check receives for the exponent digit 3
};

// Every position the check receives for the digit '3' is recorded. Accepting only the expected
// position means the exponent notation appears only if the digit is offered with it. Returning a
// set lets the caller require that exactly one distinct position was seen.
std::set<int> PositionsOfExponentDigit(TAmtNumberParser &parser, const SuperscriptPositionCase &c) {
  std::set<int> seen;
  parser.OnSuperscriptCheck = [&seen, &c](char32_t ch, int position, bool &accept) {
    if (ch == U'3')
      seen.insert(position);
    accept = position == c.Position;
  };
  parser.SetText(c.Text, c.Direction);
  parser.FindNext();
  EXPECT_TRUE(parser.Found);
  EXPECT_EQ(U32ToUtf8(parser.MatchText), "2*103");
  return seen;
}

TEST(AmtNumberParser, SuperscriptCheckPositionLeavesOutSkippedCharacters) {
  // Worked positions: forward in "\a2*103" the '3' is the sixth character and one skip character
  // precedes it, giving 5. In "+\a 2*103" it is the eighth with one skip, giving 7. Backward in
  // "+\a 2*103" the skip lies before the digit and has not been stepped over yet, so 8 stays. In
  // "2*103\a\n" both skips come after the digit, giving 5 minus 2, that is 3.
  const SuperscriptPositionCase cases[] = {
      {U"2*103", AmtForward, 5},
      {U"\a2*103", AmtForward, 5},
      // The attempt at '+' fails after stepping over the code 7, and the retry steps over it
      // again: it still counts once.
      {U"+\a 2*103", AmtForward, 7},
      {U"2*1\n03", AmtForward, 5},
      {U"2*103", AmtBackward, 5},
      // Backward, only skip characters after the digit have been stepped over.
      {U"+\a 2*103", AmtBackward, 8},
      {U"2*103\a\n", AmtBackward, 3},
  };
  TAmtNumberParser parser;
  for (const SuperscriptPositionCase &c : cases) {
    SCOPED_TRACE("text: \"" + U32ToUtf8(c.Text) + "\" direction " + std::to_string(c.Direction));
    EXPECT_EQ(PositionsOfExponentDigit(parser, c), std::set<int>{c.Position});
  }
}

TEST(AmtNumberParser, SetTextStartsTheSkipCountAfreshInBothDirections) {
  for (std::uint8_t direction : {AmtForward, AmtBackward}) {
    SCOPED_TRACE("direction " + std::to_string(direction));
    TAmtNumberParser parser;
    // The text holds five skip characters. Whatever part of them this first scan steps over must
    // not carry into the next text's count.
    parser.SetText(U"1\a\a\n2\a\n", direction); // steps over several skip characters
    parser.FindNext();
    ASSERT_TRUE(parser.Found);
    // SetText with the new text must start the count again, so the '3' still arrives with position
    // 5.
    EXPECT_EQ(PositionsOfExponentDigit(parser, {U"2*103", direction, 5}), std::set<int>{5});
  }
}

TEST(AmtNumberParser, SeparatorsApplyToCharactersOfferedAfterwards) {
  TAmtNumberParser parser;
  // The defaults are a decimal point and a thousands comma.
  EXPECT_EQ(parser.DecimalSeparator(), U'.');
  EXPECT_EQ(parser.ThousandSeparator(), U',');
  CheckScan(parser, {"1.5", {{"1.5", 1, 1.5, "TAmtFmtFloat"}}}, AmtForward);
  // The new separators take effect on the next scan of the same parser; no new parser is needed.
  parser.SetDecimalSeparator(U',');
  parser.SetThousandSeparator(U'.');
  CheckScan(parser, {"1.500", {{"1.500", 1, 1500, "TAmtFmtFInt"}}}, AmtForward);
  // Any character can be a separator, a no-break space for instance.
  parser.SetThousandSeparator(U'\u00a0');
  // With the no-break space as thousands separator and the comma as decimal separator, "1 500,5"
  // reads as 1500.5 in grouped float notation.
  CheckScan(parser, {"1\u00a0500,5", {{"1\u00a0500,5", 1, 1500.5, "TAmtFmtFFloat"}}}, AmtForward);
}

TEST(AmtNumberParser, ValueErrorsAreExceptionsTheCallerCanCatch) {
  struct Case {
    std::string Text;
    std::string Message;
  };
  const Case cases[] = {
      {"99999999999999999999", "'99999999999999999999' is not a valid integer value"},
      {"1.5e99999999999", "'99999999999' is not a valid integer value"},
      {"1.5e-3000000000", "'-3000000000' is not a valid integer value"},
      {"1e400", "Floating point overflow"},
      {"-1.5e309", "Floating point overflow"},
  };
  TAmtNumberParser parser;
  for (const Case &c : cases) {
    SCOPED_TRACE("text: \"" + c.Text + "\"");
    parser.SetText(Utf8ToU32(c.Text), AmtForward);
    parser.FindNext();
    // The whole text must match first, so the error comes from Value and not from the scan.
    ASSERT_TRUE(parser.Found);
    EXPECT_EQ(U32ToUtf8(parser.MatchText), c.Text);
    // MatchFormat is cast to TAmtNumberFormat to reach Value.
    const auto &format = static_cast<const TAmtNumberFormat &>(*parser.MatchFormat);
    EXPECT_TRUE(Raises<Exception>([&] { format.Value(); }, c.Message));
  }
}

TEST(AmtNumberParser, ExtremeExponentsWithinRange) {
  TAmtNumberParser parser;
  // A zero mantissa gives 0 even with a huge exponent, and a tiny power underflows to 0 rather
  // than raising an error. 1.5e308 lies just below the double maximum.
  EXPECT_EQ(CollectValues(parser, "0e999999", AmtForward), std::vector<double>{0.0});
  EXPECT_EQ(CollectValues(parser, "1e-999999", AmtForward), std::vector<double>{0.0});
  EXPECT_EQ(CollectValues(parser, "1.5e308", AmtForward), std::vector<double>{1.5e308});
  EXPECT_EQ(CollectValues(parser, "9223372036854775807", AmtForward),
            std::vector<double>{9223372036854775807.0});
}

// The exponent read in place and the powers of ten kept in a table must give the very double
// the extended-precision product with std::pow gives, bit for bit: on both sides of the table's
// reach, for exponents with signs and leading zeros, and for ones too long to read in place.
TEST(AmtNumberParser, PowerValuesEqualTheExtendedPrecisionProductBitForBit) {
  // The mantissas include values at the edges of double precision and an 18-digit integer, so
  // rounding differences between ways of computing would show up in the low bits.
  const std::string mantissas[] = {"1",
                                   "1.5",
                                   "7",
                                   "9.999999999999999",
                                   "123456789012345678",
                                   "0.1",
                                   "4.9406564584124654",
                                   "2.2250738585072014",
                                   "3"};
  struct Exponent {
    std::string Text;
    int Value;
  };
  std::vector<Exponent> exponents;
  // The exponents -80 to 80 lie on both sides of the table's reach. The extra cases add signs,
  // leading zeros and exponents far outside it.
  for (int e = -80; e <= 80; ++e)
    exponents.push_back({std::to_string(e), e});
  exponents.push_back({"+22", 22});
  exponents.push_back({"-000000005", -5}); // nine digits: read in place
  exponents.push_back({"0000000064", 64}); // ten digits: read through the text
  exponents.push_back({"-0000000065", -65});
  exponents.push_back({"-0", 0});
  exponents.push_back({"300", 300});
  exponents.push_back({"-320", -320});
  TAmtNumberParser parser;
  for (const std::string &mantissa : mantissas)
    for (const Exponent &exponent : exponents) {
      const std::string text = mantissa + "e" + exponent.Text;
      SCOPED_TRACE("text: \"" + text + "\"");
      double m = 0;
      // The expected value starts from the mantissa rounded to double, then is multiplied in long
      // double and rounded once to double.
      std::from_chars(mantissa.data(), mantissa.data() + mantissa.size(), m);
      const long double product =
          static_cast<long double>(m) * std::pow(10.0L, static_cast<long double>(exponent.Value));
      const double expected = static_cast<double>(product);
      parser.SetText(Utf8ToU32(text), AmtForward);
      parser.FindNext();
      ASSERT_TRUE(parser.Found);
      ASSERT_EQ(U32ToUtf8(parser.MatchText), text);
      const auto &format = static_cast<const TAmtNumberFormat &>(*parser.MatchFormat);
      // Where the product leaves the double range, such as 123456789012345678e300, Value must
      // throw instead of returning infinity.
      if (!std::isfinite(expected)) {
        EXPECT_THROW(format.Value(), Exception);
        continue;
      }
      // Comparing the bit patterns demands the identical double, which is stricter than
      // EXPECT_DOUBLE_EQ's allowance of a few units in the last place.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(format.Value()), std::bit_cast<std::uint64_t>(expected))
          << format.Value() << " against " << expected;
    }
}

// Plain numbers read in place must give the very double that reading their text gives, bit for
// bit: short and long digit runs on both sides of the 15 digits and 22 decimals read in place,
// leading zeros, signs, groups, and both separator styles.
TEST(AmtNumberParser, PlainValuesEqualReadingTheTextBitForBit) {
  // The fixed seed makes every run generate the same 4000 numbers per style, so a failing text can
  // be reproduced.
  std::mt19937_64 random(17);
  // With nonZeroFirst the first digit is drawn from 1 to 9, so the run has no leading zero.
  auto digits = [&](std::size_t count, bool nonZeroFirst) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
      text += static_cast<char>('0' + (nonZeroFirst && i == 0 ? 1 + random() % 9 : random() % 10));
    return text;
  };
  for (const bool commaStyle : {false, true}) {
    const char point = commaStyle ? ',' : '.';
    const char group = commaStyle ? '.' : ',';
    TAmtNumberParser parser;
    parser.SetDecimalSeparator(static_cast<char32_t>(point));
    parser.SetThousandSeparator(static_cast<char32_t>(group));
    for (int round = 0; round < 4000; ++round) {
      // From 0 to 18 integer digits and from 0 to 25 fraction digits, on both sides of the 15
      // digits and 22 decimals read in place.
      const std::size_t intDigits = random() % 19; // longer runs are read through the text
      const std::size_t fracDigits = random() % 26;
      const bool grouped = intDigits > 3 && random() % 2 == 0;
      const char *const signs[] = {"", "-", "+"};
      const std::string sign = signs[random() % 3];
      // A sign with no digits at all is not a number, so that draw is skipped.
      if (intDigits == 0 && fracDigits == 0)
        continue;
      // Grouped integers never start with zero. Ungrouped ones keep a leading zero about one time
      // in four.
      std::string integer = digits(intDigits, grouped || random() % 4 != 0);
      std::string written = integer;
      if (grouped)
        for (std::size_t at = integer.size() % 3 == 0 ? 3 : integer.size() % 3; at < written.size(); at += 4)
          written.insert(at, 1, group);
      const std::string fraction = digits(fracDigits, false);
      std::string text = sign + written;
      // The reference text drops a leading plus, which std::from_chars does not accept. It writes
      // an empty integer part as 0 and always uses a point with no groups.
      std::string plain = (sign == "+" ? "" : sign) + (integer.empty() ? "0" : integer);
      if (fracDigits > 0) {
        text += point + fraction;
        plain += "." + fraction;
      }
      SCOPED_TRACE("text: \"" + text + "\"");
      double expected = 0;
      std::from_chars(plain.data(), plain.data() + plain.size(), expected);
      parser.SetText(Utf8ToU32(text), AmtForward);
      parser.FindNext();
      ASSERT_TRUE(parser.Found);
      ASSERT_EQ(U32ToUtf8(parser.MatchText), text);
      const auto &format = static_cast<const TAmtNumberFormat &>(*parser.MatchFormat);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(format.Value()), std::bit_cast<std::uint64_t>(expected))
          << format.Value() << " against " << expected;
    }
  }
}

TEST(AmtNumberParser, OutputFormatWritesTheNotationTheNumberWasFoundIn) {
  struct Case {
    std::string Text;
    int Kind;
    std::string Pattern; // empty for a plain format
    bool ShowPlus, MantissaPlus, ExponentPlus;
  };
  const Case cases[] = {
      {"+42", 1, "", true, false, false},
      {"-42", 1, "", false, false, false},
      {"1,234.56", 1, "", false, false, false},
      {"+.5", 1, "", true, false, false},
      {"1.5E+3", 3, "%sE%s", false, false, true},
      {"+1.5e3", 3, "%se%s", false, true, false},
      {"15e-3", 3, "%se%s", false, false, false},
      {"+15.E+3", 3, "%sE%s", false, true, true},
      {"1.5 * 10+3", 2, "%s * 10%s", false, false, true},
      {"+15*10-2", 2, "%s*10%s", false, true, false},
      {"2.5X102", 2, "%sX10%s", false, false, false},
      {"+15  x 10+2", 2, "%s  x 10%s", false, true, true},
  };
  TAmtNumberParser parser;
  for (const Case &c : cases) {
    SCOPED_TRACE("text: \"" + c.Text + "\"");
    parser.SetText(Utf8ToU32(c.Text), AmtForward);
    parser.FindNext();
    ASSERT_TRUE(parser.Found);
    ASSERT_EQ(U32ToUtf8(parser.MatchText), c.Text);
    const std::unique_ptr<TOutputFormat> format =
        static_cast<const TAmtNumberFormat &>(*parser.MatchFormat).CreateOutputFormat();
    EXPECT_EQ(format->Kind, c.Kind);
    // A plain format must carry no decimals and no padding. Any other kind must be exponential,
    // and the reference cast throws std::bad_cast, failing the test, if it is neither.
    if (auto *simple = dynamic_cast<TSimpleOutputFormat *>(format.get())) {
      EXPECT_EQ(c.Pattern, "");
      EXPECT_EQ(simple->ShowPlus, c.ShowPlus);
      EXPECT_EQ(simple->Decimals, 0);
      EXPECT_FALSE(simple->PadOneDecimal);
    } else {
      auto &exponential = dynamic_cast<TExponentialOutputFormat &>(*format);
      EXPECT_EQ(exponential.Pattern, c.Pattern);
      EXPECT_EQ(exponential.MantissaPlus, c.MantissaPlus);
      EXPECT_EQ(exponential.ExponentPlus, c.ExponentPlus);
    }
  }
}

TEST(AmtNumberParser, EachOutputFormatIsANewObjectOwnedByTheCaller) {
  TAmtNumberParser parser;
  parser.SetText(U"1.5e3", AmtForward);
  parser.FindNext();
  const auto &format = static_cast<const TAmtNumberFormat &>(*parser.MatchFormat);
  std::unique_ptr<TOutputFormat> first = format.CreateOutputFormat();
  std::unique_ptr<TOutputFormat> second = format.CreateOutputFormat();
  // Two calls on the same format give two distinct objects, each owned by its unique_ptr.
  EXPECT_NE(first.get(), second.get());
}

TEST(AmtNumberParser, FormatsAreTheElevenNotationsInTieBreakingOrder) {
  TAmtNumberParser parser;
  std::vector<std::string> names;
  for (const auto &format : parser.Formats)
    names.emplace_back(format->ClassName());
  EXPECT_EQ(names, (std::vector<std::string>{"TAmtFmtInt", "TAmtFmtFInt", "TAmtFmtFloat", "TAmtFmtFFloat",
                                             "TAmtFmtDecimal", "TAmtFmtExponential1", "TAmtFmtExponential2",
                                             "TAmtFmtExponential3", "TAmtFmtExponential4",
                                             "TAmtFmtExponential5", "TAmtFmtExponential6"}));
  std::vector<std::size_t> counts;
  for (const auto &format : parser.Formats)
    counts.push_back(format->Elements.size());
  // The element counts per format in the same order: a plain integer has 2 and the longest
  // superscript notations have 10.
  EXPECT_EQ(counts, (std::vector<std::size_t>{2, 2, 4, 4, 3, 7, 6, 10, 9, 10, 9}));
}

TEST(AmtNumberParser, AddElementMakesEveryKindWithItsSettings) {
  TAmtNumberParser parser;
  TAmtFmtInt format(&parser);
  // The sign element takes "+" or "-" case-sensitively and starts ready.
  auto *sign = dynamic_cast<TAmtOptinalCharacters *>(format.AddElement(fekSign));
  ASSERT_NE(sign, nullptr);
  EXPECT_TRUE(sign->CaseSensitive);
  EXPECT_EQ(sign->Text(), U"+-");
  EXPECT_EQ(sign->State, TAmtMatchState::msReady);
  auto *fixed = dynamic_cast<TAmtFixedText *>(format.AddElement(fekFixedText));
  ASSERT_NE(fixed, nullptr);
  EXPECT_FALSE(fixed->CaseSensitive);
  EXPECT_EQ(fixed->Text(), U"");
  // TAmtFmtInt starts with 2 elements, so the sign and the fixed text bring it to 4.
  EXPECT_EQ(format.Elements.size(), 4u);
  EXPECT_NE(dynamic_cast<TAmtFEFrmtInt *>(TAmtNumberFormat::CreateElement(&parser, 1).get()), nullptr);
  EXPECT_NE(dynamic_cast<TAmtFESuperscriptInt *>(TAmtNumberFormat::CreateElement(&parser, 2).get()), nullptr);
  EXPECT_NE(dynamic_cast<TAmtOptinalDecimalSeparator *>(TAmtNumberFormat::CreateElement(&parser, 4).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<TAmtOptinalSpaces *>(TAmtNumberFormat::CreateElement(&parser, 5).get()), nullptr);
  auto optional = TAmtNumberFormat::CreateElement(&parser, 8);
  // The element made from code 8 matches without regard to case, unlike the sign.
  EXPECT_FALSE(dynamic_cast<TAmtOptinalCharacters &>(*optional).CaseSensitive);
  // An element code outside those handled raises EConvertError.
  EXPECT_THROW(TAmtNumberFormat::CreateElement(&parser, 9), EConvertError);
}

} // namespace
