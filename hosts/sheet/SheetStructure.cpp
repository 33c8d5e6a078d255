#include "sheet/SheetStructure.h"

#include "sheet/CalcEngine.h"
#include "sheet/Formula.h"
#include "sheet/XlsxPackage.h"
#include "sheet/XmlPart.h"

namespace {

bool Rows(const TStructureOp &op) {
  return op.Kind == TStructureOp::TKind::InsertRows;
}

// Moves one corner; false when it leaves the grid.
bool ShiftCorner(TCellRef &ref, const TStructureOp &op) {
  int &place = Rows(op) ? ref.Addr.Row : ref.Addr.Col;
  if (place >= op.At)
    place += op.Count;
  return place < (Rows(op) ? MaxRows : MaxCols);
}

TCellAddr ShiftAddr(TCellAddr addr, const TStructureOp &op) {
  TCellRef ref{addr, false, false};
  ShiftCorner(ref, op);
  return ref.Addr;
}

std::string Message(const TWorkbook &book, int sheet) {
  return "The sheet \"" + book.Sheet(sheet).Name +
         "\" has tables, pivot tables or charts; their references were not adjusted and may now be stale.";
}

// The relationships of a sheet's part (its charts, tables, comments...), "" when it has none.
std::string SheetRels(const TWorkbook &book, int sheet) {
  const int filePart = book.Sheet(sheet).FilePart;
  if (!book.Package || filePart < 0 || filePart >= int(book.Package->SheetParts.size()))
    return {};
  const std::string &part = book.Package->SheetParts[std::size_t(filePart)];
  const std::size_t slash = part.rfind('/');
  const std::string rels = part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
  return book.Package->Has(rels) ? book.Package->Read(rels) : std::string();
}

// Parts of a sheet the host keeps but does not adjust.
bool HasUnmodelledParts(const TWorkbook &book, int sheet) {
  const std::string text = SheetRels(book, sheet);
  for (const char *type : {"/table\"", "/pivotTable\"", "/drawing\""})
    if (text.find(type) != std::string::npos)
      return true;
  return false;
}

// What a copy of the sheet leaves out: everything the sheet's part links to, in the user's words.
std::string LostInCopy(const TWorkbook &book, int sheet) {
  const std::string text = SheetRels(book, sheet);
  const std::pair<const char *, const char *> kinds[] = {{"/table\"", "tables"},
                                                         {"/pivotTable\"", "pivot tables"},
                                                         {"/drawing\"", "charts or pictures"},
                                                         {"/comments\"", "comments"},
                                                         {"/hyperlink\"", "links to files or web pages"},
                                                         {"/oleObject\"", "embedded objects"},
                                                         {"/control\"", "controls"},
                                                         {"/image\"", "a background picture"},
                                                         {"/printerSettings\"", "printer settings"}};
  std::string lost;
  for (const auto &[type, words] : kinds)
    if (text.find(type) != std::string::npos)
      lost += (lost.empty() ? "" : ", ") + std::string(words);
  return lost;
}

// A name or formula the copy takes along stands for the copy's cells where it stood for the
// sheet's own; references to other sheets stay.
std::string OntoCopy(const TWorkbook &book, int sheet, int copy, const std::string &formula) {
  try {
    return RewriteReferences(formula, [&](const TAreaRef &ref) {
      TAreaRef moved = ref;
      if (!ref.Sheet.empty() && book.SheetIndex(ref.Sheet) == sheet)
        moved.Sheet = book.Sheet(copy).Name;
      return std::optional<TAreaRef>(moved);
    });
  } catch (const EFormulaError &) {
    return formula; // a formula the host cannot read stays as written
  }
}

std::vector<std::string> Insert(TWorkbook &book, TStructureOp op) {
  TSheet &sheet = book.Sheet(op.Sheet);
  const int limit = Rows(op) ? MaxRows : MaxCols;
  if (op.At < 0 || op.Count <= 0 || op.At >= limit)
    throw Exception("Nothing to insert there.");
  for (const auto &[key, cell] : sheet.Cells) {
    const TCellAddr a = TCellAddr::FromKey(key);
    if ((Rows(op) ? a.Row : a.Col) + op.Count >= limit && cell.Kind() != TCellKind::Empty)
      throw Exception("Cannot insert: cells that are not empty would be pushed off the sheet.");
  }
  // References first, while the names and places they point at still mean what they meant.
  for (int s = 0; s < int(book.Sheets.size()); ++s)
    for (auto &[key, cell] : book.Sheet(s).Cells)
      if (cell.IsFormula())
        cell.Formula = ShiftFormula(book, op, s, cell.Formula);
  for (TDefinedName &name : book.Names)
    name.Formula = ShiftFormula(book, op, name.LocalSheet < 0 ? op.Sheet : name.LocalSheet, name.Formula);
  std::map<std::uint64_t, TCell> moved;
  for (auto &[key, cell] : sheet.Cells) {
    const TCellAddr a = ShiftAddr(TCellAddr::FromKey(key), op);
    if ((Rows(op) ? a.Row : a.Col) < limit)
      moved.emplace(a.Key(), std::move(cell));
  }
  sheet.Cells = std::move(moved);
  std::vector<TAreaRef> merges;
  for (const TAreaRef &merge : sheet.Merges)
    if (auto shifted = ShiftArea(book, op, op.Sheet, merge))
      merges.push_back(*shifted);
  sheet.Merges = std::move(merges);
  std::map<int, double> &sizes = Rows(op) ? sheet.RowHeights : sheet.ColWidths;
  std::map<int, double> shiftedSizes;
  for (const auto &[index, size] : sizes)
    if (const int to = index >= op.At ? index + op.Count : index; to < limit)
      shiftedSizes[to] = size;
  sizes = std::move(shiftedSizes);
  sheet.ActiveCell = ShiftAddr(sheet.ActiveCell, op);
  if (auto selection = ShiftArea(book, op, op.Sheet, sheet.Selection))
    sheet.Selection = *selection;
  book.FormulaCellsMoved = true;
  book.StructureOps.push_back(op);
  book.Calc().Invalidate();
  std::vector<std::string> warnings;
  if (HasUnmodelledParts(book, op.Sheet))
    warnings.push_back(Message(book, op.Sheet));
  return warnings;
}

} // namespace

