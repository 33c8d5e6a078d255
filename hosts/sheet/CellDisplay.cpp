/*
 * Turns a cell's value into what it shows. Numbers and text go through the cell's format code, and
 * numbers also use the workbook's date system. Booleans and errors show as fixed text, and an
 * empty cell shows nothing.
 */
#include "sheet/CellDisplay.h"

sheetformat::TShownValue ShownValue(const TCell &cell, bool date1904) {
  const TValue &v = cell.Value;
  switch (v.Kind) {
  case TValueKind::Number:
    return sheetformat::FormatNumber(cell.FormatCode, v.Number,
                                     date1904 ? sheetformat::TDateSystem::Date1904 : sheetformat::TDateSystem::Date1900);
  case TValueKind::Text: return sheetformat::FormatText(cell.FormatCode, v.Text);
  case TValueKind::Boolean: return {v.Number != 0 ? "TRUE" : "FALSE", {}, {}};
  case TValueKind::Error: return {v.Text, {}, {}};
  case TValueKind::Empty: break;
  }
  return {};
}

std::string ShownText(const TCell &cell, bool date1904) { return ShownValue(cell, date1904).Text; }
