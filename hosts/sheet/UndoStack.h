#pragma once
// Undo and redo of cell edits. One step holds the cells an action changed, as they were before
// and after it; a step may change many cells (a paste, a whole macro run) and is undone at once.
// Formulas that depend on the cells follow by recalculation, so they need no record of their own.
// A step that changes the workbook's layout (a sheet copied, rows or columns inserted) keeps the
// whole workbook as it was before and after instead.
#include <optional>
#include <vector>

#include "sheet/Workbook.h"

class TUndoStack {
public:
  explicit TUndoStack(TWorkbook &book) : FBook(book) {}

  // Notes a cell before the running step changes it (each cell once a step).
  void Note(int sheet, TCellAddr addr);
  // Notes the whole workbook before the running step changes its layout.
  void NoteLayout();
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
  struct TStep {
    std::vector<TChange> Cells;
    std::optional<TWorkbookState> Before, After; // a step that changed the layout
    std::vector<TSheetCell> Early; // cells it changed before the layout was noted
  };
  void Apply(const TStep &step, bool forward);

  TWorkbook &FBook;
  std::vector<TStep> FSteps;
  std::size_t FDone = 0;
  std::vector<TChange> FOpen;
  std::optional<TWorkbookState> FOpenLayout;
  int FDepth = 0;
};
