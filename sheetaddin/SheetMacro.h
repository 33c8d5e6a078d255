#pragma once
// The spreadsheet side of a conversion run: it asks the add-in's Converter object (created by its
// programmatic identifier, called late-bound) for the user's options, then converts the numbers
// of a selection in place, cell by cell, and gives the dependent formulas that show a currency
// the new symbol. One run is one batch of the workbook: one recalculation at its end.
#include "com/OleObject.h"
#include "sheet/Workbook.h"

#include <optional>
#include <string>
#include <vector>

struct TRunOptions {
  int Mode = 0; // 0 in place, 1 on a copy of the sheet, 2 in new rows or columns
  bool ConvertDependencies = true;
};

// Reload; the options dialog shown by converting nothing; nullopt when the user stops: the
// dialog cancelled, no target symbol, or a mode that names no conversion.
std::optional<TRunOptions> AskRunOptions(const TOleObject &converter);

struct TCellChange {
  TSheetCell Cell;
  TValue Before;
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

// Mode 0: each number of the selection whose format may be converted and is no date or time is
// replaced by its conversion (a formula keeps its formula; its value follows its inputs), and
// its format rewritten. The formulas that depend on converted cells (on every sheet when
// allDependents, else only those in the selection) get the new symbol in their format when it
// shows one. Returns the cells changed, in the order they were visited.
std::vector<TCellChange> ConvertInPlace(TWorkbook &book, const TSelection &selection, const TOleObject &converter,
                                        bool allDependents);

// A number as the engine reads it: '.' for the point, no grouping and never an exponent.
std::string PlainNumberText(double value);
// The engine's result read back: ',' grouping and its exponent form accepted; false for none.
bool ReadResultNumber(const std::string &text, double &value);
