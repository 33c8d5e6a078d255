#pragma once
// Keeps the formulas of a workbook parsed, knows which cells each one reads, and recalculates the
// formulas that depend on changed cells in dependency order. The order comes from a worklist, not
// from recursion, so a chain of any length is safe; formulas in a cycle keep their cached values.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "sheet/Formula.h"
#include "sheet/FormulaEval.h"
#include "sheet/Workbook.h"

class TCalcEngine : public TEvalSource {
public:
  explicit TCalcEngine(TWorkbook &book);

  // Parses every formula and builds the dependents' index anew.
  void Rebuild();
  // Sheets, names or many formulas changed: the index is built again on its next use.
  void Invalidate() { FBuilt = false; }
  // A formula was added, changed or removed at `cell`.
  void FormulaChanged(TSheetCell cell);
  // Recalculates every formula that depends on the cells, directly, through other formulas or
  // through defined names, on any sheet (the cells themselves when they hold formulas).
  void Recalculate(const std::vector<TSheetCell> &changed);
  void RecalculateAll();
  // The formula cells that depend on the cells, in the order they would be recalculated.
  std::vector<TSheetCell> Dependents(const std::vector<TSheetCell> &cells);

  // TEvalSource
  TValue CellValue(int sheet, TCellAddr addr) const override;
  void VisitArea(int sheet, const TAreaRef &area, const std::function<void(const TValue &)> &visit) const override;
  int SheetByName(const std::string &name) const override;
  bool NameRef(const std::string &name, int sheet, TAreaRef &ref, int &refSheet) const override;

private:
  struct TEntry {
    TSheetCell Cell;
    std::optional<TFormula> Parsed; // none when the formula cannot be read: it keeps its value
    std::vector<std::pair<int, TAreaRef>> Reads;
    std::vector<int> Dependents; // the formulas that read this one (some may have died since)
    TCell *Target = nullptr;     // the cell itself; cells stay put until the index is rebuilt
    bool Alive = true;
  };
  struct TRangeWatch {
    int Sheet;
    TAreaRef Area;
    int Entry;
  };

  void Ensure();
  int AddEntry(TSheetCell cell);
  void IndexEntry(int id);
  void LinkNewEntry(int id);
  void CollectReads(TEntry &entry);
  template <typename Visit> void VisitDependents(TSheetCell cell, Visit visit) const;
  std::vector<int> Order(const std::vector<TSheetCell> &seeds, std::vector<int> *cyclic);
  void Evaluate(int id);

  TWorkbook &FBook;
  bool FBuilt = false;
  std::vector<TEntry> FEntries;
  std::unordered_map<std::uint64_t, int> FEntryAt;                  // formula cell -> entry
  std::unordered_map<std::uint64_t, std::vector<int>> FCellWatch;    // single cell -> readers
  std::unordered_map<std::uint64_t, std::vector<int>> FColumnWatch;  // narrow ranges by column
  std::vector<TRangeWatch> FRanges;                                  // ranges, by index
  std::vector<int> FWideRanges;                                      // wide ranges, scanned
};
