/*
 * Records undo steps as the workbook changes. BeginStep and EndStep bracket a step and may nest;
 * only the outermost pair opens and closes it. Note keeps each touched cell's prior contents, and
 * NoteLayout switches the step to whole-workbook pictures taken before and after. EndStep turns
 * the open record into a step, and Undo and Redo replay steps through Apply, moving FDone as the
 * boundary between done and undone steps.
 */
#include "sheet/UndoStack.h"

#include "sheet/CalcEngine.h"

void TUndoStack::BeginStep() {
  // Only the outermost BeginStep clears the open record; nested calls only deepen it.
  if (FDepth++ == 0) {
    FOpen.clear();
    FOpenLayout.reset();
  }
}

void TUndoStack::NoteLayout() {
  if (FOpenLayout)
    return;
  // Cells the step changed already go into the picture as they were before it.
  FOpenLayout = FBook.State();
  for (const TChange &change : FOpen)
    FOpenLayout->Sheets.at(std::size_t(change.Sheet)).Cells[change.Addr.Key()] = change.Before;
}

void TUndoStack::Note(int sheet, TCellAddr addr) {
  if (FOpenLayout)
    return; // the whole workbook is kept
  for (const TChange &change : FOpen)
    if (change.Sheet == sheet && change.Addr == addr)
      return;
  const TCell *cell = FBook.Sheet(sheet).Find(addr);
  FOpen.push_back({sheet, addr, cell ? *cell : TCell{}, {}});
}

void TUndoStack::EndStep() {
  // An unmatched EndStep does nothing, and inner ends only lower the depth.
  if (FDepth == 0 || --FDepth > 0)
    return;
  TStep step;
  if (FOpenLayout) {
    step.Before = std::move(FOpenLayout);
    step.After = FBook.State();
    for (const TChange &change : FOpen)
      step.Early.push_back({change.Sheet, change.Addr});
  }
  for (TChange &change : FOpen) {
    // A step that keeps whole pictures needs no per-cell changes.
    if (step.Before)
      break;
    const TCell *cell = FBook.Sheet(change.Sheet).Find(change.Addr);
    change.After = cell ? *cell : TCell{};
    const bool same = change.After.Value == change.Before.Value && change.After.Formula == change.Before.Formula &&
                      change.After.FormatCode == change.Before.FormatCode;
    if (!same)
      step.Cells.push_back(std::move(change));
  }
  FOpen.clear();
  FOpenLayout.reset();
  if (step.Cells.empty() && !step.Before)
    return;
  // Keeping a new step drops every undone step after FDone, so those can no longer be redone.
  FSteps.resize(FDone);
  FSteps.push_back(std::move(step));
  FDone = FSteps.size();
}

void TUndoStack::Apply(const TStep &step, bool forward) {
  if (step.Before) {
    FBook.Restore(forward ? *step.After : *step.Before);
    // The picture before holds those cells as they were but their readers as they became.
    FBook.Calc().Recalculate(step.Early);
    return;
  }
  FBook.BeginBatch();
  for (const TChange &change : step.Cells)
    FBook.RestoreCell(change.Sheet, change.Addr, forward ? change.After : change.Before);
  FBook.EndBatch();
}

void TUndoStack::Undo() {
  if (!CanUndo())
    return;
  Apply(FSteps[--FDone], false);
}

void TUndoStack::Redo() {
  if (!CanRedo())
    return;
  Apply(FSteps[FDone++], true);
}

void TUndoStack::Clear() {
  FSteps.clear();
  FDone = 0;
}
