#pragma once
// Writes the changed cells of a sheet into its worksheet part: each changed cell's value, formula
// and cell format, in place, keeping the cell's other attributes and every other element of the
// part. A shared formula whose first cell changed is written out in full in the cells that shared it.
#include "sheet/Workbook.h"
#include "sheet/XlsxStyles.h"
#include "sheet/XmlPart.h"

extern const char *const NewWorksheetXml;

// `all`: write every cell of the sheet (a sheet new to the package).
void WriteSheetCells(TXmlPart &part, TSheet &sheet, TXlsxStyles &styles, bool all);

// A number as a cell value: the shortest text that reads back to the same double.
std::string CellNumberText(double value);
