/*
 * Tests ResetClientDataSet, which closes a table, clears its current index and drops its index
 * definitions. A table sorted by a case-insensitive index is reset and then loaded with another
 * packet, showing that stored order returns and that the old index names can be added again;
 * resetting a fresh table throws nothing.
 */
#include "shared/zelCDS.h"

#include "dataset/ClientDataSet.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::filesystem::path Packets = std::filesystem::path(VALUTRIX_SHARED_TESTDATA_DIR) / "packets";

std::string FirstName(TClientDataSet &table) {
  table.First();
  return table.FieldByName("Name").AsString();
}

TEST(zelCDS, ResetLeavesAClosedTableInNaturalOrderWithoutIndexes) {
  TClientDataSet table;
  table.LoadFromFile((Packets / "Length.dat").string());
  table.AddIndex("Name", "Name;Text", ixCaseInsensitive);
  table.AddIndex("ByValue", "Value");
  table.SetIndexName("Name");
  // "Foot" first shows that the Name index is in force before the reset.
  ASSERT_EQ(FirstName(table), "Foot");

  ResetClientDataSet(table);
  EXPECT_FALSE(table.Active());
  EXPECT_EQ(table.IndexName(), "");
  EXPECT_EQ(table.IndexDefs().Count(), 0);

  // Another file loads into it, in its stored order, and the old index names are free again.
  table.LoadFromFile((Packets / "Currency.dat").string());
  EXPECT_EQ(FirstName(table), "Euro");
  EXPECT_NO_THROW(table.AddIndex("Name", "Name", ixCaseInsensitive));
}

TEST(zelCDS, ResetOfAClosedTableWithoutIndexesChangesNothing) {
  TClientDataSet table;
  EXPECT_NO_THROW(ResetClientDataSet(table));
  EXPECT_FALSE(table.Active());
}

} // namespace
