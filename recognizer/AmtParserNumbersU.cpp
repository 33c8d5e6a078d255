/*
 * Builds the number parser from eleven formats kept in Formats, and gives a TAmtNumberScanner
 * plain pointers to them as the parser's shortcut. Each format is a row of elements made by
 * CreateElement and addressed by index. Its Value first tries ExactMantissa, which reads sign,
 * digits and decimals from the text's bytes (B) or the elements' data (D) into an integer divided
 * by an exact power of ten. Failing that, AddD and AddI rebuild the number as ASCII text with '.'
 * for ReadMantissa. Exponent formats then multiply by a power of ten in long double, and
 * CreateOutputFormat records the signs and the text between mantissa and exponent.
 */
#include "recognizer/AmtParserNumbersU.h"

#include "recognizer/AmtNumberScannerU.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

#include "sysutils/Encoding.h"
#include "sysutils/FloatParse.h"
#include "sysutils/Format.h"

// ---- TAmtNumberParser -------------------------------------------------------------------------

TAmtNumberParser::TAmtNumberParser() {
  Formats.push_back(std::make_unique<TAmtFmtInt>(this));
  Formats.push_back(std::make_unique<TAmtFmtFInt>(this));
  Formats.push_back(std::make_unique<TAmtFmtFloat>(this));
  Formats.push_back(std::make_unique<TAmtFmtFFloat>(this));
  Formats.push_back(std::make_unique<TAmtFmtDecimal>(this));
  Formats.push_back(std::make_unique<TAmtFmtExponential1>(this));
  Formats.push_back(std::make_unique<TAmtFmtExponential2>(this));
  Formats.push_back(std::make_unique<TAmtFmtExponential3>(this));
  Formats.push_back(std::make_unique<TAmtFmtExponential4>(this));
  Formats.push_back(std::make_unique<TAmtFmtExponential5>(this));
  Formats.push_back(std::make_unique<TAmtFmtExponential6>(this));
  // The pointers follow the order of Formats; the scanner holds them without owning them.
  std::vector<TAmtFormat *> formats;
  for (const auto &format : Formats)
    formats.push_back(format.get());
  SetShortcut(std::make_unique<TAmtNumberScanner>(std::move(formats)));
}

void TAmtNumberParser::SetDecimalSeparator(char32_t C) {
  // Passes the other separator as it stands, so only the decimal one changes.
  SetSeparatorsInForce(C, ThousandSeparatorInForce());
}

void TAmtNumberParser::SetThousandSeparator(char32_t C) {
  // Only the thousands separator changes; the decimal one is passed back unchanged.
  SetSeparatorsInForce(DecimalSeparatorInForce(), C);
}

// ---- TAmtNumberFormat -------------------------------------------------------------------------

std::unique_ptr<TAmtFormatElement> TAmtNumberFormat::CreateElement(TAmtParser *AParser, std::uint8_t Kind) {
  // Only the sign element comes with its text; a fixed text or optional character set stays empty
  // until its format calls SetText.
  std::unique_ptr<TAmtFormatElement> element;
  switch (Kind) {
  case fekDigits:
    element = std::make_unique<TAmtFEInt>(AParser);
    break;
  case fekGroupedDigits:
    element = std::make_unique<TAmtFEFrmtInt>(AParser);
    break;
  case fekSuperscriptDigits:
    element = std::make_unique<TAmtFESuperscriptInt>(AParser);
    break;
  case fekDecimalSeparator:
    element = std::make_unique<TAmtDecimalSeparator>(AParser);
    break;
  case fekOptionalDecimalSeparator:
    element = std::make_unique<TAmtOptinalDecimalSeparator>(AParser);
    break;
  case fekSpaces:
    element = std::make_unique<TAmtOptinalSpaces>(AParser);
    break;
  case fekSign: {
    auto sign = std::make_unique<TAmtOptinalCharacters>(AParser);
    sign->CaseSensitive = true;
    sign->SetText(U"+-");
    element = std::move(sign);
    break;
  }
  case fekFixedText: // the format gives it its text right away
    element = std::make_unique<TAmtFixedText>(AParser);
    break;
  case fekOptionalCharacters:
    element = std::make_unique<TAmtOptinalCharacters>(AParser);
    break;
  default:
    throw EConvertError("Unknown format element kind " + std::to_string(Kind));
  }
  // Every element leaves here reset, whether AddElement keeps it or a caller takes it.
  element->Reset();
  return element;
}

