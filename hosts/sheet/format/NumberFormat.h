#pragma once
// A spreadsheet number format code read into its sections, ready to show values (see
// NumberFormatRender.h). Grammar of a code, over the tokens of FormatTokens.h:
//
//   code      = section [ ";" section [ ";" section [ ";" section ] ] ]      at most four
//   section   = { bracket | item }
//   bracket   = "[" colour "]" | "[" condition "]" | "[$" [ currency ] [ "-" locale ] "]"
//             | "[" ( "h"+ | "m"+ | "s"+ ) "]"                              elapsed time
//   colour    = Black | Blue | Cyan | Green | Magenta | Red | White | Yellow | Color1 ... Color56
//   condition = ( "<" | "<=" | ">" | ">=" | "=" | "<>" ) number
//   item      = literal | skip | fill | placeholder | "." | "," | "%" | "/" | exponent | "@"
//             | "General" | datepart | ampm
//
// Each section is one of five kinds, by what it holds:
//   date    date parts, AM/PM or an elapsed bracket; '.' and zeros after seconds are fractions
//           of a second; an "m" right after hours or right before seconds means minutes
//   text    "@" (the text itself) and literals
//   general "General" and literals
//   number  placeholders 0 # ? with at most one '.', commas between integer placeholders for
//           thousands, commas right after the last placeholder divide by 1000 each, '%' multiplies
//           by 100; with E+ / E- an exponent form; with "/" between placeholders a fraction whose
//           denominator is placeholders (the best one of that many digits) or a fixed number
//   literal only literals: shown as they are
// Mixing kinds in one section, an unknown bracket, a bad condition, more than four sections or a
// code longer than 1024 bytes is a fault (EFormatCodeError): the host shows such a cell through
// General.
//
// Sections: one serves every number; two: the first zero and above, the second below zero; three:
// above, below, zero; a fourth, or a last section holding "@", serves texts. Conditions replace
// the first two tests; a section meant for negative numbers writes its own sign.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/format/FormatTokens.h"

namespace sheetformat {

enum class TSectionKind { Number, Fraction, Exponent, Date, Text, General, Literal };

enum class TDatePart {
  Year2, Year4, Month, Month2, MonthAbbr, MonthName, MonthLetter, Day, Day2, DayAbbr, DayName,
  Hour, Hour2, Minute, Minute2, Second, Second2, ElapsedHours, ElapsedMinutes, ElapsedSeconds,
  AmPm, SecondFraction
};

enum class TElementKind {
  Literal,   // Text shown as it is
  Skip,      // one space
  Fill,      // Text: the fill character, left out of the shown text
  IntDigit,  // Placeholder '0', '#' or '?' of the integer part (also of a fraction's whole part)
  FracDigit, // placeholder after the decimal point
  Point,
  ExpSign,   // Text: "+" or "-", as written after the E; Placeholder: 'E' or 'e' 
  ExpDigit,
  NumDigit,  // placeholder of a fraction's numerator
  DenDigit,  // placeholder of a fraction's denominator
  Slash,
  General,
  Text,      // "@"
  Date,      // Part, Width (the digits of an elapsed time or of a second's fraction); Text for AM/PM
};

struct TFormatElement {
  TElementKind Kind;
  std::string Text;
  char Placeholder = 0;
  TDatePart Part = TDatePart::Year2;
  int Width = 0;
};

struct TCondition {
  enum class TOp { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual } Op;
  double Operand;
  bool Holds(double value) const;
  bool OnlyNegative() const; // every value it admits is below zero
};

struct TFormatSection {
  TSectionKind Kind = TSectionKind::Literal;
  std::vector<TFormatElement> Elements;
  std::string Colour; // "Red", "Color12"; empty: none
  std::optional<TCondition> Condition;
  // Number, fraction and exponent sections.
  bool Grouping = false;
  int Shift = 0;            // powers of ten: +2 per '%', -3 per scaling comma
  int IntDigits = 0;        // placeholders of the integer part (the mantissa's for an exponent)
  int FracDigits = 0;       // placeholders after the point
  bool Engineering = false; // exponent a multiple of IntDigits ('#' in the mantissa's integer part)
  int Denominator = 0;      // a fixed denominator; 0: the best of DenDigits digits
  int DenDigits = 0;
  // Date sections.
  bool TwelveHour = false;
  int SecondDecimals = 0;
};

class TNumberFormat {
public:
  // EFormatCodeError naming the fault for a code it cannot read. An empty code is General.
  static TNumberFormat Parse(std::string_view code);
  static TNumberFormat General();

  const std::string &Code() const { return FCode; }
  const std::vector<TFormatSection> &NumberSections() const { return FSections; }
  const TFormatSection *TextSection() const { return FText ? &*FText : nullptr; }
  bool IsGeneral() const;
  // The first number section shows dates or times.
  bool IsDateTime() const;

  // The section that shows a number and whether the shown text starts with a minus sign; nullptr
  // when no section's condition admits the value.
  const TFormatSection *SectionFor(double value, bool &minus) const;

private:
  std::string FCode;
  std::vector<TFormatSection> FSections;
  std::optional<TFormatSection> FText;
};

// True when the code reads and shows dates or times; false for any other code and for a code
// that cannot be read.
bool IsDateTimeFormat(std::string_view code);

} // namespace sheetformat
