// Grammar accepted (a subset of XML 1.0, UTF-8 only):
//   document  = bom? ('<?xml' ... '?>')? misc* element misc*
//   misc      = blank | '<!--' ... '-->'
//   element   = '<' name (blank+ attribute)* blank* ('/>' | '>' content '</' name blank* '>')
//   content   = (blank | comment | element)*
//   attribute = name blank* '=' blank* ('"' value '"' | "'" value "'")
//   value     = any characters but '<' and the quote; '&lt;' '&gt;' '&amp;' '&quot;' '&apos;'
//               '&#' digits ';' '&#x' hex ';' (a character other than NUL)
//   name      = [A-Za-z_:] [A-Za-z0-9_:.-]*
// Elements nest at most 32 deep.
#include "dataset/XmlParser.h"

#include "dataset/DataSetErrors.h"
#include "sysutils/Encoding.h"

namespace {

// The root is read at depth 1, so 32 levels are accepted and a deeper element fails before it is
// read.
constexpr int MaxDepth = 32;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// A recursive-descent reader with one cursor, FAt: each method starts at FAt, moves it past what
// it reads and raises through Fail with the offset of the fault. FFile is held by reference, so a
// parser must not outlive the name it was given; ParseXml uses one only within its own call.
class TXmlParser {
public:
  TXmlParser(std::string_view text, const std::string &fileName) : FText(text), FFile(fileName) {}
  TXmlElement Document();

private:
  [[noreturn]] void Fail(std::string_view fault, std::size_t at) const {
    throw EDataPacketError(FFile, at, "XML: " + std::string(fault));
  }
  bool Starts(std::string_view token) const { return FText.substr(FAt).starts_with(token); }
  char Peek() const { return FAt < FText.size() ? FText[FAt] : '\0'; }
  void Expect(char c);
  void SkipBlanks() {
    while (FAt < FText.size() && IsBlank(FText[FAt]))
      ++FAt;
  }
  void SkipMisc();
  void SkipUntil(std::string_view end, std::string_view what);
  std::string Name();
  std::string Value();
  void Entity(std::string &out);
  TXmlElement Element(int depth);
  void Content(TXmlElement &element, int depth);

