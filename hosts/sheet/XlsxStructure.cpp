/*
 * Shifts a worksheet's addresses for a TStructureOp of Count rows or columns at At, and edits
 * sheet XML for copying and tab selection. ShiftSheetPart shifts formulas in conditional formats
 * and data validations on every sheet it is given. On the sheet the operation targets, it also
 * moves cell and row addresses, range attributes, views and column entries. WithTabSelected works
 * on the raw text of the first sheetView start tag. WriteAllFormulas sets each formula element's
 * text from the model and drops shared-formula markup, and StripCopiedSheet removes from a copied
 * sheet what points at the source sheet's relationships.
 */
#include "sheet/XlsxStructure.h"

#include <cctype>
#include <sstream>
#include <string_view>

namespace {

// Every other operation kind is handled in this file as a column shift.
bool Rows(const TStructureOp &op) {
  return op.Kind == TStructureOp::TKind::InsertRows;
}

// A space-separated list of ranges ("A1:B2 D4"), each shifted; ranges that leave the grid go.
std::string ShiftList(const TWorkbook &book, const TStructureOp &op, int ownSheet, const std::string &list) {
  std::istringstream in(list);
  std::string out;
  // Tokens that are not ranges are kept as they are, and a range ShiftArea drops is left out. What
  // remains is joined by single spaces.
  for (std::string token; in >> token;) {
    const auto ref = ParseAreaRef(token);
    std::string text = token;
    if (ref) {
      const auto moved = ShiftArea(book, op, ownSheet, *ref);
      if (!moved)
        continue;
      text = AreaRefText(*moved);
    }
    out += (out.empty() ? "" : " ") + text;
  }
  return out;
}

// Does nothing when the node or the attribute is absent.
void ShiftAttr(pugi::xml_node node, const char *name, const TWorkbook &book, const TStructureOp &op,
               int ownSheet) {
  if (pugi::xml_attribute attr = node.attribute(name))
    attr.set_value(ShiftList(book, op, ownSheet, attr.value()).c_str());
}

void ShiftText(pugi::xml_node node, const TWorkbook &book, const TStructureOp &op, int ownSheet) {
  if (node && node.text())
    node.text().set(ShiftFormula(book, op, ownSheet, node.text().get()).c_str());
}

// A row at or past At that has r gets it raised by Count, a row without r stays unnumbered, and
// column shifts drop spans because the hint goes stale. Each cell with a readable r moves too:
// with At 4 and Count 2 for rows, A5 (row 4) becomes A7 and A4 stays. Cells without a readable r
// are left alone.
void ShiftCells(pugi::xml_node data, const TStructureOp &op) {
  int row = -1;
  for (pugi::xml_node r : data.children("row")) {
    row = r.attribute("r") ? r.attribute("r").as_int(0) - 1 : row + 1;
    if (Rows(op) && row >= op.At && r.attribute("r"))
      r.attribute("r").set_value(row + 1 + op.Count);
    if (!Rows(op))
      r.remove_attribute("spans");
    for (pugi::xml_node c : r.children("c")) {
      const auto addr = ParseCellName(c.attribute("r").value());
      if (!addr)
        continue;
      TCellAddr moved = *addr;
      int &place = Rows(op) ? moved.Row : moved.Col;
      if (place >= op.At)
        place += op.Count;
      c.attribute("r").set_value(CellName(moved).c_str());
    }
  }
}

// min and max are 1-based while At is 0-based, hence the -1. With At 2 and Count 3, min 2 max 5
// becomes 2 to 8, so an entry spanning the shift point widens. An entry whose start passes MaxCols
// is removed and max is clamped; next is taken before that possible removal.
void ShiftColumns(pugi::xml_node cols, const TStructureOp &op) {
  for (pugi::xml_node col = cols.first_child(); col;) {
    pugi::xml_node next = col.next_sibling();
    int first = col.attribute("min").as_int(0), last = col.attribute("max").as_int(0);
    if (first - 1 >= op.At)
      first += op.Count;
    if (last - 1 >= op.At)
      last += op.Count;
    if (first > MaxCols) {
      cols.remove_child(col);
    } else {
      col.attribute("min").set_value(first);
      col.attribute("max").set_value(std::min(last, MaxCols));
    }
    col = next;
  }
}

// Characters ViewTag accepts in a namespace prefix.
bool NameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

// Where the first sheetView start tag's name ends, npos when the part has none.
std::size_t ViewTag(const std::string &xml) {
  const std::string_view name = "sheetView";
  // A match counts only when followed by whitespace, '/' or '>', so "sheetViews" is skipped, and
  // when preceded by '<' directly or through a prefix, so "<x:sheetView " matches. The returned
  // offset is where the attributes start.
  for (std::size_t at = xml.find(name); at != std::string::npos; at = xml.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if (end >= xml.size() ||
        !(std::isspace(static_cast<unsigned char>(xml[end])) || xml[end] == '/' || xml[end] == '>'))
      continue;
    std::size_t start = at;
    if (start > 0 && xml[start - 1] == ':') // a prefixed element name
      for (--start; start > 0 && NameChar(xml[start - 1]);)
        --start;
    if (start > 0 && xml[start - 1] == '<')
      return end;
  }
  return std::string::npos;
}

} // namespace