TAmtFormatElement *TAmtNumberFormat::AddElement(std::uint8_t Kind) {
  Elements.push_back(CreateElement(Parser, Kind));
  return Elements.back().get();
}

void TAmtNumberFormat::AddElements(std::initializer_list<std::uint8_t> kinds) {
  for (std::uint8_t kind : kinds)
    AddElement(kind);
}

TAmtFETextBased &TAmtNumberFormat::TextElement(std::size_t n) const {
  // The cast is unchecked: n must name an element made as fekSpaces, fekSign, fekFixedText or
  // fekOptionalCharacters, the kinds built from TAmtFETextBased subclasses.
  return static_cast<TAmtFETextBased &>(*Elements[n]);
}

void TAmtNumberFormat::AddChar(std::string &out, char32_t ch, bool pointRead) const {
  // Exponent text passes pointRead false, so a decimal separator there is kept as itself rather
  // than turned into '.', and a character above 127 becomes '?'.
  if (pointRead && ch == Parser->DecimalSeparatorInForce())
    out += '.';
  else
    out += pointRead ? static_cast<char>(ch) : (ch < 128 ? static_cast<char>(ch) : '?');
}

void TAmtNumberFormat::AddD(std::string &out, std::size_t n) const {
  for (char32_t ch : D(n))
    AddChar(out, ch);
}

void TAmtNumberFormat::AddI(std::string &out, std::size_t n, bool pointRead) const {
  // Up to 18 digits always fit a 64-bit integer: written back without the detour through one.
  // Anything else goes through the element's Value and its range check.
  constexpr int Room = 18;
  const char32_t separator = Parser->ThousandSeparatorInForce();
  char digits[Room];
  int count = 0;
  // A separator that is a digit could not be told from the digits, so the whole run goes through
  // Value instead.
  bool plain = !AmtIsDigit(separator); // a grouped element's separators are left out
  for (char32_t ch : D(n)) {
    if (ch == separator)
      continue;
    // The 19th digit or any non-digit sends the run to Value, whose range check throws
    // EConvertError beyond 64 bits.
    if (!AmtIsDigit(ch) || count == Room) {
      plain = false;
      break;
    }
    digits[count++] = static_cast<char>(ch);
  }
  // An empty run, or one of separators only, also goes to Value.
  if (!plain || count == 0) {
    for (char ch : std::to_string(static_cast<const TAmtIntegerElement &>(*Elements[n]).Value()))
      AddChar(out, static_cast<char32_t>(ch), pointRead);
    return;
  }
  int first = 0;
  // Leading zeros go but the last digit stays: 0042 writes 42, and 000 writes 0.
  while (first + 1 < count && digits[first] == '0')
    ++first;
  for (int i = first; i < count; ++i)
    AddChar(out, static_cast<char32_t>(digits[i]), pointRead);
}

double TAmtNumberFormat::ReadMantissa(const std::string &number) const {
  // Read with the parser's own decimal separator, never the process-wide one or the C locale.
  std::string_view digits = number;
  // std::from_chars takes a leading '-' but not '+', so a plus sign is dropped here.
  if (!digits.empty() && digits.front() == '+')
    digits.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range)
    throw EAmtOverflow("Floating point overflow");
  // A partial read also fails: 1.5 followed by any other byte throws EConvertError rather than
  // yielding 1.5.
  if (error != std::errc() || end != digits.data() + digits.size())
    throw EConvertError(Format("'%s' is not a valid floating point value", {number}));
  return value;
}

