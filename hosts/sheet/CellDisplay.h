#pragma once
// What a cell shows in the window: its value through its number format (with the colour and
// fill character of the section used); Booleans and errors as the spreadsheet writes them.
#include <string>

#include "sheet/Workbook.h"
#include "sheet/format/NumberFormatRender.h"

sheetformat::TShownValue ShownValue(const TCell &cell, bool date1904);
std::string ShownText(const TCell &cell, bool date1904);
