/*
 * A JSON document model with a reader and two writers. TJsonValue holds a kind tag and only the
 * fields that kind uses. Each accessor first calls Require, so asking for the wrong kind raises
 * EJsonError. TJsonReader walks the text with a single byte position, FPos, by recursive descent:
 * ReadValue dispatches to ReadObject, ReadArray, ReadString or ReadNumber and passes a nesting
 * depth down. Numbers stay as their source text until AsDouble or AsInt64 converts them on
 * request. Fail turns the current position into a line and column.
 */
#include "sysutils/Json.h"

#include <charconv>
#include <cmath>

#include "sysutils/Encoding.h"
#include "sysutils/Format.h"

TJsonValue TJsonValue::MakeBoolean(bool value) {
  TJsonValue v;
  v.FKind = TKind::Boolean;
  v.FBoolean = value;
  return v;
}

TJsonValue TJsonValue::MakeNumber(std::string text) {
  TJsonValue v;
  v.FKind = TKind::Number;
  v.FText = std::move(text);
  return v;
}

TJsonValue TJsonValue::MakeString(std::string text) {
  TJsonValue v;
  v.FKind = TKind::String;
  v.FText = std::move(text);
  return v;
}

TJsonValue TJsonValue::MakeArray() {
  TJsonValue v;
  v.FKind = TKind::Array;
  return v;
}

TJsonValue TJsonValue::MakeObject() {
  TJsonValue v;
  v.FKind = TKind::Object;
  return v;
}

void TJsonValue::Require(TKind kind, const char *what) const {
  if (FKind != kind)
    throw EJsonError(Format("expected %s", {what}));
}

bool TJsonValue::AsBoolean() const {
  Require(TKind::Boolean, "true or false");
  return FBoolean;
}

double TJsonValue::AsDouble() const {
  Require(TKind::Number, "a number");
  double value = 0;
  auto [end, ec] = std::from_chars(FText.data(), FText.data() + FText.size(), value);
  // A range error from from_chars raises here; the reader's grammar has already limited the text
  // to a plain decimal number.
  if (ec == std::errc::result_out_of_range)
    throw EJsonError(Format("number %s is out of range", {FText}));
  return value;
}

std::int64_t TJsonValue::AsInt64() const {
  Require(TKind::Number, "an integer");
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(FText.data(), FText.data() + FText.size(), value);
  // The whole text must be consumed, so a fraction or exponent form fails: for "1e3", from_chars
  // stops at 'e' and end differs from the text's end. A value outside the int64 range reports an
  // error code.
  if (ec != std::errc() || end != FText.data() + FText.size())
    throw EJsonError(Format("%s is not an integer in range", {FText}));
  return value;
}

const std::string &TJsonValue::AsString() const {
  Require(TKind::String, "a text");
  return FText;
}

const std::string &TJsonValue::NumberText() const {
  Require(TKind::Number, "a number");
  return FText;
}

const std::vector<TJsonValue> &TJsonValue::Items() const {
  Require(TKind::Array, "an array");
  return FItems;
}

const std::vector<std::pair<std::string, TJsonValue>> &TJsonValue::Members() const {
  Require(TKind::Object, "an object");
  return FMembers;
}

const TJsonValue *TJsonValue::Find(std::string_view name) const {
  Require(TKind::Object, "an object");
  // This is a linear scan returning the first match. Set never stores two members with the same
  // name, so the first match is the only one.
  for (const auto &[key, value] : FMembers)
    if (key == name)
      return &value;
  return nullptr;
}

const TJsonValue &TJsonValue::At(std::string_view name) const {
  if (const TJsonValue *value = Find(name))
    return *value;
  throw EJsonError(Format("no member %s", {name}));
}

void TJsonValue::Add(TJsonValue item) {
  Require(TKind::Array, "an array");
  FItems.push_back(std::move(item));
}

