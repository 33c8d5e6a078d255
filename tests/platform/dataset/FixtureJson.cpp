#include "FixtureJson.h"

#include <stdexcept>

namespace {

// The size of the code point picks one to four bytes; for example 0xE9 is below 0x800, so it
// becomes 0xC0|0x03 = 0xC3 followed by 0x80|0x29 = 0xA9.
void AppendUtf8(std::string &out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

class TParser {
public:
  explicit TParser(std::string_view text) : FText(text) {}
  TJson Value();
  void End() {
    Skip();
    if (FAt != FText.size())
      throw std::runtime_error("trailing JSON text");
  }

private:
  void Skip() {
    while (FAt < FText.size() && std::string_view(" \t\r\n").find(FText[FAt]) != std::string_view::npos)
      ++FAt;
  }
  char Peek() {
    Skip();
    if (FAt >= FText.size())
      throw std::runtime_error("JSON ends early");
    return FText[FAt];
  }
  void Expect(char c) {
    if (Peek() != c)
      throw std::runtime_error(std::string("JSON: expected ") + c);
    ++FAt;
  }
  unsigned Hex4() {
    const unsigned value = std::stoul(std::string(FText.substr(FAt, 4)), nullptr, 16);
    FAt += 4;
    return value;
  }
  std::string String();

  std::string_view FText;
  std::size_t FAt = 0;
};

std::string TParser::String() {
  Expect('"');
  std::string out;
  // at() is bounds-checked, so text that ends before the closing quote throws instead of reading
  // past the view.
  while (FText.at(FAt) != '"') {
    const char c = FText[FAt++];
    if (c != '\\') {
      out += c;
      continue;
    }
    const char e = FText.at(FAt++);
    switch (e) {
    case 'n': out += '\n'; break;
    case 't': out += '\t'; break;
    case 'r': out += '\r'; break;
    case 'b': out += '\b'; break;
    case 'f': out += '\f'; break;
    case 'u': {
      unsigned code = Hex4();
      if (code >= 0xD800 && code < 0xDC00) {
        FAt += 2; // the \u of the low surrogate
        code = 0x10000 + ((code - 0xD800) << 10) + (Hex4() - 0xDC00);
      }
      AppendUtf8(out, code);
      break;
    }
    default: out += e;
    }
  }
  ++FAt;
  return out;
}

TJson TParser::Value() {
  TJson value;
  const char c = Peek();
  if (c == '{') {
    value.Kind = TJson::TKind::Object;
    ++FAt;
    // A comma after a member is skipped when present; the loop stops only at the closing brace,
    // which the ++FAt after it consumes.
    while (Peek() != '}') {
      std::string name = String();
      Expect(':');
      value.Members.emplace_back(std::move(name), Value());
      if (Peek() == ',')
        ++FAt;
    }
    ++FAt;
  } else if (c == '[') {
    value.Kind = TJson::TKind::Array;
    ++FAt;
    while (Peek() != ']') {
      value.Items.push_back(Value());
      if (Peek() == ',')
        ++FAt;
    }
    ++FAt;
  } else if (c == '"') {
    value.Kind = TJson::TKind::String;
    value.Text = String();
  } else if (FText.substr(FAt, 4) == "null") {
    FAt += 4;
  } else if (FText.substr(FAt, 4) == "true" || FText.substr(FAt, 5) == "false") {
    value.Kind = TJson::TKind::Bool;
    value.Bool = FText[FAt] == 't';
    FAt += value.Bool ? 4 : 5;
  } else {
    value.Kind = TJson::TKind::Number;
    const std::size_t start = FAt;
    // A number keeps its raw text until Number() converts it; an empty run means no value form
    // matched at the cursor.
    while (FAt < FText.size() && std::string_view("+-0123456789.eE").find(FText[FAt]) != std::string_view::npos)
      ++FAt;
    value.Text = std::string(FText.substr(start, FAt - start));
    if (value.Text.empty())
      throw std::runtime_error("bad JSON value");
  }
  return value;
}

} // namespace

const TJson &TJson::operator[](std::string_view name) const {
  // Members are searched in stored order, so with a repeated name the first one wins.
  for (const auto &[key, value] : Members)
    if (key == name)
      return value;
  throw std::runtime_error("JSON member missing: " + std::string(name));
}

TJson ParseFixtureJson(std::string_view text) {
  TParser parser(text);
  TJson value = parser.Value();
  parser.End();
  return value;
}
