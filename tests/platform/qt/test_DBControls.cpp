#include "qt/DBControls.h"
#include "QtTestUi.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace {

// A unit table of three rows, in the order added.
struct TUnits {
  TClientDataSet Table;
  TDataSource Source{&Table};
  TUnits() {
    Table.FieldDefs().Add("Name", TFieldType::ftString, 20);
    Table.FieldDefs().Add("Text", TFieldType::ftString, 10);
    Table.CreateDataSet();
    for (auto [name, text] : {std::pair{"Euro", "EUR"}, {"Pound", "GBP"}, {"Yen", "JPY"}}) {
      Table.Append();
      Table.FieldByName("Name").SetAsString(name);
      Table.FieldByName("Text").SetAsString(text);
      Table.Post();
    }
    Table.First();
  }
};

TEST(DBControls, EditFollowsTheCurrentRowAndWritesTheUsersText) {
  TQtTestUi ui;
  TUnits units;
  TDBEdit dbeText;
  dbeText.SetDataSource(&units.Source, "Text");
  EXPECT_EQ("EUR", dbeText.text().toStdString());
  units.Table.Next();
  EXPECT_EQ("GBP", dbeText.text().toStdString());

  dbeText.selectAll();
  QTest::keyClicks(&dbeText, "UKP");
  EXPECT_EQ(TDataSetState::dsEdit, units.Table.State()) << "typing starts the edit";
  EXPECT_EQ("UKP", dbeText.text().toStdString()) << "starting the edit keeps the typing";
  units.Table.Post();
  EXPECT_EQ("UKP", units.Table.FieldByName("Text").AsString());
  units.Table.First();
  EXPECT_EQ("EUR", dbeText.text().toStdString());
}

TEST(DBControls, LookupListsTheRowsAndPickingMovesTheTable) {
  TQtTestUi ui;
  TUnits units;
  TDBLookupComboBox dbcFind;
  dbcFind.SetListSource(&units.Source, "Name", "Name");
  ASSERT_EQ(3, dbcFind.count());
  EXPECT_EQ("Pound", dbcFind.itemText(1).toStdString());
  EXPECT_EQ(1, units.Table.RecNo()) << "listing the rows leaves the table where it was";

  std::string clicked;
  dbcFind.OnClick = [&] { clicked = units.Table.FieldByName("Text").AsString(); };
  dbcFind.setCurrentIndex(2);
  emit dbcFind.activated(2);
  EXPECT_EQ("JPY", clicked);
  EXPECT_EQ(3, units.Table.RecNo());

  dbcFind.SetText("Euro");
  EXPECT_EQ("Euro", dbcFind.Text());
  dbcFind.SetText("Dollar");
  EXPECT_EQ("", dbcFind.Text()) << "a name not in the table shows nothing";

  units.Table.Append();
  units.Table.FieldByName("Name").SetAsString("Franc");
  units.Table.Post();
  EXPECT_EQ(4, dbcFind.count()) << "a new row is offered";
}

// "Update Data" closes the unit table and loads it again from its file; the lookup box keeps
// showing the unit the user chose while that unit is still in the table.
TEST(DBControls, LookupKeepsItsKeyWhenTheListIsReloaded) {
  TQtTestUi ui;
  TUnits units;
  TDBLookupComboBox dbcFind;
  dbcFind.SetListSource(&units.Source, "Name", "Name");
  dbcFind.SetText("Pound");
  const std::string withPound = units.Table.SaveToBytes("units.dat");
  units.Table.Locate("Name", TVarValue(std::string("Pound")));
  units.Table.Delete();
  const std::string withoutPound = units.Table.SaveToBytes("units.dat");

  struct Case {
    const char *Reload;
    const std::string *Bytes;
    std::string Shown;
    int Count;
  };
  // The deletion above already took Pound off the list; the key waits for it to come back.
  const Case cases[] = {{"with Pound", &withPound, "Pound", 3},
                        {"without Pound", &withoutPound, "", 2},
                        {"with Pound again", &withPound, "Pound", 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Reload);
    units.Table.Close();
    EXPECT_EQ(0, dbcFind.count());
    EXPECT_EQ("", dbcFind.Text()) << "a closed list shows nothing";
    units.Table.LoadFromBytes(*c.Bytes, "units.dat");
    EXPECT_EQ(c.Count, dbcFind.count());
    EXPECT_EQ(c.Shown, dbcFind.Text());
    EXPECT_EQ("Pound", dbcFind.KeyValue());
  }

  // A choice made while the list lacks the key replaces it.
  units.Table.Close();
  units.Table.LoadFromBytes(withoutPound, "units.dat");
  dbcFind.SetText("Yen");
  units.Table.Close();
  units.Table.LoadFromBytes(withPound, "units.dat");
  EXPECT_EQ("Yen", dbcFind.Text());
  dbcFind.SetText("Dollar");
  EXPECT_EQ("", dbcFind.KeyValue()) << "a name not in the list is no key";
  units.Table.Close();
  units.Table.LoadFromBytes(withPound, "units.dat");
  EXPECT_EQ("", dbcFind.Text());
}

