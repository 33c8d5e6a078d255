/*
 * Carries out a conversion run. RunConversion builds a TRun, which collects the selection's amount
 * cells, sends each value's plain text through the ISheetConverter, and writes the result and the
 * converter's format back. It then rewrites the formats of dependent formulas. The work sits
 * inside one workbook batch and one undo step, and Finish reads each change's final value and
 * format only after the batch has ended. AskRunOptions drives the automation object through its
 * options dialog.
 */
#include "sheetaddin/SheetMacro.h"

#include "sheetaddin/CurrencySymbols.h"
#include "sheet/CalcEngine.h"
#include "sheet/SheetStructure.h"
#include "sheet/format/NumberFormat.h"
#include "sysutils/Encoding.h"

#include <charconv>
#include <set>

namespace {

// The sheet-name limit, counted in the UTF-16 units that NameLength returns.
constexpr std::size_t MaxSheetName = 31;

TValue Value(const TWorkbook &book, TSheetCell cell) {
  // A cell that does not exist reads as an empty TValue.
  const TCell *c = book.Sheet(cell.Sheet).Find(cell.Addr);
  return c ? c->Value : TValue();
}

// A number cell the run converts: its format counts amounts, not ratios, dates or times.
bool IsAmountCell(const TCell &cell, ISheetConverter &converter) {
  if (cell.Value.Kind != TValueKind::Number)
    return false;
  // Dates and times are numbers too; their formats are rejected here before the converter is ever
  // asked.
  if (sheetformat::IsDateTimeFormat(cell.FormatCode))
    return false;
  return converter.IsValidConvertFormat(cell.FormatCode);
}

// The value's conversion; nullopt when the converter left the text as it was.
std::optional<double> ConvertedNumber(double value, ISheetConverter &converter) {
  // Zero converts to zero without calling the converter.
  if (value == 0)
    return 0.0;
  const std::string text = PlainNumberText(value);
  const std::string result = converter.ConvertIt(text);
  double number = 0;
  // A result equal to the input means the converter left it alone, and unreadable text counts the
  // same; e.g. "1000" sent and "1000" returned gives nullopt.
  if (result == text || !ReadResultNumber(result, number))
    return std::nullopt;
  return number;
}

// A sheet name as the spreadsheet counts its length: in UTF-16 units.
std::size_t NameLength(const std::u32string &name) {
  std::size_t length = 0;
  for (const char32_t c : name)
    length += c > 0xFFFF ? 2 : 1;
  return length;
}

// Cut to `length`, and again past blanks and an apostrophe, which may not end a name.
std::u32string CutName(std::u32string name, std::size_t length) {
  // Trailing apostrophes and blanks go even when the length already fits, e.g. "Prices '" becomes
  // "Prices".
  while (NameLength(name) > length || (!name.empty() && (name.back() == U'\'' || name.back() == U' ')))
    name.pop_back();
  return name;
}

// One run over a rectangle of one sheet (the selection, or the same cells on the copy).
struct TRun {
  TWorkbook &Book;
  TSelection Selection;
  ISheetConverter &Converter;
  TUndoStack *Undo;
  TRunResult Result;
  std::vector<TSheetCell> Converted;

  void Note(TSheetCell cell) {
    // Each cell is noted before it changes; without an undo stack nothing is recorded.
    if (Undo)
      Undo->Note(cell.Sheet, cell.Addr);
  }

  // The amount cells of the selection, row by row; addresses first, so that setting values and
  // formats does not disturb the walk over the cells.
  std::vector<TCellAddr> AmountCells() {
    std::vector<TCellAddr> cells;
    // Only the sheet's stored cells are walked, so empty cells of the selection are never visited.
    for (const auto &[key, cell] : Book.Sheet(Selection.Sheet).Cells) {
      const TCellAddr addr = TCellAddr::FromKey(key);
      if (Selection.Contains(Selection.Sheet, addr) && IsAmountCell(cell, Converter))
        cells.push_back(addr);
    }
    return cells;
  }

  void ConvertCell(TCellAddr addr) {
    const TSheetCell at{Selection.Sheet, addr};
    // A copy, so the old value and format are still at hand after SetValue and SetFormatCode.
    const TCell cell = *Book.Sheet(at.Sheet).Find(addr);
    // A formula keeps its formula and only its format changes; its value follows the converted
    // inputs when the batch recalculates.
    if (!cell.IsFormula()) {
      const std::optional<double> after = ConvertedNumber(cell.Value.Number, Converter);
      if (!after)
        return;
      Note(at);
      Book.SetValue(at.Sheet, addr, TValue::MakeNumber(*after));
    }
    // For a formula this is the only note; a constant is noted a second time here.
    Note(at);
    Book.SetFormatCode(at.Sheet, addr, Converter.GetExcelFormat(cell.FormatCode));
    Converted.push_back(at);
    // After and Format stay empty until Finish fills them after recalculation.
    Result.Changes.push_back({at, cell.Value, {}, {}, false});
  }

