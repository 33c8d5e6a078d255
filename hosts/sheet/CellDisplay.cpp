#include "sheet/CellDisplay.h"

#include <charconv>
#include <cmath>

namespace {

constexpr std::size_t GeneralWidth = 11;

std::string Fixed(double value, int decimals) {
  char buffer[400];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, written.ptr);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
      text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

std::string Exponent(double value) {
  for (int decimals = 5; decimals >= 0; --decimals) {
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    std::string text(buffer, written.ptr);
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e), exponent = text.substr(e + 1);
    if (mantissa.find('.') != std::string::npos) {
      mantissa.erase(mantissa.find_last_not_of('0') + 1);
      if (mantissa.back() == '.')
        mantissa.pop_back();
    }
    const char sign = exponent[0];
    exponent = exponent.substr(1);
    while (exponent.size() > 2 && exponent[0] == '0')
      exponent.erase(0, 1);
    text = mantissa + "E" + sign + exponent;
    if (text.size() <= GeneralWidth)
      return text;
  }
  return "#";
}

} // namespace

std::string GeneralNumberText(double value) {
  if (value == 0 || !std::isfinite(value))
    return "0";
  const double magnitude = std::fabs(value);
  if (magnitude < 1e11 && magnitude >= 1e-9) {
    // As many decimals as the width leaves; a number that would show no digit of its own
    // (0.0000000001) goes to exponent form instead.
    for (int decimals = 10; decimals >= 0; --decimals) {
      const std::string text = Fixed(value, decimals);
      if (text.size() <= GeneralWidth)
        return text == "0" ? Exponent(value) : text;
    }
  }
  return Exponent(value);
}

std::string ShownText(const TCell &cell, bool /*date1904*/) {
  const TValue &v = cell.Value;
  switch (v.Kind) {
  case TValueKind::Number: return GeneralNumberText(v.Number);
  case TValueKind::Boolean: return v.Number != 0 ? "TRUE" : "FALSE";
  case TValueKind::Text:
  case TValueKind::Error: return v.Text;
  case TValueKind::Empty: break;
  }
  return "";
}
