#pragma once
// Checks cells of a workbook by sheet and name: their formula, value and number format.
#include "sheet/CellRef.h"
#include "sheet/Workbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct ExpectedCell {
  const char *Sheet;
  const char *Cell;
  const char *Formula;
  double Value;
  const char *Format;
};

inline void ExpectCells(const TWorkbook &book, const std::vector<ExpectedCell> &cells) {
  for (const ExpectedCell &e : cells) {
    SCOPED_TRACE(std::string(e.Sheet) + "!" + e.Cell);
    const int sheet = book.SheetIndex(e.Sheet);
    ASSERT_GE(sheet, 0);
    const TCell *cell = book.Sheet(sheet).Find(*ParseCellName(e.Cell));
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(e.Formula, cell->Formula);
    EXPECT_NEAR(e.Value, cell->Value.Number, 1e-9);
    EXPECT_EQ(e.Format, cell->FormatCode);
  }
}
