#include "AmtParserNumbersU.h"

#include "AmtNumberScannerU.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "Encoding.h"
#include "FloatParse.h"
#include "Format.h"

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
  std::vector<TAmtFormat *> formats;
  for (const auto &format : Formats)
    formats.push_back(format.get());
  SetShortcut(std::make_unique<TAmtNumberScanner>(std::move(formats)));
}

void TAmtNumberParser::SetDecimalSeparator(char32_t C) {
  SetSeparatorsInForce(C, ThousandSeparatorInForce());
}

void TAmtNumberParser::SetThousandSeparator(char32_t C) {
  SetSeparatorsInForce(DecimalSeparatorInForce(), C);
}

// ---- TAmtNumberFormat -------------------------------------------------------------------------

std::unique_ptr<TAmtFormatElement> TAmtNumberFormat::CreateElement(TAmtParser *AParser, std::uint8_t Kind) {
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
  return static_cast<TAmtFETextBased &>(*Elements[n]);
}

void TAmtNumberFormat::AddChar(std::string &out, char32_t ch, bool pointRead) const {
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
  bool plain = !AmtIsDigit(separator); // a grouped element's separators are left out
  for (char32_t ch : D(n)) {
    if (ch == separator)
      continue;
    if (!AmtIsDigit(ch) || count == Room) {
      plain = false;
      break;
    }
    digits[count++] = static_cast<char>(ch);
  }
  if (!plain || count == 0) {
    for (char ch : std::to_string(static_cast<const TAmtIntegerElement &>(*Elements[n]).Value()))
      AddChar(out, static_cast<char32_t>(ch), pointRead);
    return;
  }
  int first = 0;
  while (first + 1 < count && digits[first] == '0')
    ++first;
  for (int i = first; i < count; ++i)
    AddChar(out, static_cast<char32_t>(digits[i]), pointRead);
}

double TAmtNumberFormat::ReadMantissa(const std::string &number) const {
  // Read with the parser's own decimal separator, never the process-wide one or the C locale.
  std::string_view digits = number;
  if (!digits.empty() && digits.front() == '+')
    digits.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range)
    throw EAmtOverflow("Floating point overflow");
  if (error != std::errc() || end != digits.data() + digits.size())
    throw EConvertError(Format("'%s' is not a valid floating point value", {number}));
  return value;
}

namespace {

// The powers of ten a double holds exactly.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int ExactDigits = 15; // below 2^53

// Appends the digits of text to mantissa, leaving out the separator if given; false for any other
// character, and for more digits than the text path reads in place (it reads longer runs itself).
bool TakeDigits(std::u32string_view text, const char32_t *separator, std::uint64_t &mantissa,
                int &significant) {
  constexpr int Room = 18;
  int count = 0;
  for (char32_t ch : text) {
    if (separator && ch == *separator)
      continue;
    if (++count > Room)
      return false;
    if (ch < U'0' || ch > U'9')
      return false;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(ch - U'0');
    if (mantissa != 0 && ++significant > ExactDigits)
      return false;
  }
  return true;
}

} // namespace

bool TAmtNumberFormat::ExactMantissa(std::size_t intElement, std::size_t fracElement, double &value) const {
  const std::u32string_view sign = D(0);
  if (!(sign.empty() || sign == U"+" || sign == U"-"))
    return false;
  std::uint64_t mantissa = 0;
  int significant = 0;
  if (intElement != NoElement) {
    // A separator that is itself a digit cannot be told from one: left to the text.
    const char32_t separator = Parser->ThousandSeparatorInForce();
    const std::u32string_view digits = D(intElement);
    if (digits.empty() || AmtIsDigit(separator) || !TakeDigits(digits, &separator, mantissa, significant))
      return false;
  }
  std::size_t decimals = 0;
  if (fracElement != NoElement) {
    const std::u32string_view digits = D(fracElement);
    decimals = digits.size();
    if (decimals >= std::size(ExactPowersOfTen) || !TakeDigits(digits, nullptr, mantissa, significant))
      return false;
  }
  value = static_cast<double>(mantissa) / ExactPowersOfTen[decimals];
  if (sign == U"-")
    value = -value;
  return true;
}

// ---- the plain formats ------------------------------------------------------------------------

std::unique_ptr<TOutputFormat> TAmtFmtSimple::CreateOutputFormat() const {
  auto format = std::make_unique<TSimpleOutputFormat>();
  format->Kind = 1;
  format->ShowPlus = IsPlus(0);
  return format;
}

TAmtFmtInt::TAmtFmtInt(TAmtParser *AParser) : TAmtFmtSimple(AParser) {
  FClassName = "TAmtFmtInt";
  AddElements({fekSign, fekDigits});
}

double TAmtFmtInt::Value() const {
  if (double value = 0; ExactMantissa(1, NoElement, value))
    return value;
  std::string number;
  AddD(number, 0);
  AddI(number, 1);
  return ReadMantissa(number);
}

