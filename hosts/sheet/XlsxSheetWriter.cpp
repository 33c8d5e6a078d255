/*
 * Writes model cells back into a worksheet part's XML in place. TSheetWriter indexes the existing
 * row and cell elements by address when built. Run then writes either every model cell or only
 * those flagged as changed, creating missing elements in address order and removing ones that
 * became empty. Rewriting or removing a shared formula's first cell marks its group broken, and
 * once all cells are written Unshare gives each remaining member its own formula text from the
 * model. Finally the dimension reference is recomputed from the model's cells.
 */
#include "sheet/XlsxSheetWriter.h"

#include <charconv>
#include <map>
#include <set>

// A minimal worksheet with a dimension, one sheet view and an empty sheetData, the elements
// TSheetWriter and ViewTag look for.
const char *const NewWorksheetXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<dimension ref=\"A1\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><sheetData/></worksheet>";

std::string CellNumberText(double value) {
  // 40 characters hold the shortest round-trip text of any double, so to_chars has room here.
  char buffer[40];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

namespace {

// Leading or trailing whitespace needs xml:space="preserve" on the t element, or a reader may trim
// it: " a" and "a\n" need it, while "a b" and "" do not.
bool NeedsPreserve(const std::string &text) {
  if (text.empty())
    return false;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  return blank(text.front()) || blank(text.back());
}

class TSheetWriter {
public:
  // A part without sheetData gets one; a missing dimension stays missing, and Dimension then
  // writes nothing.
  TSheetWriter(TXmlPart &part, TSheet &sheet, TXlsxStyles &styles) : FSheet(sheet), FStyles(styles) {
    pugi::xml_node root = part.Root();
    FData = root.child("sheetData");
    if (!FData)
      FData = root.append_child("sheetData");
    FDimension = root.child("dimension");
    Index();
  }

  void Run(bool all) {
    for (auto &[key, cell] : FSheet.Cells)
      if (all || cell.ValueChanged || cell.FormatChanged)
        Cell(key, cell, all);
    Unshare();
    Dimension();
  }

private:
  // Uses TSheetReader's implicit addressing (a row without r follows the previous row, a cell
  // without a valid r the previous cell) but never fails, so keys agree with the reader's.
  void Index() {
    int row = -1;
    for (pugi::xml_node r : FData.children("row")) {
      row = r.attribute("r") ? r.attribute("r").as_int(0) - 1 : row + 1;
      FRows[row] = r;
      int col = -1;
      for (pugi::xml_node c : r.children("c")) {
        TCellAddr addr{row, col + 1};
        if (const auto parsed = ParseCellName(c.attribute("r").value()))
          addr = *parsed;
        col = addr.Col;
        FCells[addr.Key()] = c;
      }
    }
  }

  // A missing row is inserted before the next higher existing row, keeping rows ascending; r is
  // written 1-based.
  pugi::xml_node Row(int row) {
    if (const auto it = FRows.find(row); it != FRows.end())
      return it->second;
    const auto next = FRows.upper_bound(row);
    pugi::xml_node node = next == FRows.end() ? FData.append_child("row") : FData.insert_child_before("row", next->second);
    node.append_attribute("r") = row + 1;
    FRows[row] = node;
    return node;
  }

  // A new cell goes before the next existing key if that key is in the same row, otherwise at the
  // row's end, keeping cells in column order.
  pugi::xml_node CellNode(std::uint64_t key) {
    if (const auto it = FCells.find(key); it != FCells.end())
      return it->second;
    const TCellAddr addr = TCellAddr::FromKey(key);
    pugi::xml_node row = Row(addr.Row);
    row.remove_attribute("spans"); // the row's column span hint no longer holds
    const auto next = FCells.upper_bound(key);
    const bool sameRow = next != FCells.end() && TCellAddr::FromKey(next->first).Row == addr.Row;
    pugi::xml_node node = sameRow ? row.insert_child_before("c", next->second) : row.append_child("c");
    node.append_attribute("r") = CellName(addr).c_str();
    FCells[key] = node;
    return node;
  }

  // An empty, unstyled cell whose format did not change loses its element, and a shared first cell
  // is noted before removal. Style is written when the format changed or, for a full write, when
  // the code is not General, and StyleFor's index is kept on the model too. FWritten records each
  // rewritten cell so Unshare leaves it alone.
  void Cell(std::uint64_t key, TCell &cell, bool all) {
    if (cell.Kind() == TCellKind::Empty && cell.Style < 0 && !cell.FormatChanged) {
      if (const auto it = FCells.find(key); it != FCells.end()) {
        NoteShared(it->second);
        it->second.parent().remove_child(it->second);
        FCells.erase(it);
      }
      return;
    }
    pugi::xml_node node = CellNode(key);
    if (cell.FormatChanged || (all && cell.FormatCode != "General")) {
      cell.Style = FStyles.StyleFor(cell.Style, cell.FormatCode);
      if (!node.attribute("s"))
        node.append_attribute("s");
      node.attribute("s").set_value(cell.Style);
    }
    if (cell.ValueChanged || all) {
      NoteShared(node);
      Content(node, cell);
      FWritten.insert(key);
    }
  }

  // A changed first cell of a shared formula takes the formula away from the others.
  void NoteShared(pugi::xml_node node) {
    const pugi::xml_node f = node.child("f");
    if (std::string_view(f.attribute("t").value()) == "shared" && f.attribute("ref"))
      FBroken.insert(f.attribute("si").as_int(-1));
  }

  // Clears t and every f, v and is, then rebuilds. Text without a formula becomes an inline
  // string, a formula's text result becomes a str value, and a boolean, kept in Number, is written
  // as 1 or 0. An empty value leaves only f, or no content at all.
  static void Content(pugi::xml_node node, const TCell &cell) {
    node.remove_attribute("t");
    for (const char *name : {"f", "v", "is"})
      while (node.child(name))
        node.remove_child(node.child(name));
    const TValue &v = cell.Value;
    const char *type = nullptr;
    // Children go first in the order f, v or is, ahead of anything else the cell holds.
    pugi::xml_node value;
    if (v.Kind == TValueKind::Text && !cell.IsFormula()) {
      type = "inlineStr";
      pugi::xml_node is = node.prepend_child("is");
      pugi::xml_node t = is.append_child("t");
      if (NeedsPreserve(v.Text))
        t.append_attribute("xml:space") = "preserve";
      t.text().set(EncodeCellText(v.Text).c_str());
    } else if (v.Kind != TValueKind::Empty) {
      value = node.prepend_child("v");
      switch (v.Kind) {
      case TValueKind::Number: value.text().set(CellNumberText(v.Number).c_str()); break;
      case TValueKind::Boolean: type = "b"; value.text().set(v.Number != 0 ? "1" : "0"); break;
      case TValueKind::Error: type = "e"; value.text().set(v.Text.c_str()); break;
      case TValueKind::Text: type = "str"; value.text().set(EncodeCellText(v.Text).c_str()); break;
      case TValueKind::Empty: break;
      }
    }
    if (cell.IsFormula())
      node.prepend_child("f").text().set(cell.Formula.c_str());
    if (type != nullptr)
      node.append_attribute("t") = type;
  }

  // Only cells not rewritten this run and still marked shared in a broken group are touched, and
  // their shared markup gives way to the model's formula text. A member with no model formula is
  // left unchanged.
  void Unshare() {
    if (FBroken.empty())
      return;
    for (const auto &[key, node] : FCells) {
      pugi::xml_node f = node.child("f");
      if (FWritten.count(key) || std::string_view(f.attribute("t").value()) != "shared" ||
          !FBroken.count(f.attribute("si").as_int(-1)))
        continue;
      const TCell *cell = FSheet.Find(TCellAddr::FromKey(key));
      if (cell == nullptr || !cell->IsFormula())
        continue;
      for (const char *name : {"t", "ref", "si"})
        f.remove_attribute(name);
      f.text().set(cell->Formula.c_str());
    }
  }

  // The range covers every model cell, written or not: a single cell at A1 gives "A1", and cells
  // at B2 and D5 give "B2:D5". The attribute is set only when the text differs.
  void Dimension() {
    if (!FDimension || FSheet.Cells.empty())
      return;
    TCellAddr low{MaxRows, MaxCols}, high{0, 0};
    for (const auto &[key, cell] : FSheet.Cells) {
      const TCellAddr a = TCellAddr::FromKey(key);
      low = {std::min(low.Row, a.Row), std::min(low.Col, a.Col)};
      high = {std::max(high.Row, a.Row), std::max(high.Col, a.Col)};
    }
    const std::string ref = low == high ? CellName(low) : CellName(low) + ":" + CellName(high);
    if (ref != FDimension.attribute("ref").value())
      FDimension.attribute("ref").set_value(ref.c_str());
  }

  TSheet &FSheet;
  TXlsxStyles &FStyles;
  pugi::xml_node FData;
  pugi::xml_node FDimension;
  // Rows are keyed by 0-based row, kept in step with the tree as rows are added.
  std::map<int, pugi::xml_node> FRows;
  // Cells are keyed by TCellAddr::Key, kept in step with the tree as cells are added or removed.
  std::map<std::uint64_t, pugi::xml_node> FCells;
  // si groups whose first cell was rewritten or removed.
  std::set<int> FBroken;
  // Keys whose content was written this run.
  std::set<std::uint64_t> FWritten;
};

} // namespace

void WriteSheetCells(TXmlPart &part, TSheet &sheet, TXlsxStyles &styles, bool all) {
  TSheetWriter(part, sheet, styles).Run(all);
}
