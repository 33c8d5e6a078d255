#pragma once
// Reads a .xlsx workbook: the workbook part (sheets, defined names, the date system, the active
// sheet), shared strings (rich text kept), styles (each cell's number format code) and every
// worksheet (cells, formulas including shared ones, merged ranges, column widths, row heights and
// the selection). What it does not model stays in the package for saving.
#include <memory>
#include <string>

#include "sheet/Workbook.h"
#include "sheet/XlsxPackage.h"

// EWorkbookError naming the file and part for anything it cannot read.
std::unique_ptr<TWorkbook> ReadXlsx(const std::string &fileName, std::string bytes);

// Finds the workbook part and the sheets' parts of a package (kept on the package for saving).
void FindXlsxLayout(TXlsxPackage &package);

// The worksheet at a tab of the package, or (a chart sheet's tab) the next worksheet, or the last.
int WorksheetAtTab(const TXlsxPackage &package, int tab);
