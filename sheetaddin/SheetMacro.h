#pragma once
// The spreadsheet side of a conversion run: it asks the add-in's Converter object for the user's
// options, then converts the numbers of a selection, cell by cell, in one of three ways: in place,
// on a copy of the sheet, or into new columns (or rows) beside the selection. Formulas that depend
// on converted cells and show a currency get the new symbol. One run is one batch of the workbook
// (one recalculation at its end) and one undo step.
#include "sheetaddin/SheetConverter.h"
#include "com/OleObject.h"
#include "sheet/UndoStack.h"
#include "sheet/Workbook.h"

#include <optional>
#include <string>
#include <vector>

enum class TRunMode { InPlace = 0, NewSheet = 1, InsertRowCol = 2 };

struct TRunOptions {
  TRunMode Mode = TRunMode::InPlace;
  bool ConvertDependencies = true; // in place: dependents on every sheet, else only in the selection
};

// Reload; the options dialog shown by converting nothing; nullopt when the user stops: the
// dialog cancelled, no target symbol, or a mode that names no conversion.
std::optional<TRunOptions> AskRunOptions(const TOleObject &converter);

struct TCellChange {
  TSheetCell Cell;
  TValue Before;      // for a new cell beside the selection: the value it converts
  TValue After;
  std::string Format; // the cell's format after the run
  bool Dependent = false;
};

// A selection: the rectangle from First to Last on one sheet.
struct TSelection {
  int Sheet = 0;
  TCellAddr First;
  TCellAddr Last;
  bool Contains(int sheet, TCellAddr addr) const;
};

struct TRunResult {
  std::vector<TCellChange> Changes; // in the order the cells were visited, dependents last
  std::vector<std::string> Warnings; // for the user: what a copy or an insertion could not carry
  int Sheet = -1;       // the sheet converted (the copy in a new sheet's run); -1 when stopped
  bool Stopped = false; // the question before inserting was answered No: nothing changed
};

// A text file holds one sheet: a new sheet's run is refused for a workbook saved as one.
class ESingleSheetFile : public Exception {
public:
  using Exception::Exception;
};

// The run:
//  - the cells are the numbers of the selection whose format may be converted and is no date or
//    time; a constant becomes its conversion, a formula keeps its formula (its value follows its
//    inputs); the format becomes the converter's for the old one;
//  - InPlace: on the selection itself;
//  - NewSheet: on a copy of the sheet placed after it and made active (ESingleSheetFile when
//    singleSheetFile); its dependents only those on the copy;
//  - InsertRowCol: after the converter's question, new columns right of the selection (rows below
//    it when it is wider than tall) take the converted values as constants with the new formats;
//    references across the workbook follow; no dependents. Nothing to convert: nothing inserted.
// `undo` (when given) gets the run as one step, also a run that fails part way.
TRunResult RunConversion(TWorkbook &book, const TSelection &selection, ISheetConverter &converter,
                         const TRunOptions &options, TUndoStack *undo = nullptr, bool singleSheetFile = false);

// The copy's name: the sheet's name, a blank and the target symbol as a converted format writes
// it, without the characters sheet names may not hold, at most 31 characters, and different
// from every sheet's name regardless of case (" (2)", " (3)"... when needed).
std::string CopySheetName(const TWorkbook &book, const std::string &sheetName, const std::string &symbol);

// A number as the engine reads it: '.' for the point, no grouping and never an exponent.
std::string PlainNumberText(double value);
// The engine's result read back: ',' grouping and its exponent form accepted; false for none.
bool ReadResultNumber(const std::string &text, double &value);