namespace {

// The powers of ten a double holds exactly.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int ExactDigits = 15; // below 2^53

constexpr char32_t Wide(char ch) { return static_cast<unsigned char>(ch); }
constexpr char32_t Wide(char32_t ch) { return ch; }

// Appends the digits of text to mantissa, leaving out the separator if given; false for any other
// character, and for more digits than the text path reads in place (it reads longer runs itself).
template <typename View>
bool TakeDigits(View text, const char32_t *separator, std::uint64_t &mantissa, int &significant) {
  constexpr int Room = 18;
  int count = 0;
  for (const auto c : text) {
    const char32_t ch = Wide(c);
    if (separator && ch == *separator)
      continue;
    // Every non-separator character counts toward the 18, leading zeros too, so nineteen zeros
    // before a 1 are left to the text path.
    if (++count > Room)
      return false;
    if (ch < U'0' || ch > U'9')
      return false;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(ch - U'0');
    // Leading zeros add nothing to significant, later zeros do. 0012 then 500 gives mantissa 12500
    // with 5 significant digits. The count runs on across whole and fraction, and past 15 the
    // mantissa could exceed 2^53.
    if (mantissa != 0 && ++significant > ExactDigits)
      return false;
  }
  return true;
}

// 1 for no sign or "+", -1 for "-", 0 for anything else.
template <typename View>
int SignOf(View sign) {
  if (sign.empty())
    return 1;
  if (sign.size() != 1)
    return 0;
  return Wide(sign[0]) == U'+' ? 1 : Wide(sign[0]) == U'-' ? -1 : 0;
}

// The mantissa of ExactMantissa from its texts (whole and fraction null: not in the format).
template <typename View>
bool ExactFrom(View sign, const View *whole, const View *fraction, char32_t separator, double &value) {
  const int signValue = SignOf(sign);
  if (signValue == 0)
    return false;
  std::uint64_t mantissa = 0;
  int significant = 0;
  // A separator that is itself a digit cannot be told from one: left to the text.
  if (whole && (whole->empty() || AmtIsDigit(separator) || !TakeDigits(*whole, &separator, mantissa, significant)))
    return false;
  std::size_t decimals = 0;
  if (fraction) {
    decimals = fraction->size();
    // decimals counts every fraction character; 23 or more has no exact power in the table, so the
    // exact path gives up.
    if (decimals >= std::size(ExactPowersOfTen) || !TakeDigits(*fraction, nullptr, mantissa, significant))
      return false;
  }
  // Both operands are exact, so this one division rounds once: 12.5 becomes 125 / 10.
  value = static_cast<double>(mantissa) / ExactPowersOfTen[decimals];
  if (signValue < 0)
    value = -value;
  return true;
}

} // namespace

bool TAmtNumberFormat::ExactMantissa(std::size_t intElement, std::size_t fracElement, double &value) const {
  const char32_t separator = Parser->ThousandSeparatorInForce();
  const bool hasWhole = intElement != NoElement, hasFraction = fracElement != NoElement;
  // Straight from the text while the match waits there, else from the elements.
  std::string_view sign, whole, fraction;
  // Bytes are used only when the sign and every present digit element offer them; otherwise all
  // three come from D, so the two sources are never mixed.
  if (B(0, sign) && (!hasWhole || B(intElement, whole)) && (!hasFraction || B(fracElement, fraction)))
    return ExactFrom(sign, hasWhole ? &whole : nullptr, hasFraction ? &fraction : nullptr, separator, value);
  const std::u32string_view wideWhole = hasWhole ? D(intElement) : std::u32string_view();
  const std::u32string_view wideFraction = hasFraction ? D(fracElement) : std::u32string_view();
  return ExactFrom(D(0), hasWhole ? &wideWhole : nullptr, hasFraction ? &wideFraction : nullptr, separator,
                   value);
}

// ---- the plain formats ------------------------------------------------------------------------

std::unique_ptr<TOutputFormat> TAmtFmtSimple::CreateOutputFormat() const {
  auto format = std::make_unique<TSimpleOutputFormat>();
  format->Kind = 1;
  // An explicit "+" before the number sets ShowPlus; no sign, or "-", leaves it false.
  format->ShowPlus = IsPlus(0);
  return format;
}

TAmtFmtInt::TAmtFmtInt(TAmtParser *AParser) : TAmtFmtSimple(AParser) {
  FClassName = "TAmtFmtInt";
  // Element 0 is the sign and element 1 the digits; Value reads them by these indices.
  AddElements({fekSign, fekDigits});
}

double TAmtFmtInt::Value() const {
  if (double value = 0; ExactMantissa(1, NoElement, value))
    return value;
  std::string number;
  AddD(number, 0);
  // Reached, for example, for 16 significant digits such as 1234567890123456, which the exact path
  // refuses and from_chars reads from text.
  AddI(number, 1);
  return ReadMantissa(number);
}

TAmtFmtFInt::TAmtFmtFInt(TAmtParser *AParser) : TAmtFmtSimple(AParser) {
  FClassName = "TAmtFmtFInt";
  // ExactMantissa and AddI both skip the thousands separator, so 1,234,567 gives 1234567.
  AddElements({fekSign, fekGroupedDigits});
}

