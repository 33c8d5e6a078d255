#pragma once
// The workbook as the spreadsheet host holds it: sheets of cells, each cell a constant or a
// formula with its computed (or cached) value and a number format code; merged ranges, column
// widths, row heights, the active sheet and its selection; the defined names. A workbook read from
// a file also keeps what it does not model (the package behind it), so saving it writes back only
// what changed.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sheet/CellRef.h"

enum class TValueKind { Empty, Number, Text, Boolean, Error };

struct TValue {
  TValueKind Kind = TValueKind::Empty;
  double Number = 0; // a number, or 1/0 for a Boolean
  std::string Text;  // a text, or an error's code ("#DIV/0!")

  static TValue MakeNumber(double value) { return {TValueKind::Number, value, {}}; }
  static TValue MakeText(std::string text) { return {TValueKind::Text, 0, std::move(text)}; }
  static TValue MakeBoolean(bool value) { return {TValueKind::Boolean, value ? 1.0 : 0.0, {}}; }
  static TValue MakeError(std::string code) { return {TValueKind::Error, 0, std::move(code)}; }
  bool operator==(const TValue &) const = default;
};

enum class TCellKind { Empty, Number, Text, Boolean, Error, Formula };
const char *CellKindName(TCellKind kind); // "number", "text", "bool", "error", "formula"

struct TCell {
  TValue Value;        // the constant, or the formula's value
  std::string Formula; // without the leading "="; empty for a constant
  std::string FormatCode = "General";
  std::string RichText;       // a text's formatted runs as the file wrote them, kept as is
  std::string SourceText;     // the field as a text file wrote it
  int Style = -1;             // the file's cell format, -1 for none
  bool ValueChanged = false;  // value or formula differs from the file's
  bool FormatChanged = false; // format code differs from the file's

  TCellKind Kind() const;
  bool IsFormula() const { return !Formula.empty(); }
};

struct TDefinedName {
  std::string Name;
  std::string Formula; // what the name stands for, "Prices!$B$2:$B$4"
  int LocalSheet = -1; // the sheet the name belongs to, -1 for the whole workbook
};

// A name of a chart sheet (which the host does not model) keeps the chart sheet's tab as
// LocalSheet = ChartSheetName(tab), so that saving writes it back where it was.
constexpr int ChartSheetName(int tab) {
  return -2 - tab;
}

class TSheet {
public:
  explicit TSheet(std::string name) : Name(std::move(name)) {}

  std::string Name;
  std::map<std::uint64_t, TCell> Cells; // by TCellAddr::Key(), so in row-major order
  std::vector<TAreaRef> Merges;
  std::map<int, double> ColWidths;  // column -> width in characters
  std::map<int, double> RowHeights; // row -> height in points
  TCellAddr ActiveCell;
  TAreaRef Selection;
  int FilePart = -1; // the worksheet of the package this sheet stands on, -1 for a sheet made since

  const TCell *Find(TCellAddr addr) const;
  TCell *Find(TCellAddr addr);
  TCell &At(TCellAddr addr); // creates an empty cell when there is none
  bool Changed() const;      // some cell differs from the file's
};

class TCalcEngine;

// A change of a sheet's layout since the workbook was read: saving replays it on the file's parts.
struct TStructureOp {
  enum class TKind { InsertRows, InsertColumns, CopySheet };
  TKind Kind = TKind::InsertRows;
  int Sheet = 0; // the sheet changed, or the sheet copied
  int At = 0;    // the first new row or column, or the copy's index
  int Count = 0; // rows or columns inserted
};

struct TSheetCell {
  int Sheet = 0;
  TCellAddr Addr;
  auto operator<=>(const TSheetCell &) const = default;
};
class TXlsxPackage;

// Everything a change of a workbook's layout (a sheet copied, rows or columns inserted) touches,
// kept whole so that undoing such a change puts the workbook back exactly as it was.
struct TWorkbookState {
  std::vector<TSheet> Sheets;
  std::vector<TDefinedName> Names;
  int ActiveSheet = 0;
  bool FormulaCellsMoved = false;
  std::vector<TStructureOp> StructureOps;
  std::shared_ptr<TXlsxPackage> Package;
};

class TWorkbook {
public:
  TWorkbook();
  ~TWorkbook();
  TWorkbook(const TWorkbook &) = delete;
  TWorkbook &operator=(const TWorkbook &) = delete;

  std::vector<std::unique_ptr<TSheet>> Sheets;
  std::vector<TDefinedName> Names;
  int ActiveSheet = 0;
  bool Date1904 = false;
  // Some formula uses what the host cannot compute: its cached value stays, and a saved file asks
  // the spreadsheet to recalculate everything when it opens.
  bool NeedsFullRecalc = false;
  bool FormulaCellsMoved = false; // the file's calculation chain no longer holds
  bool CsvBom = false;            // a text file read with a byte order mark gets one back
  std::string CsvLineEnd = "\r\n";
  std::map<int, int> CsvRowFields; // row -> fields the text file had, trailing empty ones too
  std::vector<TStructureOp> StructureOps;
  std::shared_ptr<TXlsxPackage> Package; // the .xlsx file this workbook came from, if any

  TSheet &AddSheet(const std::string &name);
  int SheetIndex(std::string_view name) const; // case-insensitive, -1 when absent
  TSheet &Sheet(int index) { return *Sheets.at(index); }
  const TSheet &Sheet(int index) const { return *Sheets.at(index); }

  // Editing: each call recalculates the dependents at once, or at the end of a batch.
  void SetValue(int sheet, TCellAddr addr, TValue value);
  void SetFormula(int sheet, TCellAddr addr, std::string formula); // without "="
  void SetFormatCode(int sheet, TCellAddr addr, std::string code);
  void ClearCell(int sheet, TCellAddr addr);
  // Puts back a cell as it was (value, formula, format), as undoing an edit does.
  void RestoreCell(int sheet, TCellAddr addr, const TCell &cell);
  // What a user types: "=..." a formula, a number written with "." a number, TRUE/FALSE, else text.
  void SetInput(int sheet, TCellAddr addr, const std::string &text);

  TWorkbookState State() const;
  void Restore(const TWorkbookState &state); // the formulas' values come back with their cells

  void BeginBatch();
  void EndBatch(); // the outermost end recalculates everything changed in the batch
  void RecalculateAll();

  TCalcEngine &Calc() { return *FCalc; }

private:
  void Touched(int sheet, TCellAddr addr, bool formulaChanged);

  std::unique_ptr<TCalcEngine> FCalc;
  int FBatchDepth = 0;
  std::vector<TSheetCell> FPending; // cells changed in the running batch
};