TAmtFmtFInt::TAmtFmtFInt(TAmtParser *AParser) : TAmtFmtSimple(AParser) {
  FClassName = "TAmtFmtFInt";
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
  AddElements({fekSign, fekDigits, fekDecimalSeparator, fekDigits});
}

double TAmtFmtFloat::Value() const {
  if (double value = 0; ExactMantissa(1, 3, value))
    return value;
  std::string number;
  AddD(number, 0);
  AddI(number, 1);
  AddD(number, 2);
  AddD(number, 3);
  return ReadMantissa(number);
}

TAmtFmtFFloat::TAmtFmtFFloat(TAmtParser *AParser) : TAmtFmtSimple(AParser) {
  FClassName = "TAmtFmtFFloat";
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
  AddElements({fekSign, fekDecimalSeparator, fekDigits});
}

double TAmtFmtDecimal::Value() const {
  if (double value = 0; ExactMantissa(NoElement, 2, value))
    return value;
  std::string number;
  AddD(number, 0);
  AddChar(number, U'0');
  AddD(number, 1);
  AddD(number, 2);
  return ReadMantissa(number);
}

// ---- the exponent formats ---------------------------------------------------------------------

std::string TAmtFmtExponential::PointMantissa() const {
  std::string number = IntegerMantissa();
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

int TAmtFmtExponential::Exponent(std::size_t expSign, std::size_t expDigits) const {
  // A sign and up to nine plain digits always fit an int: read in place. Anything else (long
  // runs, superscript or other characters) goes through the text and StrToInt's range check.
  const std::u32string_view sign = D(expSign);
  const std::u32string_view digits = D(expDigits);
  const bool plainSign = sign.empty() || sign == U"+" || sign == U"-";
  if (plainSign && !digits.empty() && digits.size() <= 9) {
    int value = 0;
    bool plain = true;
    for (char32_t ch : digits) {
      if (ch < U'0' || ch > U'9') {
        plain = false;
        break;
      }
      value = value * 10 + static_cast<int>(ch - U'0');
    }
    if (plain)
      return sign == U"-" ? -value : value;
  }
  std::string exponentText;
  for (char32_t ch : sign)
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
  const int exponent = Exponent(expSign, expDigits);
  if (m == 0)
    return static_cast<double>(m); // zero times any power of ten, even one beyond range
  const long double product = m * PowerOfTen(exponent);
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
  std::u32string between;
  for (std::size_t n = patternFirst; n <= patternLast; ++n)
    between += D(n);
  format->Pattern = "%s" + U32ToUtf8(between) + "%s";
  return format;
}

// Kinds of output format: 3 an exponent letter, 2 a power of ten with a superscript exponent.
constexpr std::uint8_t LetterKind = 3;
constexpr std::uint8_t SuperscriptKind = 2;

TAmtFmtExponential1::TAmtFmtExponential1(TAmtParser *AParser) : TAmtFmtExponentialScientific(AParser) {
  FClassName = "TAmtFmtExponential1";
  AddElements({fekSign, fekDigits, fekDecimalSeparator, fekDigits, fekFixedText, fekSign, fekDigits});
  TextElement(4).SetText(U"e");
}

double TAmtFmtExponential1::Value() const {
  return PowerValue(PointMantissaValue(), 5, 6);
}

std::unique_ptr<TOutputFormat> TAmtFmtExponential1::CreateOutputFormat() const {
  return MakeOutputFormat(LetterKind, 5, 4, 4);
}

TAmtFmtExponential2::TAmtFmtExponential2(TAmtParser *AParser) : TAmtFmtExponentialScientific(AParser) {
  FClassName = "TAmtFmtExponential2";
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
  AddElements({fekSign, fekDigits, fekDecimalSeparator, fekDigits, fekSpaces, fekFixedText, fekSpaces,
               fekFixedText, fekSign, fekSuperscriptDigits});
  TextElement(5).CaseSensitive = true;
  TextElement(5).SetText(U"*");
  TextElement(7).CaseSensitive = true;
  TextElement(7).SetText(U"10");
}

double TAmtFmtExponential3::Value() const {
  return PowerValue(PointMantissaValue(), 8, 9);
}

std::unique_ptr<TOutputFormat> TAmtFmtExponential3::CreateOutputFormat() const {
  return MakeOutputFormat(SuperscriptKind, 8, 4, 7);
}

TAmtFmtExponential4::TAmtFmtExponential4(TAmtParser *AParser) : TAmtFmtExponentialSuperscript(AParser) {
  FClassName = "TAmtFmtExponential4";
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
  FClassName = "TAmtFmtExponential5";
  TextElement(5).SetText(U"X");
  TextElement(5).CaseSensitive = false;
}

TAmtFmtExponential6::TAmtFmtExponential6(TAmtParser *AParser) : TAmtFmtExponential4(AParser) {
  FClassName = "TAmtFmtExponential6";
  TextElement(4).SetText(U"X");
  TextElement(4).CaseSensitive = false;
}
