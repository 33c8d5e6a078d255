#include "sheet/UndoStack.h"

void TUndoStack::BeginStep() {
  if (FDepth++ == 0)
    FOpen.clear();
}

void TUndoStack::Note(int sheet, TCellAddr addr) {
  for (const TChange &change : FOpen)
    if (change.Sheet == sheet && change.Addr == addr)
      return;
  const TCell *cell = FBook.Sheet(sheet).Find(addr);
  FOpen.push_back({sheet, addr, cell ? *cell : TCell{}, {}});
}

void TUndoStack::EndStep() {
  if (FDepth == 0 || --FDepth > 0)
    return;
  TStep step;
  for (TChange &change : FOpen) {
    const TCell *cell = FBook.Sheet(change.Sheet).Find(change.Addr);
    change.After = cell ? *cell : TCell{};
    const bool same = change.After.Value == change.Before.Value && change.After.Formula == change.Before.Formula &&
                      change.After.FormatCode == change.Before.FormatCode;
    if (!same)
      step.push_back(std::move(change));
  }
  FOpen.clear();
  if (step.empty())
    return;
  FSteps.resize(FDone);
  FSteps.push_back(std::move(step));
  FDone = FSteps.size();
}

void TUndoStack::Apply(const TStep &step, bool forward) {
  FBook.BeginBatch();
  for (const TChange &change : step)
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
