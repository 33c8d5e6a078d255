#pragma once
// The text a cell shows in the window: its value through its number format.
#include <string>

#include "sheet/Workbook.h"

std::string ShownText(const TCell &cell, bool date1904);

// A number as the General format shows it in a default-width column: at most 11 characters,
// in exponent form when the plain form would not fit.
std::string GeneralNumberText(double value);
