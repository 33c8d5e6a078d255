// The conversion engine.
//
// ParseAmount reads an amount typed by a user, right to left, with the engine's separators D
// (decimal) and T (thousands):
//   amount   = [sign] body          sign only as the text's first character
//   body     = any of digits, at most one D, and T, where every T has exactly three characters
//              (digits, or a D) between it and the end of the text, the D or the previous T;
//              the group left of the leftmost T may be of any length, and no D may stand left
//              of a T
// Leading and trailing blanks and control characters are ignored. The kept digits, sign and D
// are then read as a number with the process-wide decimal separator.
#include "shared/zelEuroConvert.h"

#include "sysutils/Encoding.h"
#include "sysutils/FloatFormat.h"
#include "sysutils/FloatParse.h"
#include "sysutils/TextUtils.h"

#include <cmath>

namespace {

const std::string StatusConverted = "Converted";
const std::string StatusUnmatched = "Unmatched";

bool IsStatusOrEmpty(const std::string &text) {
  return text.empty() || text == StatusConverted || text == StatusUnmatched;
}

// Ten-thousandths beyond a signed 64-bit integer cannot be counted; such an amount is kept as
// it is (see AmountValueText).
constexpr long double Int64Limit = 9223372036854775808.0L; // 2^63

// Rounds to the nearest integer, an exact half to the even neighbour, whatever the floating
// point environment's rounding mode is.
long double RoundHalfEven(long double x) {
  const long double below = std::floor(x);
  const long double fraction = x - below;
  if (fraction > 0.5L || (fraction == 0.5L && std::fmod(below, 2.0L) != 0))
    return below + 1;
  return below;
}

// The amount as the engine writes it back: to the nearest ten-thousandth, general form. An
// amount whose ten-thousandths do not fit a 64-bit integer (or that is not finite) is written
// unrounded instead of wrapping around.
std::string AmountValueText(double x) {
  const long double tenThousandths = static_cast<long double>(x) * 10000.0L;
  if (!std::isfinite(x) || std::fabs(tenThousandths) >= Int64Limit)
    return FloatToStr(x);
  return FloatToStr(static_cast<double>(RoundHalfEven(tenThousandths) / 10000.0L));
}

// Steps back over one UTF-8 character ending at `end`; returns it and moves `end` to its first
// byte. A byte that is not part of a well-formed character (an overlong form, a surrogate, a cut
// sequence) is one character U+FFFD of its own: it never reads as the character it imitates.
char32_t PreviousCharacter(std::string_view text, std::size_t &end) {
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
    --start;
  std::size_t pos = start;
  const char32_t c = DecodeUtf8Char(text, pos);
  if (pos != end) { // the decoder took fewer bytes: the last one stands alone
    end -= 1;
    return U'\uFFFD';
  }
  end = start;
  return c;
}

char32_t AsCharacter(char separator) {
  return static_cast<unsigned char>(separator);
}

} // namespace

tZelEuroConvert::tZelEuroConvert()
    : FNumberFormat(std::make_unique<TSimpleOutputFormat>()),
      FPowerFormat(std::make_unique<TExponentialOutputFormat>()),
      FScientificFormat(std::make_unique<TExponentialOutputFormat>()) {
  FNumberFormat->Kind = 1;
  FPowerFormat->Kind = 2;
  FPowerFormat->Pattern = "%s*10%s";
  FScientificFormat->Kind = 3;
  FScientificFormat->Pattern = "%sE%s";
}

tZelEuroConvert::~tZelEuroConvert() = default;

void tZelEuroConvert::SetDecimals(std::int32_t value) {
  if (value == FDecimals)
    return;
  FDecimals = value;
  Calculate();
}

void tZelEuroConvert::SetFromSymbol(const std::string &value) {
  FFromSymbol = value;
}

void tZelEuroConvert::SetFromValue(double value) {
  if (value == FFromValue)
    return;
  FFromValue = value;
  Calculate();
}

void tZelEuroConvert::SetToSymbol(const std::string &value) {
  FToSymbol = value;
}

void tZelEuroConvert::SetToValue(double value) {
  if (value == FToValue)
    return;
  FToValue = value;
  Calculate();
}

void tZelEuroConvert::SetAmountValue(double value) {
  if (value == FAmount)
    return;
  FAmount = value;
  FAmountText = value == 0 ? std::string() : AmountValueText(value);
  Calculate();
}