std::optional<TAreaRef> ShiftArea(const TWorkbook &book, const TStructureOp &op, int ownSheet,
                                  const TAreaRef &ref) {
  const int target = ref.Sheet.empty() ? ownSheet : book.SheetIndex(ref.Sheet);
  if (target != op.Sheet || op.Kind == TStructureOp::TKind::CopySheet)
    return ref;
  // A whole column does not move when rows come in, nor a whole row with columns.
  if ((Rows(op) && ref.Kind == TAreaKind::WholeCols) || (!Rows(op) && ref.Kind == TAreaKind::WholeRows))
    return ref;
  TAreaRef moved = ref;
  const bool firstFits = ShiftCorner(moved.First, op);
  const bool lastFits = ShiftCorner(moved.Last, op);
  if (!firstFits)
    return std::nullopt;
  if (!lastFits) // a range that runs to the edge ends at the edge
    (Rows(op) ? moved.Last.Addr.Row : moved.Last.Addr.Col) = (Rows(op) ? MaxRows : MaxCols) - 1;
  return moved;
}

std::string ShiftFormula(const TWorkbook &book, const TStructureOp &op, int ownSheet,
                         const std::string &formula) {
  try {
    return RewriteReferences(formula,
                             [&](const TAreaRef &ref) { return ShiftArea(book, op, ownSheet, ref); });
  } catch (const EFormulaError &) {
    return formula; // a formula the host cannot read stays as written
  }
}

std::vector<std::string> InsertRows(TWorkbook &book, int sheet, int at, int count) {
  return Insert(book, {TStructureOp::TKind::InsertRows, sheet, at, count});
}

std::vector<std::string> InsertColumns(TWorkbook &book, int sheet, int at, int count) {
  return Insert(book, {TStructureOp::TKind::InsertColumns, sheet, at, count});
}

int CopySheet(TWorkbook &book, int sheet, const std::string &name, std::vector<std::string> &warnings) {
  if (name.empty() || book.SheetIndex(name) >= 0)
    throw Exception("A sheet named \"" + name + "\" exists already.");
  // The copy stands right after its sheet: every index from there on moves one place along,
  // also in the changes recorded for the next save.
  const int index = sheet + 1;
  auto follow = [index](int &place) {
    if (place >= index)
      ++place;
  };
  for (TDefinedName &defined : book.Names)
    if (defined.LocalSheet >= 0)
      follow(defined.LocalSheet);
  follow(book.ActiveSheet);
  for (TStructureOp &op : book.StructureOps) {
    follow(op.Sheet);
    if (op.Kind == TStructureOp::TKind::CopySheet)
      follow(op.At);
  }
  const TSheet &source = book.Sheet(sheet);
  auto copy = std::make_unique<TSheet>(name);
  copy->Cells = source.Cells;
  copy->Merges = source.Merges;
  copy->ColWidths = source.ColWidths;
  copy->RowHeights = source.RowHeights;
  copy->ActiveCell = source.ActiveCell;
  copy->Selection = source.Selection;
  book.Sheets.insert(book.Sheets.begin() + index, std::move(copy));
  for (auto &[key, cell] : book.Sheet(index).Cells) // a formula naming its own sheet names the copy
    if (cell.IsFormula())
      cell.Formula = OntoCopy(book, sheet, index, cell.Formula);
  const std::size_t names = book.Names.size();
  for (std::size_t i = 0; i < names; ++i)
    if (book.Names[i].LocalSheet == sheet) {
      TDefinedName local = book.Names[i];
      local.LocalSheet = index;
      local.Formula = OntoCopy(book, sheet, index, local.Formula);
      book.Names.push_back(local);
    }
  book.FormulaCellsMoved = true;
  book.StructureOps.push_back({TStructureOp::TKind::CopySheet, sheet, index, 0});
  book.Calc().Invalidate();
  if (const std::string lost = LostInCopy(book, sheet); !lost.empty())
    warnings.push_back("The copy of the sheet \"" + book.Sheet(sheet).Name + "\" does not have its " + lost +
                       ".");
  return index;
}
