#include "shared/OutputFormatsU.h"

#include "sysutils/FloatFormat.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// Four significant digits and at least two exponent digits: one digit before the decimal
// separator, three after it.
constexpr int MantissaDigits = 4;
constexpr int MinExponentDigits = 2;
// The number form never writes more decimals than a double can carry.
constexpr std::int32_t MaxDecimals = 18;

// Positions handed to the document are counted in characters, so a pattern such as "%s×10%s"
// must count its '×' once.
std::int32_t CharacterCount(std::string_view text) {
  return static_cast<std::int32_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A pattern split at its two "%s" places: prefix, mantissa place, middle, exponent place, suffix.
struct TPatternParts {
  std::string_view Prefix, Middle, Suffix;
};

// A pattern without two places would lose part of the number; such a format writes the
// scientific pattern instead.
TPatternParts SplitPattern(std::string_view pattern) {
  const auto first = pattern.find("%s");
  const auto second = first == std::string_view::npos ? first : pattern.find("%s", first + 2);
  if (second == std::string_view::npos)
    return SplitPattern("%sE%s");
  return {pattern.substr(0, first), pattern.substr(first + 2, second - first - 2),
          pattern.substr(second + 2)};
}

bool AllZeros(std::string_view digits) {
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

// The power-of-ten form writes 10^3, never 10^03; a zero exponent stays one "0".
std::string_view WithoutLeadingZeros(std::string_view digits) {
  const auto firstSignificant = digits.find_first_not_of('0');
  if (firstSignificant == std::string_view::npos)
    return digits.empty() ? digits : digits.substr(digits.size() - 1);
  return digits.substr(firstSignificant);
}

} // namespace

std::string FormatPlainNumber(double x, std::int32_t decimals, bool padOneDecimal) {
  if (x == 0)
    return {};
  decimals = std::clamp(decimals, 0, MaxDecimals);
  std::string text = FormatNumberForm(x, decimals);
  // A value too large for the number form comes out in exponent form, and one that is not a
  // number as a word; a '0' appended to either would change what it says, so only a written
  // decimal is padded.
  if (decimals == 1 && padOneDecimal && std::isfinite(x) && text.find('E') == std::string::npos)
    text += '0';
  return text;
}

std::string TSimpleOutputFormat::FormatNumber(double x) {
  ExponentStart = 0;
  ExponentLength = 0;
  std::string text = FormatPlainNumber(x, Decimals, PadOneDecimal);
  if (x > 0 && ShowPlus)
    text.insert(text.begin(), '+');
  return text;
}

// 0 is written like any other number: mantissa 0.000 and exponent 0 ("0.000E00", "0.000*100").
// A value that is not a finite number has no exponent: it is written as the word for it.
std::string TExponentialOutputFormat::FormatNumber(double x) {
  const std::string written = FormatExponentForm(x, MantissaDigits, MinExponentDigits);
  if (!std::isfinite(x)) {
    ExponentStart = 0;
    ExponentLength = 0;
    return written;
  }
  const auto letter = written.find('E');
  std::string mantissa = written.substr(0, letter);
  if (MantissaPlus && x > 0)
    mantissa.insert(mantissa.begin(), '+');

  const std::string_view afterLetter =
      letter == std::string::npos ? std::string_view{} : std::string_view(written).substr(letter + 1);
  const char sign = afterLetter.empty() ? '+' : afterLetter.front();
  std::string_view digits = afterLetter.empty() ? afterLetter : afterLetter.substr(1);
  if (Kind == 2)
    digits = WithoutLeadingZeros(digits);

  std::string exponent;
  if (sign == '-')
    exponent += '-';
  else if (ExponentPlus && !AllZeros(digits))
    exponent += '+';
  exponent += digits;

  const TPatternParts parts = SplitPattern(Pattern);
  std::string text;
  text.reserve(Pattern.size() + mantissa.size() + exponent.size());
  text.append(parts.Prefix).append(mantissa).append(parts.Middle).append(exponent).append(parts.Suffix);

  // Counted from the lengths, never by searching the text: the mantissa's digits may also
  // stand in the pattern (1.000*100).
  ExponentStart = CharacterCount(parts.Prefix) + CharacterCount(mantissa) + CharacterCount(parts.Middle) + 1;
  ExponentLength = CharacterCount(exponent);
  return text;
}