void tZelEuroConvert::SetAmountText(const std::string &text) {
  if (text == FAmountText)
    return;
  FAmountText = text;
  FAmount = 0;
  if (!IsStatusOrEmpty(text)) {
    double value = 0;
    if (ParseAmount(text, value))
      FAmount = value;
    else
      FAmountText = StatusUnmatched;
  }
  Calculate();
}

void tZelEuroConvert::SetAmount(const std::string &text, double value) {
  FAmountText = text;
  FAmount = IsStatusOrEmpty(text) ? 0 : value;
  Calculate();
}

void tZelEuroConvert::SetCustomFormat(TOutputFormat *format) {
  FCustomFormat = format;
  Calculate();
}

void tZelEuroConvert::SetStyle(std::uint8_t style) {
  switch (style) {
  case 1:
    FCurrentFormat = TFormatSlot::Number;
    break;
  case 2:
    FCurrentFormat = TFormatSlot::Power;
    break;
  case 3:
    FCurrentFormat = TFormatSlot::Scientific;
    break;
  default:
    FCurrentFormat = TFormatSlot::Custom;
  }
  Calculate();
}

TOutputFormat *tZelEuroConvert::GetCurrentFormat() const {
  switch (FCurrentFormat) {
  case TFormatSlot::Number:
    return FNumberFormat.get();
  case TFormatSlot::Power:
    return FPowerFormat.get();
  case TFormatSlot::Scientific:
    return FScientificFormat.get();
  case TFormatSlot::Custom:
    break;
  }
  return FCustomFormat;
}

void tZelEuroConvert::ClearResult() {
  FValid = false;
  FResultValue = 0;
  FResultText.clear();
}

// Multiplies first and divides second in extended precision, so that rates far from 1 lose
// nothing before the division. A result a double cannot hold (it overflows to infinity or
// underflows to 0) is no result: showing "INF" or an empty text as valid would mislead.
void tZelEuroConvert::Calculate() {
  if (!AutoCalculate)
    return;
  if (FFromValue == 0 || FToValue == 0 || FAmount == 0) {
    ClearResult();
    return;
  }
  const long double exact = static_cast<long double>(FAmount) * FToValue / FFromValue;
  const auto result = static_cast<double>(exact);
  if (!std::isfinite(result) || result == 0) {
    ClearResult();
    return;
  }
  FValid = true;
  FResultValue = result;
  FResultText = FormatResult(result);
}

std::string tZelEuroConvert::FormatResult(double x) {
  if (x == 0)
    return {};
  TOutputFormat *format = GetCurrentFormat();
  if (auto *simple = dynamic_cast<TSimpleOutputFormat *>(format)) {
    simple->Decimals = FDecimals;
    simple->PadOneDecimal = PadOneDecimal;
    return simple->FormatNumber(x);
  }
  if (auto *exponential = dynamic_cast<TExponentialOutputFormat *>(format))
    return exponential->FormatNumber(x);
  return FormatPlainNumber(x, FDecimals, PadOneDecimal);
}

bool tZelEuroConvert::ParseAmount(std::string_view text, double &value) const {
  value = 0;
  const std::string trimmed = Trim(text);
  std::string kept; // right to left
  kept.reserve(trimmed.size());
  int counter = 0;
  bool decimalAllowed = true;
  std::size_t end = trimmed.size();
  while (end > 0) {
    const char32_t c = PreviousCharacter(trimmed, end);
    ++counter;
    if (c == AsCharacter(DecimalSeparator)) {
      if (!decimalAllowed)
        return false;
      kept += DecimalSeparator;
      decimalAllowed = false;
      counter = 0;
    } else if (c == AsCharacter(ThousandSeparator)) {
      if (counter != 4)
        return false;
      decimalAllowed = false;
      counter = 0;
    } else if (c >= U'0' && c <= U'9') {
      kept += static_cast<char>(c);
    } else if ((c == U'+' || c == U'-') && end == 0) {
      kept += static_cast<char>(c);
    } else {
      return false;
    }
    if (counter == 4)
      counter = 1;
  }
  // A run of digits too long for a double is no amount.
  double read = 0;
  if (!TryStrToFloat(ReverseText(kept), read) || !std::isfinite(read))
    return false;
  value = read;
  return true;
}

std::string ReverseText(std::string_view text) {
  std::string reversed;
  reversed.reserve(text.size());
  std::size_t end = text.size();
  while (end > 0) {
    const std::size_t characterEnd = end;
    PreviousCharacter(text, end);
    reversed.append(text.substr(end, characterEnd - end));
  }
  return reversed;
}