  // Formulas that reach converted cells, where `keep` allows, show the new symbol when they show
  // a currency; counts and ratios keep their formats.
  template <class Keep> void ConvertDependents(Keep keep) {
    // Converted cells are skipped even when they depend on other converted cells, so their format
    // is not rewritten twice.
    const std::set<TSheetCell> converted(Converted.begin(), Converted.end());
    for (const TSheetCell &cell : Book.Calc().Dependents(Converted)) {
      if (converted.count(cell) || !keep(cell))
        continue;
      const TCell *c = Book.Sheet(cell.Sheet).Find(cell.Addr);
      const TValue before = c ? c->Value : TValue();
      // Only a format with a currency sign is replaced; every other dependent is still recorded as
      // a change, flagged as a dependent.
      if (c && HasCurrencySign(c->FormatCode)) {
        Note(cell);
        Book.SetFormatCode(cell.Sheet, cell.Addr, Converter.GetExcelFormat(c->FormatCode));
      }
      Result.Changes.push_back({cell, before, {}, {}, true});
    }
  }

  void InPlace(bool allDependents) {
    for (const TCellAddr addr : AmountCells())
      ConvertCell(addr);
    // allDependents takes dependents from every sheet; otherwise only those inside the selection
    // count.
    ConvertDependents([&](TSheetCell cell) { return allDependents || Selection.Contains(cell.Sheet, cell.Addr); });
  }

  void OnCopy() {
    // The new sheet is noted as a layout change before the copy is made.
    if (Undo)
      Undo->NoteLayout();
    const std::string name =
        CopySheetName(Book, Book.Sheet(Selection.Sheet).Name, TargetSymbolText(Converter.CurrSymbol()));
    const int copy = CopySheet(Book, Selection.Sheet, name, Result.Warnings);
    Book.ActiveSheet = copy;
    // From here the run works on the copy: same rectangle, the copy's sheet index, and the copy is
    // the active sheet.
    Selection.Sheet = copy;
    for (const TCellAddr addr : AmountCells())
      ConvertCell(addr);
    // Only dependents on the copy change, so the original sheet keeps all its formats.
    ConvertDependents([copy](TSheetCell cell) { return cell.Sheet == copy; });
  }

  void BesideSelection() {
    struct TSource {
      TCellAddr Addr;
      TValue Value;
      std::string Format;
    };
    // Values and formats are taken before inserting, since the insertion can move cells and leave
    // these addresses stale.
    std::vector<TSource> sources;
    const TSheet &sheet = Book.Sheet(Selection.Sheet);
    for (const TCellAddr addr : AmountCells()) {
      const TCell &cell = *sheet.Find(addr);
      sources.push_back({addr, cell.Value, cell.FormatCode});
    }
    // Nothing to convert: no rows or columns are inserted and the undo step records nothing.
    if (sources.empty())
      return;
    const int rows = Selection.Last.Row - Selection.First.Row + 1;
    const int cols = Selection.Last.Col - Selection.First.Col + 1;
    // Wider than tall gets rows below, otherwise columns right; e.g. 2 rows by 5 columns inserts 2
    // rows, while 5 by 2 or a square 3 by 3 inserts columns.
    const bool below = cols > rows;
    if (Undo)
      Undo->NoteLayout();
    std::vector<std::string> warnings =
        below ? InsertRows(Book, Selection.Sheet, Selection.Last.Row + 1, rows)
              : InsertColumns(Book, Selection.Sheet, Selection.Last.Col + 1, cols);
    Result.Warnings.insert(Result.Warnings.end(), warnings.begin(), warnings.end());
    TSheet &target = Book.Sheet(Selection.Sheet);
    // Runs only when columns were inserted: each new column takes the width of the source column
    // `cols` to its left.
    for (int col = Selection.First.Col; !below && col <= Selection.Last.Col; ++col)
      if (const auto width = target.ColWidths.find(col); width != target.ColWidths.end())
        target.ColWidths[col + cols] = width->second; // the new values show as the old ones do
    for (const TSource &source : sources) {
      const std::optional<double> after = ConvertedNumber(source.Value.Number, Converter);
      // A value the converter leaves unchanged leaves its new cell empty and unrecorded.
      if (!after)
        continue;
      // The new cell keeps its source's offset within the block; e.g. with cols 3, B4 maps to E4.
      const TCellAddr addr = below ? TCellAddr{source.Addr.Row + rows, source.Addr.Col}
                                   : TCellAddr{source.Addr.Row, source.Addr.Col + cols};
      Book.SetValue(Selection.Sheet, addr, TValue::MakeNumber(*after));
      Book.SetFormatCode(Selection.Sheet, addr, Converter.GetExcelFormat(source.Format));
      Result.Changes.push_back({{Selection.Sheet, addr}, source.Value, {}, {}, false});
    }
  }

  void Run(TRunMode mode, bool allDependents) {
    switch (mode) {
    case TRunMode::InPlace: InPlace(allDependents); break;
    case TRunMode::NewSheet: OnCopy(); break;
    case TRunMode::InsertRowCol: BesideSelection(); break;
    }
    // Set after the mode has run, so a new sheet's run reports the copy rather than the source
    // sheet.
    Result.Sheet = Selection.Sheet;
  }