// Works on the text, so the rest of the part stays byte for byte. Only the attributes of that
// start tag are searched, and a tabSelected match counts only after whitespace. When absent, the
// attribute is added right after the element name if selected. When present, its value is replaced
// in the same style: true or false stay words, anything else becomes 1 or 0. An unterminated quote
// leaves the XML unchanged.
std::string WithTabSelected(const std::string &xml, bool selected) {
  const std::size_t tag = ViewTag(xml);
  if (tag == std::string::npos)
    return xml;
  const std::size_t close = xml.find('>', tag);
  const std::string_view attrs =
      std::string_view(xml).substr(tag, close == std::string::npos ? 0 : close - tag);
  std::size_t at = 0;
  for (; (at = attrs.find("tabSelected", at)) != std::string_view::npos; ++at)
    if (at > 0 && std::isspace(static_cast<unsigned char>(attrs[at - 1])))
      break;
  if (at == std::string_view::npos) {
    if (!selected)
      return xml; // not selected already
    std::string marked = xml;
    marked.insert(tag, " tabSelected=\"1\"");
    return marked;
  }
  const std::size_t quote = attrs.find_first_of("\"'", at);
  const std::size_t endQuote = quote == std::string_view::npos ? quote : attrs.find(attrs[quote], quote + 1);
  if (endQuote == std::string_view::npos)
    return xml;
  const std::string_view was = attrs.substr(quote + 1, endQuote - quote - 1);
  const bool words = was == "true" || was == "false";
  std::string marked = xml;
  // quote is relative to attrs, which starts at tag, hence the offset tag + quote + 1.
  marked.replace(tag + quote + 1, was.size(), words ? (selected ? "true" : "false") : (selected ? "1" : "0"));
  return marked;
}

