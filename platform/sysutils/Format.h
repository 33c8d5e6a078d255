#pragma once
// Format with the product's own format texts: "%s", "%d", "%:0s", "%2:s", "%s%s[$%s]", "%%".
// Directives: % [index ':'] ['-'] [width] ['.' precision] type, type one of s d u x f e g n m;
// an index picks the argument (0-based) and the following directives continue after it.
// A missing argument or a type that does not fit the argument raises EConvertError.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

class FormatArg {
public:
  FormatArg(const char *text) : FValue(std::string(text)) {}
  FormatArg(std::string text) : FValue(std::move(text)) {}
  FormatArg(std::string_view text) : FValue(std::string(text)) {}
  FormatArg(char c) : FValue(std::string(1, c)) {}
  FormatArg(int v) : FValue(std::int64_t(v)) {}
  FormatArg(long v) : FValue(std::int64_t(v)) {}
  FormatArg(long long v) : FValue(std::int64_t(v)) {}
  FormatArg(unsigned v) : FValue(std::int64_t(v)) {}
  FormatArg(double v) : FValue(v) {}
  const std::variant<std::string, std::int64_t, double> &Value() const { return FValue; }

private:
  std::variant<std::string, std::int64_t, double> FValue;
};

std::string Format(std::string_view format, std::initializer_list<FormatArg> args);
