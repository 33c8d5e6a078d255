/*
 * Turns a number or a text into shown text through a parsed format. FormatNumber picks a section
 * with SectionFor. ShowSection hands date sections to RenderDateSection; other sections go to
 * PrepareDigits, which fills a TNumberWriter's digit strings from the magnitude scaled by the
 * section's Shift, and then Write walks the section's elements in order. The sign is added outside
 * the writer, and only when some shown digit is non-zero. The string-code overloads parse the code
 * on every call and fall back to General for a code that cannot be read.
 */
#include "sheet/format/NumberFormatRender.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "sheet/format/DateFormatRender.h"
#include "sheet/format/DecimalForm.h"
#include "sheet/format/GeneralForm.h"

namespace sheetformat {

namespace {

// Writes the elements of a number section with its digits worked out beforehand.
class TNumberWriter {
public:
  // Keeps a reference to the section, so the writer must not outlive it.
  TNumberWriter(const TFormatSection &section) : FSection(section) {}

  std::string Integer;     // digits of the integer part (the fraction's whole part), no leading 0
  std::string Fraction;    // digits after the point, one per placeholder
  std::string Exponent;    // digits of the exponent's magnitude, no leading 0
  bool ExponentNegative = false;
  std::string Numerator;   // digits, no leading 0
  std::string Denominator; // digits
  bool BlankFraction = false; // a whole number through a fraction: numerator and denominator blank
  double GeneralValue = 0;
  int GeneralWidth = kGeneralWidth;
  // An offset into Write's output, which does not yet include the sign.
  std::optional<std::size_t> FillAt; // set by Write at the first fill character

  // Each placeholder kind keeps its own index, so every integer, fraction, exponent, numerator or
  // denominator placeholder takes the next digit of its own string.
  std::string Write() {
    // Trailing zeros under '#' or '?' are dropped. For "0.0#" with Fraction "50", lastSignificant
    // is 0, so the output is "5" and the '#' writes nothing.
    const int lastSignificant = LastSignificantDecimal();
    int intIndex = 0, fracIndex = 0, expIndex = 0, numIndex = 0, denIndex = 0;
    const int expCount = Count(TElementKind::ExpDigit), numCount = Count(TElementKind::NumDigit);
    std::string out;
    for (const TFormatElement &e : FSection.Elements) {
      switch (e.Kind) {
      case TElementKind::IntDigit:
        WriteIntegerDigit(out, e.Placeholder, Integer, intIndex++, FSection.IntDigits, FSection.Grouping);
        break;
      case TElementKind::FracDigit:
        // Every placeholder up to lastSignificant shows its digit, even a '#'. Past it, only '?'
        // keeps its width, with a space.
        if (fracIndex <= lastSignificant)
          out += Fraction[std::size_t(fracIndex)];
        else if (e.Placeholder == '?')
          out += ' ';
        ++fracIndex;
        break;
      case TElementKind::ExpSign:
        out += e.Placeholder;
        // A negative exponent always shows '-'. A positive one shows '+' only when written "E+";
        // "E-" shows no sign.
        out += ExponentNegative ? "-" : e.Text == "+" ? "+" : "";
        break;
      case TElementKind::ExpDigit: WriteIntegerDigit(out, e.Placeholder, Exponent, expIndex++, expCount, false); break;
      case TElementKind::NumDigit:
        if (BlankFraction)
          out += ' ';
        else
          WriteIntegerDigit(out, e.Placeholder, Numerator, numIndex, numCount, false);
        // The index advances even for a blank placeholder, so the numerator's alignment does not
        // change.
        ++numIndex;
        break;
      case TElementKind::DenDigit: WriteDenominatorDigit(out, e.Placeholder, denIndex++); break;
      case TElementKind::Slash:
        out += BlankFraction ? " " : "/";
        // A fixed denominator has no placeholders of its own and is written whole after the slash.
        // It becomes spaces of the same width when the fraction is blank.
        if (FSection.Denominator > 0)
          out += BlankFraction ? std::string(Denominator.size(), ' ') : Denominator;
        break;
      case TElementKind::General: out += GeneralNumberText(GeneralValue, GeneralWidth); break;
      case TElementKind::Point:
      case TElementKind::Literal:
      case TElementKind::Skip: out += e.Text; break;
      case TElementKind::Fill:
        // Only the first fill counts, matching FirstFill.
        if (!FillAt)
          FillAt = out.size();
        break;
      default: break;
      }
    }
    return out;
  }

private:
  int Count(TElementKind kind) const {
    return static_cast<int>(std::count_if(FSection.Elements.begin(), FSection.Elements.end(),
                                          [&](const TFormatElement &e) { return e.Kind == kind; }));
  }

