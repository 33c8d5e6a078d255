/*
 * Implements the cell model and the workbook's editing calls. Each setter writes into the sheet's
 * cell map, marks the cell as differing from the file, and reports it through Touched. Touched
 * tells the engine of formula changes and recalculates at once or, inside a batch, at the
 * outermost EndBatch. State and Restore copy the whole workbook out and back for layout undo.
 */
#include "sheet/Workbook.h"

#include <charconv>
#include <cmath>

#include "sheet/CalcEngine.h"
#include "sysutils/TextUtils.h"

const char *CellKindName(TCellKind kind) {
  switch (kind) {
  case TCellKind::Number: return "number";
  case TCellKind::Text: return "text";
  case TCellKind::Boolean: return "bool";
  case TCellKind::Error: return "error";
  case TCellKind::Formula: return "formula";
  case TCellKind::Empty: break;
  }
  return "empty";
}

// A cell with formula text counts as a formula whatever kind its value has.
TCellKind TCell::Kind() const {
  if (IsFormula())
    return TCellKind::Formula;
  switch (Value.Kind) {
  case TValueKind::Number: return TCellKind::Number;
  case TValueKind::Text: return TCellKind::Text;
  case TValueKind::Boolean: return TCellKind::Boolean;
  case TValueKind::Error: return TCellKind::Error;
  case TValueKind::Empty: break;
  }
  return TCellKind::Empty;
}

const TCell *TSheet::Find(TCellAddr addr) const {
  const auto it = Cells.find(addr.Key());
  return it == Cells.end() ? nullptr : &it->second;
}

TCell *TSheet::Find(TCellAddr addr) {
  const auto it = Cells.find(addr.Key());
  return it == Cells.end() ? nullptr : &it->second;
}

// Uses the map's operator[], so asking for an absent address inserts an empty cell.
TCell &TSheet::At(TCellAddr addr) { return Cells[addr.Key()]; }

bool TSheet::Changed() const {
  for (const auto &[key, cell] : Cells)
    if (cell.ValueChanged || cell.FormatChanged)
      return true;
  return false;
}

TWorkbook::TWorkbook() : FCalc(std::make_unique<TCalcEngine>(*this)) {}

TWorkbook::~TWorkbook() = default;

TSheet &TWorkbook::AddSheet(const std::string &name) {
  Sheets.push_back(std::make_unique<TSheet>(name));
  FCalc->Invalidate();
  return *Sheets.back();
}

int TWorkbook::SheetIndex(std::string_view name) const {
  for (int i = 0; i < int(Sheets.size()); ++i)
    if (SameText(Sheets[i]->Name, name))
      return i;
  return -1;
}

void TWorkbook::Touched(int sheet, TCellAddr addr, bool formulaChanged) {
  if (formulaChanged)
    FCalc->FormulaChanged({sheet, addr});
  // The cell is queued even outside a batch; the queue is then handed to the engine at once and
  // left empty.
  FPending.push_back({sheet, addr});
  if (FBatchDepth == 0) {
    std::vector<TSheetCell> changed;
    changed.swap(FPending);
    FCalc->Recalculate(changed);
  }
}

void TWorkbook::SetValue(int sheet, TCellAddr addr, TValue value) {
  TCell &cell = Sheet(sheet).At(addr);
  const bool wasFormula = cell.IsFormula();
  // Writing the same constant over a constant does nothing, but over a formula it always goes
  // through, so the formula is removed.
  if (!wasFormula && cell.Value == value)
    return;
  cell.Formula.clear();
  cell.Value = std::move(value);
  cell.RichText.clear();
  cell.SourceText.clear();
  cell.ValueChanged = true;
  Touched(sheet, addr, wasFormula);
}

void TWorkbook::SetFormula(int sheet, TCellAddr addr, std::string formula) {
  TCell &cell = Sheet(sheet).At(addr);
  if (cell.Formula == formula)
    return;
  if (!cell.IsFormula())
    FormulaCellsMoved = true; // a new formula cell: the file's calculation order is out of date
  cell.Formula = std::move(formula);
  cell.RichText.clear();
  cell.SourceText.clear();
  cell.ValueChanged = true;
  Touched(sheet, addr, true);
}