double TAmtFmtFInt::Value() const {
  if (double value = 0; ExactMantissa(1, NoElement, value))
    return value;
  std::string number;
  AddD(number, 0);
  AddI(number, 1);
  return ReadMantissa(number);
}

TAmtFmtFloat::TAmtFmtFloat(TAmtParser *AParser) : TAmtFmtSimple(AParser) {
  FClassName = "TAmtFmtFloat";
  // Indices: 0 sign, 1 whole digits, 2 decimal separator, 3 decimals.
  AddElements({fekSign, fekDigits, fekDecimalSeparator, fekDigits});
}

double TAmtFmtFloat::Value() const {
  if (double value = 0; ExactMantissa(1, 3, value))
    return value;
  std::string number;
  AddD(number, 0);
  AddI(number, 1);
  // With ',' as separator, -12,5 is rebuilt as -12.5, AddD turning the separator into '.'.
  AddD(number, 2);
  AddD(number, 3);
  return ReadMantissa(number);
}

TAmtFmtFFloat::TAmtFmtFFloat(TAmtParser *AParser) : TAmtFmtSimple(AParser) {
  FClassName = "TAmtFmtFFloat";
  // TAmtFmtFloat's layout with a grouped whole part, so the indices are the same.
  AddElements({fekSign, fekGroupedDigits, fekDecimalSeparator, fekDigits});
}

double TAmtFmtFFloat::Value() const {
  if (double value = 0; ExactMantissa(1, 3, value))
    return value;
  std::string number;
  AddD(number, 0);
  AddI(number, 1);
  AddD(number, 2);
  AddD(number, 3);
  return ReadMantissa(number);
}

TAmtFmtDecimal::TAmtFmtDecimal(TAmtParser *AParser) : TAmtFmtSimple(AParser) {
  FClassName = "TAmtFmtDecimal";
  // No whole part: 0 sign, 1 separator, 2 decimals.
  AddElements({fekSign, fekDecimalSeparator, fekDigits});
}

double TAmtFmtDecimal::Value() const {
  if (double value = 0; ExactMantissa(NoElement, 2, value))
    return value;
  std::string number;
  AddD(number, 0);
  // Writes a 0 before the separator, so -,5 is read as -0.5.
  AddChar(number, U'0');
  AddD(number, 1);
  AddD(number, 2);
  return ReadMantissa(number);
}

// ---- the exponent formats ---------------------------------------------------------------------

std::string TAmtFmtExponential::PointMantissa() const {
  std::string number = IntegerMantissa();
  // The separator in force written through AddChar becomes '.', so -012,50 gives -12.50.
  AddChar(number, Parser->DecimalSeparatorInForce());
  AddD(number, 3);
  return number;
}

std::string TAmtFmtExponential::IntegerMantissa() const {
  std::string number;
  AddD(number, 0);
  AddI(number, 1);
  return number;
}

namespace {

// The powers of ten most exponents ask for, each taken once from std::pow itself: a product
// with a power from this table is the very product std::pow would give, only without its cost.
constexpr int PowerTableReach = 64;

long double PowerOfTen(int exponent) {
  // Built once on first use, holding 10^-64 to 10^64 at index exponent + 64.
  static const auto table = [] {
    std::array<long double, 2 * PowerTableReach + 1> powers{};
    for (int e = -PowerTableReach; e <= PowerTableReach; ++e)
      powers[static_cast<std::size_t>(e + PowerTableReach)] = std::pow(10.0L, static_cast<long double>(e));
    return powers;
  }();
  if (exponent < -PowerTableReach || exponent > PowerTableReach)
    return std::pow(10.0L, static_cast<long double>(exponent));
  return table[static_cast<std::size_t>(exponent + PowerTableReach)];
}

} // namespace

namespace {

// A sign and up to nine plain digits always fit an int: read in place; false for anything else.
template <typename View>
bool PlainExponent(View sign, View digits, int &exponent) {
  const int signValue = SignOf(sign);
  // Nine digits reach 999999999 at most, inside int; ten or more, or an empty run, go to the slow
  // path.
  if (signValue == 0 || digits.empty() || digits.size() > 9)
    return false;
  int value = 0;
  for (const auto c : digits) {
    const char32_t ch = Wide(c);
    if (ch < U'0' || ch > U'9')
      return false;
    value = value * 10 + static_cast<int>(ch - U'0');
  }
  exponent = signValue * value;
  return true;
}

} // namespace