  // The last decimal place that shows a digit: a non-zero digit or a '0' placeholder.
  int LastSignificantDecimal() const {
    // Relies on Fraction holding one digit for each FracDigit placeholder, which rounding to
    // FracDigits gives.
    int index = 0, last = -1;
    for (const TFormatElement &e : FSection.Elements) {
      if (e.Kind != TElementKind::FracDigit)
        continue;
      if (e.Placeholder == '0' || Fraction[std::size_t(index)] != '0')
        last = index;
      ++index;
    }
    return last;
  }

  // Placeholder `index` of `count` right-aligned over `digits`; the first also takes the digits
  // that have no placeholder of their own.
  static void WriteIntegerDigit(std::string &out, char placeholder, const std::string &digits, int index, int count,
                                bool grouping) {
    // For example, digits "12345" under "#,##0" (count 3, grouping). Index 0 first writes the two
    // extra digits "12", adding a comma after place 3, then '3'. The later indexes add '4' and
    // '5', giving "12,345". A comma follows every digit whose place is a positive multiple of 3.
    const int size = static_cast<int>(digits.size());
    auto put = [&](char digit, int place) {
      out += digit;
      if (grouping && place > 0 && place % 3 == 0)
        out += ',';
    };
    if (index == 0)
      for (int j = 0; j < size - count; ++j)
        put(digits[std::size_t(j)], size - 1 - j);
    const int place = count - 1 - index;
    // Beyond the digits, '0' writes a zero (and any comma), '?' writes a space and '#' writes
    // nothing. Because Integer has no leading 0, 0.5 shows as ".5" under "#.##".
    if (place < size)
      put(digits[std::size_t(size - 1 - place)], place);
    else if (placeholder == '0')
      put('0', place);
    else if (placeholder == '?')
      out += ' ';
  }

  // Denominator digits are left-aligned; the last placeholder takes any digits left over.
  void WriteDenominatorDigit(std::string &out, char placeholder, int index) const {
    const int size = static_cast<int>(Denominator.size());
    if (BlankFraction) {
      out += placeholder == '#' ? "" : " ";
      return;
    }
    if (index < size)
      out += Denominator[std::size_t(index)];
    else if (placeholder != '#')
      out += ' ';
    if (index == FSection.DenDigits - 1 && size > FSection.DenDigits)
      out += Denominator.substr(std::size_t(FSection.DenDigits));
  }

