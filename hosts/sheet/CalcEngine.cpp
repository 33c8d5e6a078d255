/*
 * Keeps a dependency index over the workbook's formula cells and recalculates the ones a change
 * affects, in an order where each formula comes after the affected formulas it reads. Each formula
 * cell gets an entry holding its parsed formula and the areas it reads. Readers of single cells
 * are found through a per-cell map; readers of ranges are found through a per-column map or, for
 * wide ranges, a list that is checked every time. The index is built on first use through Ensure,
 * and FormulaChanged then keeps it current by retiring the old entry and adding a new one, so
 * entry ids never move.
 */
#include "sheet/CalcEngine.h"

#include "sysutils/TextUtils.h"

namespace {

// Sheet s's keys start at s times this value, so cells of different sheets get different keys.
constexpr std::uint64_t CellsPerSheet = std::uint64_t(MaxRows) * MaxCols;
// The test Last.Col - First.Col < 64 admits up to 64 columns: A:BL goes into the column map, while
// a 65-column range goes to the wide list that is checked for every cell.
constexpr int NarrowRange = 64; // ranges up to this many columns are found through their columns

std::uint64_t CellKey(TSheetCell cell) {
  return std::uint64_t(cell.Sheet) * CellsPerSheet + cell.Addr.Key();
}
std::uint64_t ColumnKey(int sheet, int col) {
  return std::uint64_t(sheet) * MaxCols + std::uint64_t(col);
}

// A range such as A1:A1 counts as one cell and goes into the per-cell map.
bool SingleCell(const TAreaRef &area) {
  return area.Kind == TAreaKind::Cell || (area.Kind == TAreaKind::Range && area.First.Addr == area.Last.Addr);
}

} // namespace

TCalcEngine::TCalcEngine(TWorkbook &book) : FBook(book) {}

void TCalcEngine::Ensure() {
  if (!FBuilt)
    Rebuild();
}

// Dependents are collected only after every entry is indexed; otherwise a formula would miss
// readers indexed after it.
void TCalcEngine::Rebuild() {
  FEntries.clear();
  FEntryAt.clear();
  FCellWatch.clear();
  FColumnWatch.clear();
  FRanges.clear();
  FWideRanges.clear();
  FBuilt = true;
  for (int s = 0; s < int(FBook.Sheets.size()); ++s)
    for (const auto &[key, cell] : FBook.Sheet(s).Cells)
      if (cell.IsFormula())
        AddEntry({s, TCellAddr::FromKey(key)});
  for (int id = 0; id < int(FEntries.size()); ++id) {
    CollectReads(FEntries[id]);
    IndexEntry(id);
  }
  for (TEntry &entry : FEntries)
    VisitDependents(entry.Cell, [&](int dependent) { entry.Dependents.push_back(dependent); });
}

int TCalcEngine::AddEntry(TSheetCell cell) {
  TEntry entry;
  entry.Cell = cell;
  // Callers pass only cells that exist and hold a formula, since source is dereferenced. A parse
  // failure leaves Parsed empty, so the entry reads nothing, and Evaluate flags a full
  // recalculation for it.
  TCell *source = FBook.Sheet(cell.Sheet).Find(cell.Addr);
  entry.Target = source;
  try {
    entry.Parsed = ParseFormula(source->Formula);
  } catch (const EFormulaError &) {
    entry.Parsed.reset();
  }
  FEntries.push_back(std::move(entry));
  const int id = int(FEntries.size()) - 1;
  FEntryAt[CellKey(cell)] = id;
  return id;
}

void TCalcEngine::CollectReads(TEntry &entry) {
  if (!entry.Parsed)
    return;
  for (const TNode &node : entry.Parsed->Nodes) {
    if (node.Kind == TNodeKind::Ref) {
      // A reference without a sheet name means the formula's own sheet. An unknown sheet name
      // gives -1 and is dropped, so it links to nothing.
      const int sheet = node.Ref.Sheet.empty() ? entry.Cell.Sheet : SheetByName(node.Ref.Sheet);
      if (sheet >= 0)
        entry.Reads.emplace_back(sheet, node.Ref);
    } else if (node.Kind == TNodeKind::Name) {
      TAreaRef ref;
      int sheet = entry.Cell.Sheet;
      if (NameRef(node.Text, entry.Cell.Sheet, ref, sheet))
        entry.Reads.emplace_back(sheet, ref);
    }
  }
}