int TAmtFmtExponential::Exponent(std::size_t expSign, std::size_t expDigits) const {
  // Long runs, superscript or other characters go through the text and StrToInt's range check.
  int exponent = 0;
  if (std::string_view sign, digits; B(expSign, sign) && B(expDigits, digits)) {
    if (PlainExponent(sign, digits, exponent))
      return exponent;
  } else if (PlainExponent(D(expSign), D(expDigits), exponent)) {
    return exponent;
  }
  // The slow path writes the sign and then the digits with leading zeros dropped by AddI, so
  // -0000000012 (ten digits) reaches StrToInt as -12.
  std::string exponentText;
  for (char32_t ch : D(expSign))
    AddChar(exponentText, ch, false);
  AddI(exponentText, expDigits, false);
  return StrToInt(exponentText);
}

double TAmtFmtExponential::PointMantissaValue() const {
  double value = 0;
  return ExactMantissa(1, 3, value) ? value : ReadMantissa(PointMantissa());
}

double TAmtFmtExponential::IntegerMantissaValue() const {
  double value = 0;
  return ExactMantissa(1, NoElement, value) ? value : ReadMantissa(IntegerMantissa());
}

double TAmtFmtExponential::PowerValue(double mantissa, std::size_t expSign, std::size_t expDigits) const {
  const long double m = mantissa;
  // The exponent is read before the zero test, so an exponent beyond the int range throws
  // EConvertError even for a zero mantissa.
  const int exponent = Exponent(expSign, expDigits);
  if (m == 0)
    return static_cast<double>(m); // zero times any power of ten, even one beyond range
  const long double product = m * PowerOfTen(exponent);
  // A result too small for a double is no error here: the check only catches infinity and NaN.
  const double value = static_cast<double>(product);
  if (!std::isfinite(value))
    throw EAmtOverflow("Floating point overflow");
  return value;
}

std::unique_ptr<TOutputFormat> TAmtFmtExponential::MakeOutputFormat(std::uint8_t kind,
                                                                    std::size_t exponentSign,
                                                                    std::size_t patternFirst,
                                                                    std::size_t patternLast) const {
  auto format = std::make_unique<TExponentialOutputFormat>();
  format->Kind = kind;
  format->MantissaPlus = IsPlus(0);
  format->ExponentPlus = IsPlus(exponentSign);
  // "%s", the text between mantissa and exponent, "%s": written into one string, from the bytes of
  // the text while the match waits there (ASCII, so already UTF-8).
  std::string &pattern = format->Pattern;
  std::array<std::string_view, MaxPatternElements> pieces;
  const std::size_t count = patternLast - patternFirst + 1;
  // 4 counts the two "%s" placeholders; each piece adds its byte length, so length is exactly the
  // bytes written below.
  std::size_t length = 4, n = 0;
  // Stops at the first element without bytes, or after MaxPatternElements pieces; then n falls
  // short of count and the pattern comes from D.
  for (; n < count && n < pieces.size() && B(patternFirst + n, pieces[n]); ++n)
    length += pieces[n].size();
  if (n == count) {
    // Sized once and written in place: a piece at a time through the string's appends cost more
    // than the rest of the output format.
    pattern.resize(length);
    char *out = pattern.data();
    std::memcpy(out, "%s", 2);
    out += 2;
    // With one space around "*", the pieces " ", "*", " ", "10" give "%s * 10%s".
    for (std::size_t i = 0; i < count; ++i) {
      if (!pieces[i].empty()) // an empty piece may have no bytes at all
        std::memcpy(out, pieces[i].data(), pieces[i].size());
      out += pieces[i].size();
    }
    std::memcpy(out, "%s", 2);
    return format;
  }
  std::u32string between;
  for (std::size_t i = patternFirst; i <= patternLast; ++i)
    between += D(i);
  pattern = "%s" + U32ToUtf8(between) + "%s";
  return format;
}

// Kinds of output format: 3 an exponent letter, 2 a power of ten with a superscript exponent.
constexpr std::uint8_t LetterKind = 3;
constexpr std::uint8_t SuperscriptKind = 2;