  const TFormatSection &FSection;
};

// From here on every double is a whole number.
constexpr double kWholeNumbers = 4503599627370496.0; // 2^52

// Zero gives an empty string, so the placeholders alone decide whether a 0 shows.
std::string Digits(long long n) { return n == 0 ? std::string() : std::to_string(n); }

// The best fraction p/q of x with q <= maxDenominator (continued fractions and their
// semiconvergents). x * maxDenominator stays below 2^52, so no numerator overflows.
std::pair<long long, long long> BestFraction(double x, long long maxDenominator) {
  // p1/q1 is the latest convergent and p0/q0 the one before it.
  long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  double rest = x;
  for (int step = 0; step < 64; ++step) {
    const double whole = std::floor(rest);
    // Stops before a huge partial quotient would overflow the cast.
    if (whole > 1e15)
      break;
    const auto a = static_cast<long long>(whole);
    // q0 + a*q1 > maxDenominator is tested as a > (maxDenominator - q0) / q1, so no product is
    // formed.
    if (q1 != 0 && a > (maxDenominator - q0) / q1)
      break; // the next denominator would pass the bound
    const long long q2 = q0 + a * q1;
    const long long p2 = p0 + a * p1;
    p0 = p1, q0 = q1, p1 = p2, q1 = q2;
    // x is reached: the remaining part is too small to give another term.
    if (rest - whole < 1e-12)
      break;
    rest = 1 / (rest - whole);
  }
  // Reached only when the first step stopped on a huge quotient.
  if (q1 == 0)
    return {static_cast<long long>(std::llround(x)), 1};
  // This is the semiconvergent with the largest k within the bound. For x = 0.7 and a bound of 9,
  // the loop stops at 2/3, and k = 2 gives 5/7. 5/7 is closer (0.0143 against 0.0333), so it is
  // returned.
  const long long k = (maxDenominator - q0) / q1;
  const long long pk = p0 + k * p1, qk = q0 + k * q1;
  if (qk > 0 && std::fabs(x - double(pk) / double(qk)) < std::fabs(x - double(p1) / double(q1)))
    return {pk, qk};
  return {p1, q1};
}

// Gives 1 for n <= 0. DenDigits 3 gives a bound of 999.
long long PowerOfTen(int n) {
  long long p = 1;
  while (n-- > 0)
    p *= 10;
  return p;
}

// Fills the writer's digits for a number, exponent or fraction section; false when the shown
// digits are all zero (a negative value then shows no minus sign).
bool PrepareDigits(TNumberWriter &writer, const TFormatSection &section, const TDecimalForm &form) {
  if (section.Kind == TSectionKind::Exponent) {
    // k is the number of integer digits the mantissa keeps, at least 1.
    const int k = std::max(section.IntDigits, 1);
    const int step = section.Engineering ? k : 1;
    const int magnitude = form.Magnitude();
    // In engineering form the magnitude is floored to a multiple of step; for magnitude -4 and
    // step 3 this gives -6. Otherwise the exponent leaves k digits before the point.
    int exponent = form.IsZero() ? 0
                   : section.Engineering ? (magnitude >= 0 ? magnitude / step : -((-magnitude + step - 1) / step)) * step
                                         : magnitude - (k - 1);
    TFixedDigits fixed = RoundToDecimals(ShiftDecimal(form, -exponent), section.FracDigits);
    // Rounding added a digit, so the exponent rises by one step and the mantissa is rounded again
    // from the original form.
    if (static_cast<int>(fixed.Integer.size()) > k) { // rounding carried: 9.99 -> 10.0
      exponent += step;
      fixed = RoundToDecimals(ShiftDecimal(form, -exponent), section.FracDigits);
    }
    writer.Integer = fixed.Integer;
    writer.Fraction = fixed.Fraction;
    writer.Exponent = Digits(std::abs(exponent));
    writer.ExponentNegative = exponent < 0;
    return !fixed.IsZero();
  }
  if (section.Kind == TSectionKind::Fraction) {
    const double value = DecimalFormValue(form);
    // Integer placeholders ahead of the numerator take the whole part; without them the numerator
    // carries the whole value.
    const bool whole = section.IntDigits > 0;
    const double largestDenominator = double(section.Denominator > 0 ? section.Denominator
                                                                       : PowerOfTen(section.DenDigits) - 1);
    if (!whole && value * largestDenominator >= kWholeNumbers) {
      // No fraction is left to find in so large a number (and the search's numerators would
      // overflow): it is its own numerator over 1.
      writer.Numerator = RoundToDecimals(ToDecimalForm(value * std::max(section.Denominator, 1)), 0).Integer;
      writer.Denominator = std::to_string(std::max(section.Denominator, 1));
      return true;
    }
    double integer = whole ? std::floor(value) : 0;
    const double rest = value - integer;
    long long numerator = 0, denominator = section.Denominator;
    if (denominator > 0)
      numerator = std::llround(rest * double(denominator));
    else
      std::tie(numerator, denominator) = BestFraction(rest, PowerOfTen(section.DenDigits) - 1);
    // Rounding reached a whole. For 2.999 under "# ?/4", llround(0.999*4) gives 4/4, so the
    // integer becomes 3 and the numerator 0. Without a whole part, 4/4 is kept.
    if (whole && numerator == denominator) {
      integer += 1;
      numerator = 0;
    }
    writer.Integer = integer == 0 ? std::string() : TFixedDigits(RoundToDecimals(ToDecimalForm(integer), 0)).Integer;
    writer.Numerator = Digits(numerator);
    writer.Denominator = std::to_string(denominator);
    // A whole number blanks its fraction. When the integer is also empty, as for 0.01 under "#
    // ?/4", a lone "0" is shown so the cell is not blank.
    writer.BlankFraction = whole && numerator == 0;
    if (writer.BlankFraction && writer.Integer.empty())
      writer.Integer = "0";
    return integer != 0 || numerator != 0;
  }
  const TFixedDigits fixed = RoundToDecimals(form, section.FracDigits);
  writer.Integer = fixed.Integer;
  writer.Fraction = fixed.Fraction;
  return !fixed.IsZero();
}

// Returns an empty string when the section has no fill.
std::string FirstFill(const TFormatSection &section) {
  for (const TFormatElement &e : section.Elements)
    if (e.Kind == TElementKind::Fill)
      return e.Text;
  return {};
}

TShownValue ShowSection(const TFormatSection &section, double value, bool minus, TDateSystem system) {
  TShownValue shown{{}, section.Colour, FirstFill(section), 0};
  const double magnitude = std::fabs(value);
  if (section.Kind == TSectionKind::Date) {
    // A value given a minus sign cannot show as a date. The overflow text is then shown without a
    // fill.
    const auto text = minus ? std::nullopt : RenderDateSection(section, magnitude, system, shown.FillAt);
    shown.Text = text ? *text : OverflowText;
    if (!text)
      shown.Fill.clear();
    return shown;
  }
  TNumberWriter writer(section);
  // General and literal sections show a minus for any negative value, since they round no digits.
  bool nonZero = value != 0;
  if (section.Kind == TSectionKind::General) {
    writer.GeneralValue = magnitude;
    // One character of the width is left for the minus sign.
    writer.GeneralWidth = minus ? kGeneralWidth - 1 : kGeneralWidth;
  } else if (section.Kind != TSectionKind::Literal) {
    // '%' and scaling commas move the decimal point before any rounding.
    nonZero = PrepareDigits(writer, section, ShiftDecimal(ToDecimalForm(magnitude), section.Shift));
  }
  // A value that rounds to zero drops its sign: -0.001 under "0.00" shows "0.00".
  const std::string sign = minus && nonZero ? "-" : "";
  shown.Text = sign + writer.Write();
  shown.FillAt = writer.FillAt ? sign.size() + *writer.FillAt : 0;
  return shown;
}

TShownValue ShowTextSection(const TFormatSection &section, std::string_view text) {
  TShownValue shown{{}, section.Colour, FirstFill(section), 0};
  bool filled = false;
  for (const TFormatElement &e : section.Elements) {
    if (e.Kind == TElementKind::Text)
      shown.Text += text;
    else if (e.Kind != TElementKind::Fill)
      shown.Text += e.Text;
    else if (!filled) {
      // Only the first fill's position is kept. Every "@" takes the whole text.
      shown.FillAt = shown.Text.size();
      filled = true;
    }
  }
  return shown;
}

// Per the header, a code that cannot be read shows values through General.
TNumberFormat ReadOrGeneral(std::string_view code) {
  try {
    return TNumberFormat::Parse(code);
  } catch (const EFormatCodeError &) {
    return TNumberFormat::General();
  }
}

} // namespace

TShownValue FormatNumber(const TNumberFormat &format, double value, TDateSystem system) {
  // NaN and infinities show "#NUM!" whatever the code.
  if (!std::isfinite(value))
    return {"#NUM!", {}, {}, 0};
  if (format.NumberSections().empty())
    return {GeneralNumberText(value), {}, {}, 0};
  bool minus = false;
  const TFormatSection *section = format.SectionFor(value, minus);
  // No section's condition admits the value.
  if (!section)
    return {OverflowText, {}, {}, 0};
  return ShowSection(*section, value, minus, system);
}

TShownValue FormatText(const TNumberFormat &format, std::string_view text) {
  if (const TFormatSection *section = format.TextSection())
    return ShowTextSection(*section, text);
  // Without a text section, the text is shown unchanged with no colour or fill.
  return {std::string(text), {}, {}, 0};
}

TShownValue FormatNumber(std::string_view code, double value, TDateSystem system) {
  return FormatNumber(ReadOrGeneral(code), value, system);
}

TShownValue FormatText(std::string_view code, std::string_view text) { return FormatText(ReadOrGeneral(code), text); }

} // namespace sheetformat
