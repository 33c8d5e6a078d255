/*
 * Tests reading and writing cell and area references. Column letters round-trip from 0 = A to
 * 16383 = XFD. Each form reads to a kind, a sheet and two corners, and is written back in a normal
 * spelling. Malformed text is refused, and absolute marks stay with the corner that has them.
 */
#include <gtest/gtest.h>

#include "sheet/CellRef.h"

namespace {

TEST(CellRef, ColumnNamesRoundTrip) {
  struct Case {
    int Col;
    const char *Name;
  };
  const Case cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
  for (const Case &c : cases) {
    EXPECT_EQ(ColumnName(c.Col), c.Name) << c.Col;
    const auto addr = ParseCellName(std::string(c.Name) + "1");
    ASSERT_TRUE(addr) << c.Name;
    EXPECT_EQ(addr->Col, c.Col) << c.Name;
  }
}

// Writing back upper-cases the columns, orders the corners so C3:A1 becomes A1:C3, and drops
// quotes a sheet name does not need, while a name that looks like a cell, 'A1', keeps them. Whole
// columns span every row, and whole rows span every column.
TEST(CellRef, ReadsEveryFormAndWritesItBack) {
  struct Case {
    const char *Text;
    TAreaKind Kind;
    const char *Sheet;
    int Row1, Col1, Row2, Col2;
    const char *Written; // nullptr: the same text
  };
  const Case cases[] = {
      {"B2", TAreaKind::Cell, "", 1, 1, 1, 1, nullptr},
      {"$B$2", TAreaKind::Cell, "", 1, 1, 1, 1, nullptr},
      {"b$2", TAreaKind::Cell, "", 1, 1, 1, 1, "B$2"},
      {"A1:C3", TAreaKind::Range, "", 0, 0, 2, 2, nullptr},
      {"C3:A1", TAreaKind::Range, "", 0, 0, 2, 2, "A1:C3"},
      {"$A:$C", TAreaKind::WholeCols, "", 0, 0, MaxRows - 1, 2, nullptr},
      {"2:5", TAreaKind::WholeRows, "", 1, 0, 4, MaxCols - 1, nullptr},
      {"Prices!$B$5", TAreaKind::Cell, "Prices", 4, 1, 4, 1, nullptr},
      {"'My Sheet'!B2", TAreaKind::Cell, "My Sheet", 1, 1, 1, 1, nullptr},
      {"'It''s'!A1:B2", TAreaKind::Range, "It's", 0, 0, 1, 1, nullptr},
      {"'Prices'!A1", TAreaKind::Cell, "Prices", 0, 0, 0, 0, "Prices!A1"},
      {"'A1'!A1", TAreaKind::Cell, "A1", 0, 0, 0, 0, nullptr},
      {"XFD1048576", TAreaKind::Cell, "", MaxRows - 1, MaxCols - 1, MaxRows - 1, MaxCols - 1, nullptr},
  };
  for (const Case &c : cases) {
    const auto ref = ParseAreaRef(c.Text);
    ASSERT_TRUE(ref) << c.Text;
    EXPECT_EQ(ref->Kind, c.Kind) << c.Text;
    EXPECT_EQ(ref->Sheet, c.Sheet) << c.Text;
    EXPECT_EQ(ref->First.Addr, (TCellAddr{c.Row1, c.Col1})) << c.Text;
    EXPECT_EQ(ref->Last.Addr, (TCellAddr{c.Row2, c.Col2})) << c.Text;
    EXPECT_EQ(AreaRefText(*ref), c.Written ? c.Written : c.Text) << c.Text;
  }
}

TEST(CellRef, RefusesWhatIsNoReference) {
  // Leading zeros, row 0, columns beyond XFD and rows beyond 1048576 are refused, as are a sheet
  // with no cell and a function call.
  const char *const cases[] = {"", "A", "1", "A0", "XFE1", "A1048577", "A01", "$", "A1:", "A1B", "Sheet!",
                               "'open!A1", "SUM(A1)", "A:1", "1:A", "A1:B", "!A1"};
  for (const char *text : cases)
    EXPECT_FALSE(ParseAreaRef(text)) << text;
}

TEST(CellRef, AbsoluteMarksAreKeptPerCorner) {
  const auto ref = ParseAreaRef("$A1:B$2");
  ASSERT_TRUE(ref);
  EXPECT_TRUE(ref->First.AbsCol);
  EXPECT_FALSE(ref->First.AbsRow);
  EXPECT_FALSE(ref->Last.AbsCol);
  EXPECT_TRUE(ref->Last.AbsRow);
  // Contains covers rows 0-1 and columns 0-1 whatever the dollar signs say, so (1,1) is inside and
  // (2,0) is not.
  EXPECT_TRUE(ref->Contains({1, 1}));
  EXPECT_FALSE(ref->Contains({2, 0}));
}

} // namespace