TAmtFmtExponential1::TAmtFmtExponential1(TAmtParser *AParser) : TAmtFmtExponentialScientific(AParser) {
  FClassName = "TAmtFmtExponential1";
  // Indices 0 to 3 form the mantissa as in TAmtFmtFloat, 4 the letter, 5 and 6 the exponent's sign
  // and digits; CaseSensitive stays false for the letter.
  AddElements({fekSign, fekDigits, fekDecimalSeparator, fekDigits, fekFixedText, fekSign, fekDigits});
  TextElement(4).SetText(U"e");
}

double TAmtFmtExponential1::Value() const {
  return PowerValue(PointMantissaValue(), 5, 6);
}

std::unique_ptr<TOutputFormat> TAmtFmtExponential1::CreateOutputFormat() const {
  // Exponent sign from element 5 and pattern from the letter at element 4, e.g. "%se%s" for 1.5e3.
  return MakeOutputFormat(LetterKind, 5, 4, 4);
}

TAmtFmtExponential2::TAmtFmtExponential2(TAmtParser *AParser) : TAmtFmtExponentialScientific(AParser) {
  FClassName = "TAmtFmtExponential2";
  // The separator at 2 is optional and the mantissa reads only elements 0 and 1, so 12e3 and 12.e3
  // both give 12000.
  AddElements({fekSign, fekDigits, fekOptionalDecimalSeparator, fekFixedText, fekSign, fekDigits});
  TextElement(3).SetText(U"e");
}

double TAmtFmtExponential2::Value() const {
  return PowerValue(IntegerMantissaValue(), 4, 5);
}

std::unique_ptr<TOutputFormat> TAmtFmtExponential2::CreateOutputFormat() const {
  return MakeOutputFormat(LetterKind, 4, 3, 3);
}

TAmtFmtExponential3::TAmtFmtExponential3(TAmtParser *AParser) : TAmtFmtExponentialSuperscript(AParser) {
  FClassName = "TAmtFmtExponential3";
  // Elements 4 to 7 (spaces, "*", spaces, "10") are the pattern, exactly MaxPatternElements
  // pieces; "*" and "10" compare as written.
  AddElements({fekSign, fekDigits, fekDecimalSeparator, fekDigits, fekSpaces, fekFixedText, fekSpaces,
               fekFixedText, fekSign, fekSuperscriptDigits});
  TextElement(5).CaseSensitive = true;
  TextElement(5).SetText(U"*");
  TextElement(7).CaseSensitive = true;
  TextElement(7).SetText(U"10");
}

double TAmtFmtExponential3::Value() const {
  // Exponent from the sign at 8 and the superscript digits at 9.
  return PowerValue(PointMantissaValue(), 8, 9);
}

std::unique_ptr<TOutputFormat> TAmtFmtExponential3::CreateOutputFormat() const {
  return MakeOutputFormat(SuperscriptKind, 8, 4, 7);
}

TAmtFmtExponential4::TAmtFmtExponential4(TAmtParser *AParser) : TAmtFmtExponentialSuperscript(AParser) {
  FClassName = "TAmtFmtExponential4";
  // TAmtFmtExponential3's layout without the required decimals, so every index after 2 is one
  // lower.
  AddElements({fekSign, fekDigits, fekOptionalDecimalSeparator, fekSpaces, fekFixedText, fekSpaces,
               fekFixedText, fekSign, fekSuperscriptDigits});
  TextElement(4).CaseSensitive = true;
  TextElement(4).SetText(U"*");
  TextElement(6).CaseSensitive = true;
  TextElement(6).SetText(U"10");
}

double TAmtFmtExponential4::Value() const {
  return PowerValue(IntegerMantissaValue(), 7, 8);
}

std::unique_ptr<TOutputFormat> TAmtFmtExponential4::CreateOutputFormat() const {
  return MakeOutputFormat(SuperscriptKind, 7, 3, 6);
}

TAmtFmtExponential5::TAmtFmtExponential5(TAmtParser *AParser) : TAmtFmtExponential3(AParser) {
  // Same elements, Value and output format as TAmtFmtExponential3; only element 5 changes, to an x
  // matched in either case.
  FClassName = "TAmtFmtExponential5";
  TextElement(5).SetText(U"X");
  TextElement(5).CaseSensitive = false;
}

TAmtFmtExponential6::TAmtFmtExponential6(TAmtParser *AParser) : TAmtFmtExponential4(AParser) {
  // Likewise TAmtFmtExponential4 with the x at element 4.
  FClassName = "TAmtFmtExponential6";
  TextElement(4).SetText(U"X");
  TextElement(4).CaseSensitive = false;
}