// With target false the part belongs to another sheet, and only its formula text is shifted, not
// its ranges. The target sheet also gets its ranges, cells, shared-formula refs, views and, for
// column shifts, column entries moved.
void ShiftSheetPart(TXmlPart &part, const TWorkbook &book, const TStructureOp &op, int ownSheet,
                    bool target) {
  pugi::xml_node root = part.Root();
  for (pugi::xml_node cf : root.children("conditionalFormatting")) {
    if (target)
      ShiftAttr(cf, "sqref", book, op, ownSheet);
    for (pugi::xml_node rule : cf.children("cfRule"))
      for (pugi::xml_node formula : rule.children("formula"))
        ShiftText(formula, book, op, ownSheet);
  }
  for (pugi::xml_node dv : root.child("dataValidations").children("dataValidation")) {
    if (target)
      ShiftAttr(dv, "sqref", book, op, ownSheet);
    ShiftText(dv.child("formula1"), book, op, ownSheet);
    ShiftText(dv.child("formula2"), book, op, ownSheet);
  }
  if (!target)
    return;
  ShiftCells(root.child("sheetData"), op);
  for (pugi::xml_node row : root.child("sheetData").children("row"))
    for (pugi::xml_node c : row.children("c"))
      ShiftAttr(c.child("f"), "ref", book, op, ownSheet);
  ShiftAttr(root.child("dimension"), "ref", book, op, ownSheet);
  ShiftAttr(root.child("autoFilter"), "ref", book, op, ownSheet);
  for (pugi::xml_node merge : root.child("mergeCells").children("mergeCell"))
    ShiftAttr(merge, "ref", book, op, ownSheet);
  for (pugi::xml_node link : root.child("hyperlinks").children("hyperlink"))
    ShiftAttr(link, "ref", book, op, ownSheet);
  for (pugi::xml_node view : root.child("sheetViews").children("sheetView")) {
    ShiftAttr(view.child("pane"), "topLeftCell", book, op, ownSheet);
    for (pugi::xml_node selection : view.children("selection")) {
      ShiftAttr(selection, "activeCell", book, op, ownSheet);
      ShiftAttr(selection, "sqref", book, op, ownSheet);
    }
  }
  if (!Rows(op))
    ShiftColumns(root.child("cols"), op);
}

// For each cell with a formula element and a readable r whose model cell has a formula, si is
// removed and the text becomes the model's formula, so every former member carries its full
// formula. A t other than shared keeps t and ref.
void WriteAllFormulas(TXmlPart &part, const TSheet &sheet) {
  for (pugi::xml_node row : part.Root().child("sheetData").children("row"))
    for (pugi::xml_node c : row.children("c")) {
      pugi::xml_node f = c.child("f");
      const auto addr = ParseCellName(c.attribute("r").value());
      if (!f || !addr)
        continue;
      const TCell *cell = sheet.Find(*addr);
      if (cell == nullptr || !cell->IsFormula())
        continue;
      if (std::string_view(f.attribute("t").value()) == "shared") {
        f.remove_attribute("t");
        f.remove_attribute("ref");
      }
      f.remove_attribute("si");
      f.text().set(cell->Formula.c_str());
    }
}

// Removes elements that reach parts through the source sheet's relationships and hyperlinks that
// carry a relationship id; a hyperlinks element left empty is removed too. tabSelected is dropped
// so the copy does not show as selected, and pageSetup loses its relationship id attribute.
void StripCopiedSheet(TXmlPart &part) {
  pugi::xml_node root = part.Root();
  for (const char *name :
       {"drawing", "legacyDrawing", "legacyDrawingHF", "tableParts", "picture", "oleObjects", "controls"})
    while (root.child(name))
      root.remove_child(root.child(name));
  // A link to outside the workbook has its target in the original sheet's relationships.
  pugi::xml_node links = root.child("hyperlinks");
  for (pugi::xml_node link = links.first_child(); link;) {
    pugi::xml_node next = link.next_sibling();
    // Only links with an attribute ending in ":id" are dropped; links without one stay.
    for (pugi::xml_attribute a : link.attributes())
      if (std::string_view(a.name()).ends_with(":id")) {
        links.remove_child(link);
        break;
      }
    link = next;
  }
  if (links && !links.first_child())
    root.remove_child(links);
  for (pugi::xml_node view : root.child("sheetViews").children("sheetView"))
    view.remove_attribute("tabSelected");
  // Printer settings and custom properties are parts of the original sheet too; a link to a part
  // the copy does not have would make the package damaged.
  while (root.child("customProperties"))
    root.remove_child(root.child("customProperties"));
  pugi::xml_node setup = root.child("pageSetup");
  for (pugi::xml_attribute a = setup.first_attribute(); a;) {
    pugi::xml_attribute next = a.next_attribute();
    if (std::string_view(a.name()).ends_with(":id"))
      setup.remove_attribute(a);
    a = next;
  }
}
