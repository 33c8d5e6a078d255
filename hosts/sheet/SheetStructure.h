#pragma once
// Inserting rows or columns and copying a sheet, as the spreadsheet does them: every reference the
// host understands follows the cells it pointed at (formulas on every sheet, defined names, merged
// ranges, column widths, row heights, the selection; in the file also conditional formats, data
// validations, hyperlinks, the dimension and the autofilter). What the host does not model
// (tables, pivot tables, charts) is kept as it is, and the user is told its references may be stale.
#include <optional>
#include <string>
#include <vector>

#include "sheet/Workbook.h"

// Each returns the warnings for the user (empty when there are none); Exception when the
// insertion would push cells off the sheet.
std::vector<std::string> InsertRows(TWorkbook &book, int sheet, int at, int count);
std::vector<std::string> InsertColumns(TWorkbook &book, int sheet, int at, int count);
// The copy goes right after the sheet; its index. Sheet-scoped names are copied with it.
int CopySheet(TWorkbook &book, int sheet, const std::string &name, std::vector<std::string> &warnings);

// Where a reference written on `ownSheet` points after `op`; nullopt when its cells left the grid.
std::optional<TAreaRef> ShiftArea(const TWorkbook &book, const TStructureOp &op, int ownSheet, const TAreaRef &ref);
// A formula's text after `op` (#REF! where a reference left the grid).
std::string ShiftFormula(const TWorkbook &book, const TStructureOp &op, int ownSheet, const std::string &formula);
