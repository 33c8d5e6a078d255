/*
 * Loads and saves a package's XML parts and converts cell text and relationship targets. Parsing
 * keeps whitespace text, the declaration, comments and processing instructions, so Write carries
 * them back out. Malformed XML, a document type declaration or a missing root throws
 * EWorkbookError naming the file and part.
 */
#include "sheet/XmlPart.h"

#include <sstream>
#include <vector>

#include "sheet/XlsxPackage.h"
#include "sysutils/Encoding.h"

namespace {

constexpr unsigned ParseFlags = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration |
                                pugi::parse_doctype | pugi::parse_comments | pugi::parse_pi;

} // namespace

TXmlPart::TXmlPart(const TXlsxPackage &package, std::string name) : Name(std::move(name)) {
  Parse(package.FileName(), package.Read(Name));
}

TXmlPart::TXmlPart(const std::string &fileName, std::string name, const std::string &bytes) : Name(std::move(name)) {
  Parse(fileName, bytes);
}

void TXmlPart::Parse(const std::string &fileName, const std::string &bytes) {
  const pugi::xml_parse_result result = Doc.load_buffer(bytes.data(), bytes.size(), ParseFlags, pugi::encoding_utf8);
  if (!result)
    throw EWorkbookError(fileName + ": " + Name + ": malformed XML at offset " + std::to_string(result.offset) + ": " +
                         result.description());
  for (pugi::xml_node node : Doc.children())
    if (node.type() == pugi::node_doctype)
      throw EWorkbookError(fileName + ": " + Name + ": a document type declaration is not allowed");
  if (!Root())
    throw EWorkbookError(fileName + ": " + Name + ": no root element");
}

std::string TXmlPart::Write() const {
  std::ostringstream out;
  // No indentation and no default declaration are added, so only a declaration read from the part
  // is written.
  Doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

std::string ResolvePartName(const std::string &base, const std::string &target) {
  // A leading slash starts from the package root, else from base's folder: base xl/ and target
  // ../docProps/app.xml give docProps/app.xml. A .. above the root is dropped; . and empty pieces
  // are skipped.
  std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : base + target;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string piece = path.substr(start, slash - start);
    if (piece == "..") {
      if (!parts.empty())
        parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
    start = slash + 1;
  }
  std::string joined;
  for (const std::string &piece : parts)
    joined += (joined.empty() ? "" : "/") + piece;
  return joined;
}

bool XmlBool(const pugi::xml_attribute &attr, bool missing) {
  if (!attr)
    return missing;
  const std::string_view v = attr.value();
  // Only 1 and true count as set; any other value is false.
  return v == "1" || v == "true";
}

namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The length of an escape "_xHHHH_" at `pos`, or 0.
bool EscapeAt(std::string_view text, std::size_t pos) {
  return pos + 7 <= text.size() && text[pos] == '_' && text[pos + 1] == 'x' && IsHex(text[pos + 2]) &&
         IsHex(text[pos + 3]) && IsHex(text[pos + 4]) && IsHex(text[pos + 5]) && text[pos + 6] == '_';
}

} // namespace

std::string DecodeCellText(std::string_view text) {
  if (text.find("_x") == std::string_view::npos)
    return std::string(text);
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    if (EscapeAt(text, pos)) {
      // The four hex digits are a code point, appended as UTF-8.
      AppendUtf8(out, char32_t(std::stoul(std::string(text.substr(pos + 2, 4)), nullptr, 16)));
      pos += 7;
    } else {
      out += text[pos++];
    }
  }
  return out;
}

std::string EncodeCellText(std::string_view text) {
  std::string out;
  static const char Hex[] = "0123456789ABCDEF";
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    // The underscore of text already shaped like an escape is escaped too, so decoding gives the
    // text back: _x0041_ becomes _x005F_x0041_.
    if ((c < 0x20 && c != '\t' && c != '\n') || EscapeAt(text, pos)) {
      out += "_x00";
      out += Hex[c >> 4];
      out += Hex[c & 15];
      out += '_';
    } else {
      out += char(c);
    }
  }
  return out;
}