void TJsonValue::Set(std::string name, TJsonValue value) {
  Require(TKind::Object, "an object");
  // Replacing in place keeps the member's original position. For example, {"a":1,"b":2,"a":3}
  // reads as a=3 then b=2.
  for (auto &[key, member] : FMembers)
    if (key == name) {
      member = std::move(value);
      return;
    }
  FMembers.emplace_back(std::move(name), std::move(value));
}

namespace {

// The top value is read at depth 0 and each container reads its items at depth + 1. Any value
// deeper than 64 fails before it is read.
constexpr int MaxDepth = 64;

class TJsonReader {
public:
  explicit TJsonReader(std::string_view text) : FText(text) {}

  TJsonValue ReadDocument() {
    // JSON text is UTF-8: a byte that begins no character is refused where it stands.
    if (const std::size_t invalid = FindInvalidUtf8(FText); invalid != std::string_view::npos) {
      FPos = invalid;
      Fail("not valid UTF-8");
    }
    TJsonValue value = ReadValue(0);
    SkipBlanks();
    if (FPos != FText.size())
      Fail("unexpected text after the document");
    return value;
  }

private:
  [[noreturn]] void Fail(const std::string &fault) const {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < FPos && i < FText.size(); ++i) {
      if (FText[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw EJsonError(Format("line %d, column %d: %s", {line, column, fault}));
  }

  void SkipBlanks() {
    while (FPos < FText.size() &&
           (FText[FPos] == ' ' || FText[FPos] == '\t' || FText[FPos] == '\n' || FText[FPos] == '\r'))
      ++FPos;
  }

  // '\0' stands for the end of text, so any comparison with an expected character fails there.
  // ReadValue separates that case from a real NUL byte.
  char Peek() const { return FPos < FText.size() ? FText[FPos] : '\0'; }

  void Expect(char c) {
    if (Peek() != c)
      Fail(FPos < FText.size() ? Format("expected '%s'", {c}) : "unexpected end of text");
    ++FPos;
  }

  void ExpectWord(std::string_view word) {
    // substr clamps at the end, so a truncated "tru" fails here as "unknown word".
    if (FText.substr(FPos, word.size()) != word)
      Fail("unknown word");
    FPos += word.size();
  }

  TJsonValue ReadValue(int depth) {
    if (depth > MaxDepth)
      Fail("nesting too deep");
    SkipBlanks();
    switch (Peek()) {
    case '{':
      return ReadObject(depth);
    case '[':
      return ReadArray(depth);
    case '"':
      return TJsonValue::MakeString(ReadString());
    case 't':
      ExpectWord("true");
      return TJsonValue::MakeBoolean(true);
    case 'f':
      ExpectWord("false");
      return TJsonValue::MakeBoolean(false);
    case 'n':
      ExpectWord("null");
      return TJsonValue();
    case '\0':
      if (FPos >= FText.size())
        Fail("unexpected end of text");
      // A NUL byte inside the text falls through to ReadNumber, which fails with "expected a
      // digit".
      [[fallthrough]];
    default:
      // Every unrecognised character also ends up here and fails as "expected a digit".
      return ReadNumber();
    }
  }

  TJsonValue ReadObject(int depth) {
    TJsonValue object = TJsonValue::MakeObject();
    Expect('{');
    SkipBlanks();
    if (Peek() == '}') {
      ++FPos;
      return object;
    }
    for (;;) {
      SkipBlanks();
      // After a comma another name is required, so a trailing comma as in {"a":1,} fails here.
      if (Peek() != '"')
        Fail("expected a member name");
      std::string name = ReadString();
      SkipBlanks();
      Expect(':');
      object.Set(std::move(name), ReadValue(depth + 1));
      SkipBlanks();
      if (Peek() == ',') {
        ++FPos;
        continue;
      }
      Expect('}');
      return object;
    }
  }

  TJsonValue ReadArray(int depth) {
    TJsonValue array = TJsonValue::MakeArray();
    Expect('[');
    SkipBlanks();
    if (Peek() == ']') {
      ++FPos;
      return array;
    }
    for (;;) {
      // A trailing comma such as [1,] reaches ReadValue with ']' and fails inside ReadNumber.
      array.Add(ReadValue(depth + 1));
      SkipBlanks();
      if (Peek() == ',') {
        ++FPos;
        continue;
      }
      Expect(']');
      return array;
    }
  }

  bool IsDigit(char c) const { return c >= '0' && c <= '9'; }

  void ReadDigits() {
    if (!IsDigit(Peek()))
      Fail("expected a digit");
    while (IsDigit(Peek()))
      ++FPos;
  }

  TJsonValue ReadNumber() {
    std::size_t start = FPos;
    if (Peek() == '-')
      ++FPos;
    // A leading 0 takes no further digits. In "012" the number ends after "0", and the caller then
    // fails on the '1'.
    if (Peek() == '0')
      ++FPos;
    else
      ReadDigits();
    if (Peek() == '.') {
      ++FPos;
      ReadDigits();
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++FPos;
      if (Peek() == '+' || Peek() == '-')
        ++FPos;
      ReadDigits();
    }
    return TJsonValue::MakeNumber(std::string(FText.substr(start, FPos - start)));
  }

  unsigned ReadHex4() {
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      char c = Peek();
      unsigned digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        Fail("bad \\u escape");
      code = code * 16 + digit;
      ++FPos;
    }
    return code;
  }

  unsigned ReadEscapedCode() {
    unsigned code = ReadHex4();
    if (code >= 0xD800 && code < 0xDC00) {
      if (FText.substr(FPos, 2) != "\\u")
        Fail("unpaired surrogate");
      FPos += 2;
      unsigned low = ReadHex4();
      if (low < 0xDC00 || low >= 0xE000)
        Fail("unpaired surrogate");
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    } else if (code >= 0xDC00 && code < 0xE000) {
      Fail("unpaired surrogate");
    }
    return code;
  }

  void ReadEscape(std::string &out) {
    // At the end of text Peek gives '\0', which lands in the default branch as "bad escape".
    char c = Peek();
    ++FPos;
    switch (c) {
    case '"':
      out += '"';
      break;
    case '\\':
      out += '\\';
      break;
    case '/':
      out += '/';
      break;
    case 'b':
      out += '\b';
      break;
    case 'f':
      out += '\f';
      break;
    case 'n':
      out += '\n';
      break;
    case 'r':
      out += '\r';
      break;
    case 't':
      out += '\t';
      break;
    case 'u':
      AppendUtf8(out, ReadEscapedCode());
      break;
    default:
      // Stepping back makes the reported column point at the character after the backslash.
      --FPos;
      Fail("bad escape");
    }
  }

  std::string ReadString() {
    Expect('"');
    std::string out;
    for (;;) {
      if (FPos >= FText.size())
        Fail("unterminated text");
      char c = FText[FPos++];
      if (c == '"')
        return out;
      // Raw bytes below 0x20 are refused inside strings, and the position is restored to point at
      // them.
      if (static_cast<unsigned char>(c) < 0x20) {
        --FPos;
        Fail("control character in text");
      }
      if (c == '\\')
        ReadEscape(out);
      else
        out += c;
    }
  }

  std::string_view FText;
  std::size_t FPos = 0;
};

} // namespace

TJsonValue ParseJson(std::string_view text) {
  return TJsonReader(text).ReadDocument();
}

std::string JsonQuote(std::string_view utf8) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(utf8.size() + 2);
  out += '"';
  for (char c : utf8) {
    // Only the quote, the backslash and control characters are escaped; '/' and non-ASCII bytes
    // are copied unchanged.
    switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      if (static_cast<unsigned char>(c) < 0x20) {
        out += "\\u00";
        out += hex[(c >> 4) & 0xF];
        out += hex[c & 0xF];
      } else {
        out += c;
      }
    }
  }
  out += '"';
  return out;
}

std::string JsonNumber(double value) {
  // JSON has no literal for NaN or infinity, so they raise instead of producing text that could
  // not be read back.
  if (!std::isfinite(value))
    throw EJsonError("JSON cannot hold an infinite or undefined number");
  char buffer[64];
  // to_chars with no format or precision writes the shortest text that reads back to the same
  // double.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}
