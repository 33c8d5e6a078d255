#include "SheetMacro.h"

#include "CurrencySymbols.h"
#include "sheet/CalcEngine.h"
#include "sheet/format/NumberFormat.h"

#include <charconv>
#include <set>

namespace {

TValue Value(const TWorkbook &book, TSheetCell cell) {
  const TCell *c = book.Sheet(cell.Sheet).Find(cell.Addr);
  return c ? c->Value : TValue();
}

// A number cell the run converts: its format counts amounts, not ratios, dates or times.
bool IsAmountCell(const TCell &cell, const TOleObject &converter) {
  if (cell.Value.Kind != TValueKind::Number)
    return false;
  if (sheetformat::IsDateTimeFormat(cell.FormatCode))
    return false;
  return converter.Call("IsValidConvertFormat", {cell.FormatCode}).AsBool();
}

// The constant's converted value; nullopt when the converter left the text as it was.
std::optional<double> ConvertedNumber(double value, const TOleObject &converter) {
  if (value == 0)
    return 0.0;
  const std::string text = PlainNumberText(value);
  const std::string result = converter.Call("ConvertIt", {text}).AsString();
  double number = 0;
  if (result == text || !ReadResultNumber(result, number))
    return std::nullopt;
  return number;
}

struct TRun {
  TWorkbook &Book;
  const TSelection &Selection;
  const TOleObject &Converter;
  std::vector<TCellChange> Changes;
  std::vector<TSheetCell> Converted;

  void ConvertCell(TCellAddr addr, const TCell &cell) {
    const TSheetCell at{Selection.Sheet, addr};
    const TValue before = cell.Value;
    const std::string format = cell.FormatCode;
    if (!cell.IsFormula()) {
      const std::optional<double> after = ConvertedNumber(before.Number, Converter);
      if (!after)
        return;
      Book.SetValue(at.Sheet, addr, TValue::MakeNumber(*after));
    }
    Book.SetFormatCode(at.Sheet, addr, Converter.Call("GetExcelFormat", {format}).AsString());
    Converted.push_back(at);
    Changes.push_back({at, before, {}, {}, false});
  }

  void ConvertSelection() {
    // Addresses first: setting values and formats must not disturb the walk over the cells.
    std::vector<TCellAddr> cells;
    for (const auto &[key, cell] : Book.Sheet(Selection.Sheet).Cells) {
      const TCellAddr addr = TCellAddr::FromKey(key);
      if (Selection.Contains(Selection.Sheet, addr) && IsAmountCell(cell, Converter))
        cells.push_back(addr);
    }
    for (const TCellAddr addr : cells)
      ConvertCell(addr, *Book.Sheet(Selection.Sheet).Find(addr));
  }

  void MarkDependents(bool allDependents) {
    const std::set<TSheetCell> converted(Converted.begin(), Converted.end());
    for (const TSheetCell &cell : Book.Calc().Dependents(Converted)) {
      if (converted.count(cell) || (!allDependents && !Selection.Contains(cell.Sheet, cell.Addr)))
        continue;
      const TCell *c = Book.Sheet(cell.Sheet).Find(cell.Addr);
      const TValue before = c ? c->Value : TValue();
      if (c && HasCurrencySign(c->FormatCode))
        Book.SetFormatCode(cell.Sheet, cell.Addr, Converter.Call("GetExcelFormat", {c->FormatCode}).AsString());
      Changes.push_back({cell, before, {}, {}, true});
    }
  }

  void Finish() {
    for (TCellChange &change : Changes) {
      change.After = Value(Book, change.Cell);
      change.Format = Book.Sheet(change.Cell.Sheet).At(change.Cell.Addr).FormatCode;
    }
  }
};

} // namespace

bool TSelection::Contains(int sheet, TCellAddr addr) const {
  return sheet == Sheet && addr.Row >= First.Row && addr.Row <= Last.Row && addr.Col >= First.Col &&
         addr.Col <= Last.Col;
}

std::optional<TRunOptions> AskRunOptions(const TOleObject &converter) {
  converter.Call("Reload");
  converter.Put("ShowOptions", true);
  converter.Call("ConvertIt", {""});
  converter.Put("ShowOptions", false);
  if (converter.Get("Canceled").AsBool() || converter.Get("CurrSymbol").AsString().empty())
    return std::nullopt;
  const int mode = converter.Get("ConvertMode").AsInt();
  if (mode < 0 || mode > 2)
    return std::nullopt;
  return TRunOptions{mode, converter.Get("ConvertDependencies").AsBool()};
}

std::vector<TCellChange> ConvertInPlace(TWorkbook &book, const TSelection &selection, const TOleObject &converter,
                                        bool allDependents) {
  TRun run{book, selection, converter, {}, {}};
  book.BeginBatch();
  try {
    run.ConvertSelection();
    run.MarkDependents(allDependents);
  } catch (...) {
    book.EndBatch();
    throw;
  }
  book.EndBatch();
  run.Finish();
  return run.Changes;
}

std::string PlainNumberText(double value) {
  char buffer[400];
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
  return !digits.empty() && result.ec == std::errc() && result.ptr == end;
}