void TCalcEngine::IndexEntry(int id) {
  for (const auto &[sheet, area] : FEntries[id].Reads) {
    if (SingleCell(area)) {
      FCellWatch[CellKey({sheet, area.First.Addr})].push_back(id);
      continue;
    }
    const int range = int(FRanges.size());
    FRanges.push_back({sheet, area, id});
    // The column map lists the range under each of its columns; VisitDependents then checks the
    // row bounds.
    if (area.Last.Addr.Col - area.First.Addr.Col < NarrowRange) {
      for (int col = area.First.Addr.Col; col <= area.Last.Addr.Col; ++col)
        FColumnWatch[ColumnKey(sheet, col)].push_back(range);
    } else {
      FWideRanges.push_back(range);
    }
  }
}

// Before the first build there is nothing to update; Rebuild will later read the workbook as it
// stands.
void TCalcEngine::FormulaChanged(TSheetCell cell) {
  if (!FBuilt)
    return; // the first use builds everything
  const auto old = FEntryAt.find(CellKey(cell));
  if (old != FEntryAt.end()) {
    // The old entry is marked dead rather than removed, so ids held in other lists stay valid;
    // every lookup skips dead entries.
    FEntries[old->second].Alive = false;
    FEntryAt.erase(old);
  }
  const TCell *source = FBook.Sheet(cell.Sheet).Find(cell.Addr);
  // A cell that no longer holds a formula keeps only the retirement.
  if (source == nullptr || !source->IsFormula())
    return;
  const int id = AddEntry(cell);
  CollectReads(FEntries[id]);
  IndexEntry(id);
  LinkNewEntry(id);
}

// A new formula learns who reads its cell, and the formulas it reads learn of it.
void TCalcEngine::LinkNewEntry(int id) {
  std::vector<int> dependents;
  VisitDependents(FEntries[id].Cell, [&](int dependent) { dependents.push_back(dependent); });
  FEntries[id].Dependents = std::move(dependents);
  for (const auto &[sheet, area] : FEntries[id].Reads) {
    // Whichever is smaller gets scanned: the area's cells or all formula cells. For example, A1:B3
    // is 6 cells, so with 100 formulas the 6 keys are probed; a whole column walks the 100
    // formulas instead.
    const long long cells = (long long)(area.Last.Addr.Row - area.First.Addr.Row + 1) *
                            (area.Last.Addr.Col - area.First.Addr.Col + 1);
    if (cells <= (long long)FEntryAt.size()) {
      for (int row = area.First.Addr.Row; row <= area.Last.Addr.Row; ++row)
        for (int col = area.First.Addr.Col; col <= area.Last.Addr.Col; ++col)
          if (const auto it = FEntryAt.find(CellKey({sheet, {row, col}})); it != FEntryAt.end())
            FEntries[it->second].Dependents.push_back(id);
    } else {
      for (const auto &[key, read] : FEntryAt)
        if (FEntries[read].Cell.Sheet == sheet && area.Contains(FEntries[read].Cell.Addr))
          FEntries[read].Dependents.push_back(id);
    }
  }
}

// A cell's readers come from three places: exact-cell watchers, narrow ranges listed under the
// cell's column (rechecked for sheet and rows), and every wide range.
template <typename Visit> void TCalcEngine::VisitDependents(TSheetCell cell, Visit visit) const {
  if (const auto it = FCellWatch.find(CellKey(cell)); it != FCellWatch.end())
    for (int id : it->second)
      if (FEntries[id].Alive)
        visit(id);
  auto check = [&](int range) {
    const TRangeWatch &watch = FRanges[range];
    if (watch.Sheet == cell.Sheet && watch.Area.Contains(cell.Addr) && FEntries[watch.Entry].Alive)
      visit(watch.Entry);
  };
  if (const auto it = FColumnWatch.find(ColumnKey(cell.Sheet, cell.Addr.Col)); it != FColumnWatch.end())
    for (int range : it->second)
      check(range);
  for (int range : FWideRanges)
    check(range);
}

