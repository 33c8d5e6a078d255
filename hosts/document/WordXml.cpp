/*
 * Matches and edits word-processing run markup under whatever prefixes the document's root element
 * declares. WordNames reads those prefixes once, and Is, Child and Attr then compare or build
 * qualified names as prefix plus local name, so matching is by exact text rather than by resolved
 * namespace. ReadRunProps turns an rPr element's children into CharProps. WriteRunProps compares
 * two CharProps and rewrites only the properties that differ, creating a missing element at the
 * place RunPropsOrder gives it. ParseXml loads a part and returns any failure as text instead of
 * throwing.
 */
#include "document/WordXml.h"

#include <cstring>
#include <iterator>

namespace document {
namespace {

// Either URI counts as the main namespace; the first matching declaration on the root decides the
// prefix.
const char *const MainNamespaces[] = {"http://schemas.openxmlformats.org/wordprocessingml/2006/main",
                                      "http://purl.oclc.org/ooxml/wordprocessingml/main"};
const char *const McNamespace = "http://schemas.openxmlformats.org/markup-compatibility/2006";

// The order of the run properties in their element.
const char *const RunPropsOrder[] = {"rStyle",
                                     "rFonts",
                                     "b",
                                     "bCs",
                                     "i",
                                     "iCs",
                                     "caps",
                                     "smallCaps",
                                     "strike",
                                     "dstrike",
                                     "outline",
                                     "shadow",
                                     "emboss",
                                     "imprint",
                                     "noProof",
                                     "snapToGrid",
                                     "vanish",
                                     "webHidden",
                                     "color",
                                     "spacing",
                                     "w",
                                     "kern",
                                     "position",
                                     "sz",
                                     "szCs",
                                     "highlight",
                                     "u",
                                     "effect",
                                     "bdr",
                                     "shd",
                                     "fitText",
                                     "vertAlign",
                                     "rtl",
                                     "cs",
                                     "em",
                                     "lang",
                                     "eastAsianLayout",
                                     "specVanish",
                                     "oMath",
                                     "rPrChange"};

std::size_t OrderOf(const char *local) {
  for (std::size_t i = 0; i < std::size(RunPropsOrder); ++i)
    if (std::strcmp(RunPropsOrder[i], local) == 0)
      return i;
  return std::size(RunPropsOrder);
}

// Only the root's own attributes are read: xmlns gives the empty prefix and xmlns:x gives "x:",
// while a root declaring neither URI falls back to the conventional prefix.
std::string PrefixOf(pugi::xml_node root, const char *const *uris, std::size_t count, const char *fallback) {
  for (pugi::xml_attribute a : root.attributes()) {
    for (std::size_t i = 0; i < count; ++i) {
      if (std::strcmp(a.value(), uris[i]) != 0)
        continue;
      std::string name = a.name();
      if (name == "xmlns")
        return "";
      if (name.rfind("xmlns:", 0) == 0)
        return name.substr(6) + ":";
    }
  }
  return fallback;
}

} // namespace

WordNames::WordNames(pugi::xml_node root)
    : FMain(PrefixOf(root, MainNamespaces, std::size(MainNamespaces), "w:")),
      FMc(PrefixOf(root, &McNamespace, 1, "mc:")) {}

// The prefix must match and the rest of the name must equal local exactly: with prefix "w:" and
// local "b", "w:b" matches but "w:bCs" and "x:b" do not.
bool WordNames::IsIn(pugi::xml_node node, const std::string &prefix, const char *local) {
  const char *name = node.name();
  return std::strncmp(name, prefix.data(), prefix.size()) == 0 &&
         std::strcmp(name + prefix.size(), local) == 0;
}

// Only direct children are searched and the first match wins; no match gives a null node.
pugi::xml_node WordNames::Child(pugi::xml_node node, const char *local) const {
  for (pugi::xml_node c : node.children())
    if (Is(c, local))
      return c;
  return {};
}

pugi::xml_attribute WordNames::Attr(pugi::xml_node node, const char *local) const {
  return node.attribute(Name(local).c_str());
}

// For example, <w:b/> and w:val="1" are on, while w:val="false" is off.
bool OnOff(const WordNames &names, pugi::xml_node element) {
  pugi::xml_attribute val = names.Attr(element, "val");
  if (!val)
    return true;
  std::string v = val.value();
  return !(v == "0" || v == "false" || v == "off");
}

// Children are read in order, so a repeated property takes its last value. Only the ascii font
// slot is read, and properties not handled here stay unset. An underline without val counts as
// single, and a vertAlign without val reads as an empty value and becomes Baseline.
CharProps ReadRunProps(const WordNames &names, pugi::xml_node rPr) {
  CharProps p;
  if (!rPr)
    return p;
  for (pugi::xml_node c : rPr.children()) {
    if (names.Is(c, "rFonts")) {
      if (pugi::xml_attribute a = names.Attr(c, "ascii"))
        p.Font = a.value();
    } else if (names.Is(c, "b")) {
      p.Bold = OnOff(names, c);
    } else if (names.Is(c, "i")) {
      p.Italic = OnOff(names, c);
    } else if (names.Is(c, "strike")) {
      p.Strike = OnOff(names, c);
    } else if (names.Is(c, "smallCaps")) {
      p.SmallCaps = OnOff(names, c);
    } else if (names.Is(c, "u")) {
      p.Underline = names.Attr(c, "val") ? names.Attr(c, "val").value() : "single";
    } else if (names.Is(c, "vertAlign")) {
      std::string v = names.Attr(c, "val").value();
      p.Vert = v == "superscript" ? VertAlign::Superscript
               : v == "subscript" ? VertAlign::Subscript
                                  : VertAlign::Baseline;
    }
  }
  return p;
}

namespace {

// The property element local of rPr, made in its place when missing.
pugi::xml_node Property(const WordNames &names, pugi::xml_node rPr, const char *local) {
  // An existing element is returned unchanged; a new one goes before the first child that comes
  // later in RunPropsOrder, or at the end. Adding "i" (order 4) to rFonts and sz (order 23) puts
  // it between them.
  if (pugi::xml_node found = names.Child(rPr, local))
    return found;
  std::size_t order = OrderOf(local);
  for (pugi::xml_node c : rPr.children()) {
    std::string name = c.name();
    std::size_t colon = name.find(':');
    // The child's prefix is stripped before lookup; an unknown name gets the list's size, so it
    // counts as later than any known property.
    if (OrderOf(name.substr(colon == std::string::npos ? 0 : colon + 1).c_str()) > order)
      return rPr.insert_child_before(names.Name(local).c_str(), c);
  }
  return rPr.append_child(names.Name(local).c_str());
}

// The existing val attribute is reused, so no duplicate is created.
void SetValue(const WordNames &names, pugi::xml_node element, const std::string &value) {
  pugi::xml_attribute val = names.Attr(element, "val");
  if (!val)
    val = element.append_attribute(names.Name("val").c_str());
  val.set_value(value.c_str());
}

void WriteFlag(const WordNames &names, pugi::xml_node rPr, const char *local, const std::optional<bool> &from,
               const std::optional<bool> &to) {
  // Unchanged flags keep their markup. A cleared flag removes the element, true leaves a bare
  // element and false writes val="0". For example, going from unset to false gives <w:b
  // w:val="0"/>.
  if (from == to)
    return;
  if (!to) {
    rPr.remove_child(names.Child(rPr, local));
    return;
  }
  pugi::xml_node element = Property(names, rPr, local);
  // Old attributes are dropped so that a true flag ends up as the bare element.
  element.remove_attributes();
  if (!*to)
    SetValue(names, element, "0");
}

// A set font is written to all four slot attributes and the theme attributes are removed. Clearing
// the font removes those four slots and drops rFonts once no attribute is left.
void WriteFont(const WordNames &names, pugi::xml_node rPr, const CharProps &from, const CharProps &to) {
  if (from.Font == to.Font)
    return;
  const char *slots[] = {"ascii", "hAnsi", "eastAsia", "cs"};
  const char *themes[] = {"asciiTheme", "hAnsiTheme", "eastAsiaTheme", "cstheme"};
  if (!to.Font) {
    pugi::xml_node fonts = names.Child(rPr, "rFonts");
    for (const char *slot : slots)
      fonts.remove_attribute(names.Name(slot).c_str());
    if (fonts && fonts.first_attribute().empty())
      rPr.remove_child(fonts);
    return;
  }
  pugi::xml_node fonts = Property(names, rPr, "rFonts");
  for (const char *theme : themes)
    fonts.remove_attribute(names.Name(theme).c_str()); // a theme font wins
  for (const char *slot : slots) {
    pugi::xml_attribute a = names.Attr(fonts, slot);
    if (!a)
      a = fonts.append_attribute(names.Name(slot).c_str());
    a.set_value(to.Font->c_str());
  }
}

const char *VertName(VertAlign v) {
  switch (v) {
  case VertAlign::Superscript:
    return "superscript";
  case VertAlign::Subscript:
    return "subscript";
  default:
    return "baseline";
  }
}

} // namespace

// Callers pass the old and new direct formatting, so elements the edit did not change are never
// touched. Underline and vertAlign follow the flag pattern, except that a set value always carries
// val.
void WriteRunProps(const WordNames &names, pugi::xml_node rPr, const CharProps &from, const CharProps &to) {
  WriteFont(names, rPr, from, to);
  WriteFlag(names, rPr, "b", from.Bold, to.Bold);
  WriteFlag(names, rPr, "i", from.Italic, to.Italic);
  WriteFlag(names, rPr, "smallCaps", from.SmallCaps, to.SmallCaps);
  WriteFlag(names, rPr, "strike", from.Strike, to.Strike);
  if (from.Underline != to.Underline) {
    if (!to.Underline)
      rPr.remove_child(names.Child(rPr, "u"));
    else
      SetValue(names, Property(names, rPr, "u"), *to.Underline);
  }
  if (from.Vert != to.Vert) {
    if (to.Vert == VertAlign::Unset)
      rPr.remove_child(names.Child(rPr, "vertAlign"));
    else
      SetValue(names, Property(names, rPr, "vertAlign"), VertName(to.Vert));
  }
}

// parse_ws_pcdata keeps whitespace-only text nodes, such as a run holding a single space;
// parse_doctype keeps a DOCTYPE as a node so the loop below can find it and refuse it.
std::string ParseXml(pugi::xml_document &doc, const std::string &text) {
  pugi::xml_parse_result result =
      doc.load_buffer(text.data(), text.size(),
                      pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype, pugi::encoding_utf8);
  if (!result)
    return std::string("not well-formed XML (") + result.description() + " at byte " +
           std::to_string(result.offset) + ")";
  for (pugi::xml_node n : doc.children())
    if (n.type() == pugi::node_doctype)
      return "a DOCTYPE is not allowed in a document part";
  // Parsing can succeed without producing any element, so that case is reported too.
  if (!doc.document_element())
    return "not well-formed XML (no root element)";
  return "";
}

} // namespace document