TEST(DBControls, BoundLookupWritesTheChosenKey) {
  TQtTestUi ui;
  TUnits units;
  TClientDataSet settings;
  settings.FieldDefs().Add("Search_U", TFieldType::ftString, 20);
  settings.CreateDataSet();
  settings.Append();
  settings.FieldByName("Search_U").SetAsString("Pound");
  settings.Post();
  TDataSource dsSettings(&settings);

  TDBLookupComboBox box;
  box.SetListSource(&units.Source, "Name", "Name");
  box.SetDataSource(&dsSettings, "Search_U");
  EXPECT_EQ("Pound", box.Text());
  emit box.activated(2);
  EXPECT_EQ(TDataSetState::dsEdit, settings.State());
  EXPECT_EQ("Yen", settings.FieldByName("Search_U").AsString());
}

} // namespace

namespace {

// The rows are read where they stand: the table's cursor never moves and nothing bound to it
// hears of the listing.
TEST(DBControls, LookupFillsWithoutMovingTheTablesCursor) {
  TQtTestUi ui;
  TUnits units;
  units.Table.SetRecNo(2);
  int scrolls = 0, notices = 0;
  units.Table.AfterScroll = [&](TClientDataSet &) { ++scrolls; };
  TDataLink other;
  other.Bind(&units.Source);
  other.OnDataChange = [&](TDataSource &, TField *) { ++notices; };
  TDBLookupComboBox dbcFind;
  dbcFind.SetListSource(&units.Source, "Name", "Name");
  EXPECT_EQ(3, dbcFind.count());
  EXPECT_EQ(2, units.Table.RecNo());
  EXPECT_EQ(0, scrolls);
  EXPECT_EQ(0, notices);
}

// A row the list cannot read fails the filling, which leaves the table's controls running and
// the box ready to fill again once the row is put right.
TEST(DBControls, LookupThatFailsWhileFillingIsNotLeftStuck) {
  TQtTestUi ui;
  TClientDataSet table;
  table.FieldDefs().Add("When", TFieldType::ftDateTime);
  table.CreateDataSet();
  table.Append();
  table.FieldByName("When").SetAsPacketDateTime(1e300); // no date of any calendar
  table.Post();
  TDataSource source(&table);
  TDBLookupComboBox box;
  EXPECT_THROW(box.SetListSource(&source, "When", "When"), EConvertError);
  EXPECT_FALSE(table.ControlsDisabled());
  table.Edit();
  table.FieldByName("When").SetAsDateTime(36892); // 2001-01-01
  table.Post();
  ASSERT_EQ(1, box.count());
  EXPECT_EQ("2001-01-01", box.itemText(0).toStdString());
}

// Controls and sources go in whatever order their owners go.
TEST(DBControls, AControlOutlivesItsSourceAndItsDataset) {
  TQtTestUi ui;
  auto units = std::make_unique<TUnits>();
  TDBEdit dbeText;
  TDBLookupComboBox dbcFind;
  dbeText.SetDataSource(&units->Source, "Text");
  dbcFind.SetListSource(&units->Source, "Name", "Name");
  ASSERT_EQ("EUR", dbeText.text().toStdString());
  units.reset(); // the source goes first, then its dataset
  EXPECT_EQ("", dbeText.text().toStdString()) << "nothing left to show";
  EXPECT_EQ(0, dbcFind.count());
  EXPECT_EQ(nullptr, dbeText.Field());

  // The dataset goes first, its source stays: the controls see the source closed.
  auto table = std::make_unique<TClientDataSet>();
  table->FieldDefs().Add("Text", TFieldType::ftString, 10);
  table->CreateDataSet();
  table->Append();
  table->FieldByName("Text").SetAsString("CHF");
  table->Post();
  TDataSource source(table.get());
  TDBEdit inner;
  inner.SetDataSource(&source, "Text");
  EXPECT_EQ("CHF", inner.text().toStdString());
  table.reset();
  EXPECT_EQ(nullptr, source.DataSet());
  EXPECT_EQ("", inner.text().toStdString());
}

} // namespace
