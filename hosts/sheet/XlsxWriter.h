#pragma once
// Writes a workbook as a .xlsx package. A workbook read from a .xlsx file keeps its package: only
// the worksheets with changed cells are rewritten, and in them only the changed cells (their other
// attributes kept); cell formats are added for new number formats; every other part is copied as
// stored. A workbook from elsewhere gets a new package.
#include <string>

#include "sheet/Workbook.h"

std::string WriteXlsx(TWorkbook &book, const std::string &fileName);
