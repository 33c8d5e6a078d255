#pragma once
// Undo and redo of cell edits. One step holds the cells an action changed, as they were before
// and after it; a step may change many cells (a paste, a whole macro run) and is undone at once.
// Formulas that depend on the cells follow by recalculation, so they need no record of their own.
#include <vector>

#include "sheet/Workbook.h"

class TUndoStack {
public:
  explicit TUndoStack(TWorkbook &book) : FBook(book) {}

  // Notes a cell before the running step changes it (each cell once a step).
  void Note(int sheet, TCellAddr addr);
  void BeginStep();
  void EndStep(); // a step that changed nothing is not kept

  bool CanUndo() const { return FDone > 0; }
  bool CanRedo() const { return FDone < FSteps.size(); }
  void Undo();
  void Redo();
  void Clear();

private:
  struct TChange {
    int Sheet;
    TCellAddr Addr;
    TCell Before;
    TCell After;
  };
  using TStep = std::vector<TChange>;
  void Apply(const TStep &step, bool forward);

  TWorkbook &FBook;
  std::vector<TStep> FSteps;
  std::size_t FDone = 0;
  TStep FOpen;
  int FDepth = 0;
};