  std::string_view FText;
  const std::string &FFile;
  std::size_t FAt = 0;
};

void TXmlParser::Expect(char c) {
  if (Peek() != c || FAt >= FText.size())
    Fail(std::string("expected '") + c + "'", FAt);
  ++FAt;
}

// Leaves FAt just past `end`; when `end` is missing, the error names the offset where the skipping
// began.
void TXmlParser::SkipUntil(std::string_view end, std::string_view what) {
  const std::size_t start = FAt;
  const std::size_t found = FText.find(end, FAt);
  if (found == std::string_view::npos)
    Fail("unterminated " + std::string(what), start);
  FAt = found + end.size();
}

void TXmlParser::SkipMisc() {
  for (;;) {
    SkipBlanks();
    if (!Starts("<!--"))
      return;
    SkipUntil("-->", "comment");
  }
}

std::string TXmlParser::Name() {
  const std::size_t start = FAt;
  if (!IsNameStart(Peek()))
    Fail("expected a name", FAt);
  while (FAt < FText.size() && IsNameChar(FText[FAt]))
    ++FAt;
  return std::string(FText.substr(start, FAt - start));
}

void TXmlParser::Entity(std::string &out) {
  const std::size_t start = FAt;
  // FAt is at the '&'. The ';' must come within 12 bytes, so a stray '&' fails at once instead of
  // reaching a distant ';'.
  const std::size_t semicolon = FText.find(';', FAt);
  if (semicolon == std::string_view::npos || semicolon - FAt > 12)
    Fail("unterminated entity", start);
  const std::string_view entity = FText.substr(FAt + 1, semicolon - FAt - 1);
  FAt = semicolon + 1;
  static constexpr std::pair<std::string_view, char> Named[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto &[name, c] : Named)
    if (entity == name) {
      out.push_back(c);
      return;
    }
  // Only a lowercase x marks hex: "&#x41;" gives 'A', while "&#X41;" fails because X is no decimal
  // digit.
  const bool hex = entity.starts_with("#x");
  if (!entity.starts_with('#') || entity.size() < (hex ? 3u : 2u))
    Fail("unknown entity &" + std::string(entity) + ";", start);
  char32_t code = 0;
  for (const char c : entity.substr(hex ? 2 : 1)) {
    int digit = (c >= '0' && c <= '9') ? c - '0' : -1;
    if (hex && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (digit < 0)
      Fail("bad character reference &" + std::string(entity) + ";", start);
    code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    // Checked after each digit, so code stays at most 0x10FFFF and the next multiplication cannot
    // overflow char32_t.
    if (code > 0x10FFFF)
      Fail("bad character reference &" + std::string(entity) + ";", start);
  }
  // NUL and surrogate code points are refused; any other becomes its UTF-8 bytes.
  if (code == 0 || (code >= 0xD800 && code < 0xE000))
    Fail("bad character reference &" + std::string(entity) + ";", start);
  AppendUtf8(out, code);
}

std::string TXmlParser::Value() {
  const char quote = Peek();
  if (quote != '"' && quote != '\'')
    Fail("expected a quoted value", FAt);
  // start keeps the quote's offset for the unterminated-value error.
  const std::size_t start = FAt++;
  std::string value;
  for (;;) {
    if (FAt >= FText.size())
      Fail("unterminated value", start);
    const char c = FText[FAt];
    if (c == quote)
      break;
    if (c == '<')
      Fail("'<' in a value", FAt);
    if (c == '&') {
      Entity(value);
      continue;
    }
    value.push_back(c);
    ++FAt;
  }
  // Steps past the closing quote.
  ++FAt;
  return value;
}

TXmlElement TXmlParser::Element(int depth) {
  if (depth > MaxDepth)
    Fail("elements nested too deep", FAt);
  TXmlElement element;
  // Content reports an element that is never closed at this offset.
  element.Offset = FAt;
  Expect('<');
  element.Name = Name();
  for (;;) {
    // Taken before the blanks are skipped, so each attribute must follow a blank: <a x="1"y="2">
    // fails at y.
    const bool blank = IsBlank(Peek());
    SkipBlanks();
    if (Starts("/>")) {
      FAt += 2;
      return element;
    }
    if (Peek() == '>') {
      ++FAt;
      Content(element, depth);
      return element;
    }
    if (!blank)
      Fail("expected a blank, '>' or '/>'", FAt);
    const std::size_t at = FAt;
    std::string name = Name();
    // A linear search of the attributes read so far; the first of a repeated name is kept only
    // long enough to report the second.
    if (element.Attribute(name) != nullptr)
      Fail("attribute " + name + " given twice", at);
    SkipBlanks();
    Expect('=');
    SkipBlanks();
    element.Attributes.emplace_back(std::move(name), Value());
  }
}

void TXmlParser::Content(TXmlElement &element, int depth) {
  for (;;) {
    // Blanks and comments between children are skipped; any other text fails below.
    SkipMisc();
    if (FAt >= FText.size())
      Fail("element " + element.Name + " is not closed", element.Offset);
    if (Starts("</")) {
      const std::size_t at = FAt;
      FAt += 2;
      // Name() also fails here when no valid name follows "</".
      if (Name() != element.Name)
        Fail("closing tag does not match " + element.Name, at);
      SkipBlanks();
      Expect('>');
      return;
    }
    if (Peek() != '<')
      Fail("text is not allowed here", FAt);
    // Each child goes one level deeper, which is what MaxDepth bounds.
    element.Children.push_back(Element(depth + 1));
  }
}

TXmlElement TXmlParser::Document() {
  // The whole text is validated first, so every later scan works on well-formed UTF-8 and value
  // bytes are copied without further checks.
  const std::size_t invalid = FindInvalidUtf8(FText);
  if (invalid != std::string_view::npos)
    Fail("invalid UTF-8", invalid);
  // A byte-order mark is skipped only at the very start.
  if (Starts("\xEF\xBB\xBF"))
    FAt = 3;
  if (Starts("<?xml"))
    SkipUntil("?>", "XML declaration");
  SkipMisc();
  if (FAt >= FText.size())
    Fail("no root element", FAt);
  TXmlElement root = Element(1);
  // After the root only blanks and comments may follow.
  SkipMisc();
  if (FAt != FText.size())
    Fail("data after the root element", FAt);
  return root;
}

} // namespace

// A linear scan; with names made unique by the parser, the first match is the only one.
const std::string *TXmlElement::Attribute(std::string_view name) const {
  for (const auto &[key, value] : Attributes)
    if (key == name)
      return &value;
  return nullptr;
}

const TXmlElement *TXmlElement::Child(std::string_view name) const {
  // Returns the first child of that name; later ones of the same name are reached only through
  // Children.
  for (const auto &child : Children)
    if (child.Name == name)
      return &child;
  return nullptr;
}

TXmlElement ParseXml(std::string_view text, const std::string &fileName) {
  return TXmlParser(text, fileName).Document();
}

void AppendXmlEscaped(std::string &out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&apos;"; break;
    default:
      // Control bytes below 0x20 become "&#0" and two decimal digits, enough for 31: CR (13) gives
      // "&#013;", tab (9) "&#009;". Bytes of 0x80 and above pass unchanged, so UTF-8 sequences
      // stay whole.
      if (static_cast<unsigned char>(c) < 0x20) {
        const int code = static_cast<unsigned char>(c);
        out += "&#0";
        out.push_back(static_cast<char>('0' + code / 10));
        out.push_back(static_cast<char>('0' + code % 10));
        out.push_back(';');
      } else {
        out.push_back(c);
      }
    }
  }
}