  void Finish() {
    for (TCellChange &change : Result.Changes) {
      // Called after EndBatch, so formula values are those after the batch's recalculation.
      change.After = Value(Book, change.Cell);
      change.Format = Book.Sheet(change.Cell.Sheet).At(change.Cell.Addr).FormatCode;
    }
  }
};

} // namespace

bool TSelection::Contains(int sheet, TCellAddr addr) const {
  // Both corners are inclusive, and a cell on another sheet is never contained.
  return sheet == Sheet && addr.Row >= First.Row && addr.Row <= Last.Row && addr.Col >= First.Col &&
         addr.Col <= Last.Col;
}

std::optional<TRunOptions> AskRunOptions(const TOleObject &converter) {
  // Reload first, so a single installation refreshes its data before the dialog opens.
  converter.Call("Reload");
  // With ShowOptions set, ConvertIt shows the dialog and the empty text converts nothing; the flag
  // is then cleared so the run's per-cell ConvertIt calls do not reopen the dialog.
  converter.Put("ShowOptions", true);
  converter.Call("ConvertIt", {""});
  converter.Put("ShowOptions", false);
  // Canceled is -1 after a cancelled dialog, which reads as true; an empty target symbol also
  // stops the run.
  if (converter.Get("Canceled").AsBool() || converter.Get("CurrSymbol").AsString().empty())
    return std::nullopt;
  const int mode = converter.Get("ConvertMode").AsInt();
  // A value outside 0 to 2 has no TRunMode, so the run stops.
  if (mode < 0 || mode > 2)
    return std::nullopt;
  return TRunOptions{static_cast<TRunMode>(mode), converter.Get("ConvertDependencies").AsBool()};
}

TRunResult RunConversion(TWorkbook &book, const TSelection &selection, ISheetConverter &converter,
                         const TRunOptions &options, TUndoStack *undo, bool singleSheetFile) {
  // Refused before anything in the workbook or undo stack changes.
  if (options.Mode == TRunMode::NewSheet && singleSheetFile)
    throw ESingleSheetFile("A comma-separated text file holds one sheet, so \"Create New Sheet\" cannot be used "
                           "for it. Save the workbook as an .xlsx workbook first.");
  TRun run{book, selection, converter, undo, {}, {}};
  // The question comes before the undo step and the batch, so a No leaves no undo step and Sheet
  // stays -1.
  if (options.Mode == TRunMode::InsertRowCol && !converter.InsetRowColDialog()) {
    run.Result.Stopped = true;
    return run.Result;
  }
  if (undo)
    undo->BeginStep();
  book.BeginBatch();
  try {
    run.Run(options.Mode, options.ConvertDependencies);
  } catch (...) {
    book.EndBatch();
    if (undo)
      undo->EndStep();
    throw;
  }
  book.EndBatch();
  if (undo)
    undo->EndStep();
  run.Finish();
  return run.Result;
}

std::string CopySheetName(const TWorkbook &book, const std::string &sheetName, const std::string &symbol) {
  std::u32string name;
  for (const char32_t c : Utf8ToU32(sheetName + " " + symbol))
    if (c >= 0x20 && std::u32string_view(U":\\/?*[]").find(c) == std::u32string_view::npos)
      name += c;
  // Nor may a name begin or end with an apostrophe, or be blank.
  while (!name.empty() && (name.front() == U'\'' || name.front() == U' '))
    name.erase(name.begin());
  while (!name.empty() && (name.back() == U'\'' || name.back() == U' '))
    name.pop_back();
  // A name cleaned down to nothing falls back to "Sheet".
  if (name.empty())
    name = U"Sheet";
  // Cut after cleaning, so the limit counts only the characters that remain.
  std::u32string candidate = CutName(name, MaxSheetName);
  // Each clash tries the next number, cutting the base to leave room for the suffix; e.g. a
  // 31-unit name with " (2)" keeps 27 units.
  for (int n = 2; book.SheetIndex(U32ToUtf8(candidate)) >= 0; ++n) {
    const std::u32string suffix = Utf8ToU32(" (" + std::to_string(n) + ")");
    candidate = CutName(name, MaxSheetName - suffix.size()) + suffix;
  }
  return U32ToUtf8(candidate);
}

std::string PlainNumberText(double value) {
  char buffer[400];
  // 400 bytes holds any fixed-form double, even a tiny one that needs over 320 characters; without
  // a precision, to_chars writes the shortest text that reads back to the same value, e.g. 1234.5
  // gives "1234.5".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

bool ReadResultNumber(const std::string &text, double &value) {
  std::string digits;
  for (const char c : text)
    if (c != ',')
      digits += c;
  const char *end = digits.data() + digits.size();
  const auto result = std::from_chars(digits.data(), end, value);
  // Empty text, trailing characters or a parse error give false; from_chars accepts no leading '+'
  // or blanks.
  return !digits.empty() && result.ec == std::errc() && result.ptr == end;
}