void TWorkbook::SetFormatCode(int sheet, TCellAddr addr, std::string code) {
  TCell &cell = Sheet(sheet).At(addr);
  if (cell.FormatCode == code)
    return;
  cell.FormatCode = std::move(code);
  cell.FormatChanged = true;
}

void TWorkbook::ClearCell(int sheet, TCellAddr addr) {
  TCell *cell = Sheet(sheet).Find(addr);
  // An absent or already empty cell is left alone, so clearing never creates a map entry.
  if (cell == nullptr || (cell->Kind() == TCellKind::Empty))
    return;
  SetValue(sheet, addr, TValue{});
}

void TWorkbook::RestoreCell(int sheet, TCellAddr addr, const TCell &cell) {
  TCell &target = Sheet(sheet).At(addr);
  const bool formulaChanged = target.Formula != cell.Formula;
  // A format flag already set stays set, so restoring a cell does not hide an unsaved format
  // change.
  const bool formatChanged = target.FormatCode != cell.FormatCode || target.FormatChanged;
  if (!target.IsFormula() && cell.IsFormula())
    FormulaCellsMoved = true;
  target = cell;
  target.ValueChanged = true;
  target.FormatChanged = formatChanged || cell.FormatChanged;
  Touched(sheet, addr, formulaChanged);
}

void TWorkbook::SetInput(int sheet, TCellAddr addr, const std::string &text) {
  // A lone "=" is not a formula; it falls through to the end and is stored as the text "=".
  if (text.size() > 1 && text[0] == '=') {
    SetFormula(sheet, addr, text.substr(1));
    return;
  }
  const std::string trimmed = Trim(text);
  double number = 0;
  // A leading plus is skipped because from_chars rejects it, so "+3" becomes 3.
  const char *first = trimmed.data() + (!trimmed.empty() && trimmed[0] == '+' ? 1 : 0);
  const char *last = trimmed.data() + trimmed.size();
  const auto read = std::from_chars(first, last, number);
  // The whole trimmed text must parse and be finite, so "12abc", "inf" and the out-of-range
  // "1e999" stay text. Only truly empty input clears the cell; input of blanks alone is stored
  // untrimmed as text.
  if (!trimmed.empty() && read.ec == std::errc() && read.ptr == last && std::isfinite(number))
    SetValue(sheet, addr, TValue::MakeNumber(number));
  else if (SameText(trimmed, "TRUE") || SameText(trimmed, "FALSE"))
    SetValue(sheet, addr, TValue::MakeBoolean(SameText(trimmed, "TRUE")));
  else if (text.empty())
    ClearCell(sheet, addr);
  else
    SetValue(sheet, addr, TValue::MakeText(text));
}

TWorkbookState TWorkbook::State() const {
  // Sheets are copied whole, while the package is shared through its pointer.
  TWorkbookState state{{}, Names, ActiveSheet, FormulaCellsMoved, StructureOps, Package};
  state.Sheets.reserve(Sheets.size());
  for (const auto &sheet : Sheets)
    state.Sheets.push_back(*sheet);
  return state;
}

void TWorkbook::Restore(const TWorkbookState &state) {
  // The old sheet objects are destroyed and replaced, so references to them taken earlier must not
  // be used afterwards.
  Sheets.clear();
  for (const TSheet &sheet : state.Sheets)
    Sheets.push_back(std::make_unique<TSheet>(sheet));
  Names = state.Names;
  ActiveSheet = state.ActiveSheet;
  FormulaCellsMoved = state.FormulaCellsMoved;
  StructureOps = state.StructureOps;
  Package = state.Package;
  FCalc->Invalidate();
}

void TWorkbook::BeginBatch() { ++FBatchDepth; }

void TWorkbook::EndBatch() {
  // Unmatched ends are ignored; only the end that brings the depth to zero recalculates.
  if (FBatchDepth == 0 || --FBatchDepth > 0)
    return;
  std::vector<TSheetCell> changed;
  changed.swap(FPending);
  FCalc->Recalculate(changed);
}

void TWorkbook::RecalculateAll() { FCalc->RecalculateAll(); }
