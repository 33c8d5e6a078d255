#include "sysutils/Format.h"

#include "sysutils/Exceptions.h"
#include "sysutils/FloatFormat.h"

#include <charconv>
#include <vector>

// Grammar of a format text:
//   text ( '%%' | '%' [index? ':'] ['-'] [width] ['.' precision] type )* text
// index, width and precision are decimal digits; type is one of s d u x f e g n m (either
// case). "%:0s" is argument 0 with width 0, as the product's messages write it. An index picks
// the argument; the directives after it continue with the following arguments.
// Types: s text (precision = most characters); d u x integers (precision = fewest digits,
// x in upper-case hexadecimal); f fixed, e exponent, g general, n number with thousands
// separators, m money (number form with 2 decimals; this platform has no currency symbol):
// these take a double or an integer, with the process-wide separators.
// Width and precision count characters, not bytes, so UTF-8 texts line up.

namespace {

struct Directive {
  std::size_t index = 0;
  bool leftJustify = false;
  int width = -1;
  int precision = -1;
  char type = 0;
};

[[noreturn]] void ThrowInvalid(std::string_view format) {
  throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

class FormatParser {
public:
  FormatParser(std::string_view format, std::initializer_list<FormatArg> args)
      : FFormat(format), FArgs(args.begin(), args.end()) {}

  std::string Run();

private:
  std::string_view FFormat;
  std::vector<FormatArg> FArgs;
  std::size_t FPos = 0;
  std::size_t FNextArg = 0;

  bool AtDigit() const { return FPos < FFormat.size() && FFormat[FPos] >= '0' && FFormat[FPos] <= '9'; }
  bool Accept(char c);
  int ReadNumber();
  Directive ReadDirective();
  const FormatArg &ArgumentFor(const Directive &d);
  std::string Convert(const Directive &d, const FormatArg &arg) const;
};

bool FormatParser::Accept(char c) {
  if (FPos < FFormat.size() && FFormat[FPos] == c) {
    ++FPos;
    return true;
  }
  return false;
}

int FormatParser::ReadNumber() {
  int value = -1;
  while (AtDigit()) {
    value = (value < 0 ? 0 : value) * 10 + (FFormat[FPos++] - '0');
    if (value > 100000)
      ThrowInvalid(FFormat);
  }
  return value;
}

// Reads a directive just after its '%'.
Directive FormatParser::ReadDirective() {
  Directive d;
  d.index = FNextArg;
  int number = ReadNumber();
  if (Accept(':')) {
    d.index = static_cast<std::size_t>(number < 0 ? 0 : number);
    number = -1;
  }
  if (number < 0) {
    d.leftJustify = Accept('-');
    number = ReadNumber();
  }
  d.width = number;
  if (Accept('.')) {
    d.precision = ReadNumber();
    if (d.precision < 0)
      ThrowInvalid(FFormat);
  }
  if (FPos >= FFormat.size())
    ThrowInvalid(FFormat);
  d.type = static_cast<char>(FFormat[FPos++] | 0x20); // lower case
  return d;
}

const FormatArg &FormatParser::ArgumentFor(const Directive &d) {
  if (d.index >= FArgs.size())
    throw EConvertError("No argument for format '" + std::string(FFormat) + "'");
  FNextArg = d.index + 1;
  return FArgs[d.index];
}

std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text)
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

std::string_view FirstChars(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (count == 0)
        break;
      --count;
    }
  }
  return text.substr(0, i);
}

std::string IntegerText(std::int64_t value, char type, int precision) {
  // Negative values of 32-bit size print as the 32-bit pattern, as the platform's integers did.
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (type != 'd' && value < 0 && value >= INT32_MIN)
    magnitude = static_cast<std::uint32_t>(value);
  bool negative = false;
  if (type == 'd' && value < 0) {
    negative = true;
    magnitude = 0 - magnitude;
  }
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, type == 'x' ? 16 : 10);
  std::string digits(buf, res.ptr);
  if (type == 'x')
    for (char &c : digits)
      c = (c >= 'a' && c <= 'f') ? char(c - 'a' + 'A') : c;
  if (precision > static_cast<int>(digits.size()))
    digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

std::string FloatText(double value, char type, int precision) {
  switch (type) {
  case 'f':
    return FloatToStrF(value, TFloatFormat::ffFixed, 15, precision < 0 ? 2 : precision);
  case 'e':
    return FloatToStrF(value, TFloatFormat::ffExponent, precision < 0 ? 15 : precision, 3);
  case 'g':
    return FloatToStrF(value, TFloatFormat::ffGeneral, precision < 0 ? 15 : precision, 0);
  case 'n':
    return FloatToStrF(value, TFloatFormat::ffNumber, 15, precision < 0 ? 2 : precision);
  default: // 'm'
    return FloatToStrF(value, TFloatFormat::ffNumber, 15, precision < 0 ? 2 : precision);
  }
}

std::string FormatParser::Convert(const Directive &d, const FormatArg &arg) const {
  const auto &value = arg.Value();
  switch (d.type) {
  case 's':
    if (const auto *text = std::get_if<std::string>(&value))
      return std::string(d.precision < 0 ? *text : FirstChars(*text, std::size_t(d.precision)));
    break;
  case 'd':
  case 'u':
  case 'x':
    if (const auto *number = std::get_if<std::int64_t>(&value))
      return IntegerText(*number, d.type, d.precision);
    break;
  case 'f':
  case 'e':
  case 'g':
  case 'n':
  case 'm':
    if (const auto *number = std::get_if<double>(&value))
      return FloatText(*number, d.type, d.precision);
    if (const auto *number = std::get_if<std::int64_t>(&value))
      return FloatText(static_cast<double>(*number), d.type, d.precision);
    break;
  default:
    break;
  }
  ThrowInvalid(FFormat);
}

std::string FormatParser::Run() {
  std::string out;
  out.reserve(FFormat.size() + 16 * FArgs.size());
  while (FPos < FFormat.size()) {
    const std::size_t percent = FFormat.find('%', FPos);
    out.append(FFormat.substr(FPos, percent - FPos));
    if (percent == std::string_view::npos)
      break;
    FPos = percent + 1;
    if (Accept('%')) {
      out += '%';
      continue;
    }
    const Directive d = ReadDirective();
    const std::string text = Convert(d, ArgumentFor(d));
    const std::size_t length = CharCount(text);
    const std::size_t pad = d.width > static_cast<int>(length) ? std::size_t(d.width) - length : 0;
    if (!d.leftJustify)
      out.append(pad, ' ');
    out += text;
    if (d.leftJustify)
      out.append(pad, ' ');
  }
  return out;
}

} // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  return FormatParser(format, args).Run();
}