// Formula seeds enter directly; a non-formula seed contributes its readers. The slot loop runs
// while members grows, so every transitively affected formula gets a slot. For example, with seed
// A1 a constant, B1=A1*2 and C1=B1+A1, the slots are B1 then C1 with first=[0,1,1]; C1 waits on
// one edge, so the order is B1, C1.
std::vector<int> TCalcEngine::Order(const std::vector<TSheetCell> &seeds, std::vector<int> *cyclic) {
  Ensure();
  // Each affected formula's dependents are looked up once and kept as one flat list
  // (first[slot] .. first[slot + 1]), which the ordering below walks twice.
  std::vector<int> slotOf(FEntries.size(), -1);
  std::vector<int> members, first, edges;
  auto enter = [&](int id) {
    if (slotOf[id] < 0) {
      slotOf[id] = int(members.size());
      members.push_back(id);
    }
  };
  std::vector<TSheetCell> constants;
  for (const TSheetCell &seed : seeds) {
    if (const auto it = FEntryAt.find(CellKey(seed)); it != FEntryAt.end())
      enter(it->second);
    else
      constants.push_back(seed);
  }
  for (const TSheetCell &cell : constants)
    VisitDependents(cell, enter);
  for (std::size_t slot = 0; slot < members.size(); ++slot) {
    first.push_back(int(edges.size()));
    for (int dependent : FEntries[members[slot]].Dependents)
      if (FEntries[dependent].Alive) {
        enter(dependent);
        edges.push_back(dependent);
      }
  }
  first.push_back(int(edges.size()));
  // Kahn's order over the affected formulas: a formula comes after every affected one it reads.
  std::vector<int> waiting(members.size(), 0);
  // Counts, for each slot, the edges pointing into it from other affected formulas.
  for (int dependent : edges)
    ++waiting[std::size_t(slotOf[dependent])];
  std::vector<int> order;
  order.reserve(members.size());
  for (std::size_t slot = 0; slot < members.size(); ++slot)
    if (waiting[slot] == 0)
      order.push_back(int(slot));
  for (std::size_t next = 0; next < order.size(); ++next) {
    const int slot = order[next];
    for (int e = first[std::size_t(slot)]; e < first[std::size_t(slot) + 1]; ++e)
      if (--waiting[std::size_t(slotOf[edges[std::size_t(e)]])] == 0)
        order.push_back(slotOf[edges[std::size_t(e)]]);
  }
  // The order holds slots until this point; from here it holds entry ids.
  for (int &slot : order)
    slot = members[std::size_t(slot)];
  // Slots still waiting belong to a cycle or read from one; they are left out of the order and
  // reported here.
  if (cyclic != nullptr)
    for (std::size_t slot = 0; slot < members.size(); ++slot)
      if (waiting[slot] > 0)
        cyclic->push_back(members[slot]);
  return order;
}

void TCalcEngine::Evaluate(int id) {
  const TEntry &entry = FEntries[id];
  TCell *cell = entry.Target;
  // A missing target or a cell that is no longer a formula is skipped.
  if (cell == nullptr || !cell->IsFormula())
    return;
  if (!entry.Parsed) {
    FBook.NeedsFullRecalc = true;
    return;
  }
  const TEvalResult result = EvaluateFormula(*entry.Parsed, entry.Cell.Sheet, *this);
  if (!result.Supported) {
    FBook.NeedsFullRecalc = true; // its cached value stays; the spreadsheet will compute it
    return;
  }
  // ValueChanged is set only when the new value differs from the cached one.
  if (!(result.Value == cell->Value)) {
    cell->Value = result.Value;
    cell->ValueChanged = true;
  }
}

void TCalcEngine::Recalculate(const std::vector<TSheetCell> &changed) {
  std::vector<int> cyclic;
  for (int id : Order(changed, &cyclic))
    Evaluate(id);
}

void TCalcEngine::RecalculateAll() {
  Ensure();
  std::vector<TSheetCell> all;
  // Every live formula is a seed, so all of them enter the order directly.
  for (const TEntry &entry : FEntries)
    if (entry.Alive)
      all.push_back(entry.Cell);
  Recalculate(all);
}

std::vector<TSheetCell> TCalcEngine::Dependents(const std::vector<TSheetCell> &cells) {
  Ensure();
  // The cells themselves are not their own dependents unless a cycle leads back to them.
  std::vector<TSheetCell> seeds;
  std::set<TSheetCell> seen(cells.begin(), cells.end());
  for (const TSheetCell &cell : cells)
    VisitDependents(cell, [&](int id) { seeds.push_back(FEntries[id].Cell); });
  std::vector<int> cyclic;
  std::vector<int> order = Order(seeds, &cyclic);
  // Formulas caught in a cycle follow the ordered ones, so the caller gets every affected cell.
  order.insert(order.end(), cyclic.begin(), cyclic.end());
  std::vector<TSheetCell> result;
  for (int id : order)
    result.push_back(FEntries[id].Cell);
  return result;
}

TValue TCalcEngine::CellValue(int sheet, TCellAddr addr) const {
  // A sheet index out of range reads as #REF!; a cell that is not stored reads as the empty
  // default value.
  if (sheet < 0 || sheet >= int(FBook.Sheets.size()))
    return TValue::MakeError("#REF!");
  const TCell *cell = FBook.Sheet(sheet).Find(addr);
  return cell ? cell->Value : TValue{};
}

void TCalcEngine::VisitArea(int sheet, const TAreaRef &area,
                            const std::function<void(const TValue &)> &visit) const {
  if (sheet < 0 || sheet >= int(FBook.Sheets.size()))
    return;
  const auto &cells = FBook.Sheet(sheet).Cells;
  const TCellAddr first = area.First.Addr, last = area.Last.Addr;
  // Only stored cells are visited. The jumps below walk the key order row by row: in B2:C3, a cell
  // at D2 jumps to B3, a cell at A3 jumps to B3, and any row past 3 stops the walk.
  auto it = cells.lower_bound(first.Key());
  while (it != cells.end()) {
    const TCellAddr addr = TCellAddr::FromKey(it->first);
    if (addr.Row > last.Row)
      break;
    if (addr.Col < first.Col) {
      it = cells.lower_bound(TCellAddr{addr.Row, first.Col}.Key());
    } else if (addr.Col > last.Col) {
      it = cells.lower_bound(TCellAddr{addr.Row + 1, first.Col}.Key());
    } else {
      visit(it->second.Value);
      ++it;
    }
  }
}

int TCalcEngine::SheetByName(const std::string &name) const {
  return FBook.SheetIndex(name);
}

bool TCalcEngine::NameRef(const std::string &name, int sheet, TAreaRef &ref, int &refSheet) const {
  const TDefinedName *found = nullptr;
  // Names match case-insensitively. A name local to this sheet replaces any match found earlier,
  // while a global one is taken only if nothing has been found yet, so the local name wins in
  // either listing order.
  for (const TDefinedName &defined : FBook.Names)
    if (SameText(defined.Name, name) && (defined.LocalSheet == sheet || (defined.LocalSheet == -1 && !found)))
      found = &defined;
  if (found == nullptr)
    return false;
  std::string_view text = found->Formula;
  if (!text.empty() && text[0] == '=')
    text.remove_prefix(1);
  // Only a name defined as a plain area reference resolves; any other definition returns false, so
  // no reads are recorded for it.
  const auto parsed = ParseAreaRef(text);
  if (!parsed)
    return false;
  ref = *parsed;
  // A reference without a sheet name means the formula's sheet; an unknown sheet name makes the
  // call fail.
  refSheet = parsed->Sheet.empty() ? sheet : SheetByName(parsed->Sheet);
  return refSheet >= 0;
}
