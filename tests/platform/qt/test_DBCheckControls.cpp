/*
 * Exercises the data-aware check box and combo box, each bound through a TDataSource to a small
 * unit table. Each control shows the value of the current row, and shows blank for a null value or
 * a closed table. A user's change puts the table into edit and writes the field before OnClick or
 * OnChange runs. Typed combo text is written only when the record is posted, and a post the field
 * refuses keeps the table in edit with the text pending. A check box that is unbound, or bound to
 * a field that does not exist, does not stay ticked.
 */
#include "qt/DBCheckControls.h"
#include "QtTestUi.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

namespace {

// A unit table of three rows: a Boolean, a text and an integer field.
struct TUnits {
  TClientDataSet Table;
  // Source is declared after Table, so it is built after the table and destroyed before it.
  TDataSource Source{&Table};
  TUnits() {
    Table.FieldDefs().Add("Name", TFieldType::ftString, 20);
    Table.FieldDefs().Add("Text_Based", TFieldType::ftBoolean);
    Table.FieldDefs().Add("Font", TFieldType::ftString, 30);
    Table.FieldDefs().Add("Digits_No", TFieldType::ftInteger);
    Table.CreateDataSet();
    struct Row {
      const char *Name;
      bool TextBased;
      const char *Font;
    };
    // Pound is the only row that is not text based; Yen's font is empty, and every row gets 2
    // digits.
    for (const Row &row : {Row{"Euro", true, "Arial"}, Row{"Pound", false, "Symbol"}, Row{"Yen", true, ""}}) {
      Table.Append();
      Table.FieldByName("Name").SetAsString(row.Name);
      Table.FieldByName("Text_Based").SetAsBoolean(row.TextBased);
      Table.FieldByName("Font").SetAsString(row.Font);
      Table.FieldByName("Digits_No").SetAsInteger(2);
      Table.Post();
    }
    // Leaves the cursor on Euro, so each control starts there.
    Table.First();
  }
};

TEST(DBCheckBox, ShowsTheCurrentRowAndClicksWhenTheShownValueChanges) {
  TQtTestUi ui;
  TUnits units;
  TDBCheckBox dbcbTextBased(QStringLiteral("Text Based"), nullptr);
  std::vector<bool> clicks;
  // OnClick is set before binding, so the click the binding itself causes is recorded too.
  dbcbTextBased.OnClick = [&] { clicks.push_back(dbcbTextBased.isChecked()); };
  dbcbTextBased.SetDataSource(&units.Source, "Text_Based");
  EXPECT_TRUE(dbcbTextBased.isChecked());

  units.Table.Next(); // Pound: unchecked
  EXPECT_FALSE(dbcbTextBased.isChecked());
  units.Table.Next(); // Yen: checked
  EXPECT_TRUE(dbcbTextBased.isChecked());
  units.Table.First(); // Euro: checked as well, no click
  EXPECT_EQ((std::vector<bool>{true, false, true}), clicks)
      << "binding shows Euro, then each change of the shown value clicks once";

  units.Table.Edit();
  units.Table.FieldByName("Text_Based").Clear();
  EXPECT_FALSE(dbcbTextBased.isChecked()) << "a blank value shows unchecked";
  units.Table.Cancel();
  // Cancel restores the stored true value of Euro.
  EXPECT_TRUE(dbcbTextBased.isChecked());

  units.Table.Close();
  EXPECT_FALSE(dbcbTextBased.isChecked()) << "a closed table shows unchecked";
}

TEST(DBCheckBox, UserTickPutsTheTableInEditAndWritesTheField) {
  TQtTestUi ui;
  TUnits units;
  TDBCheckBox dbcbTextBased(QStringLiteral("Text Based"), nullptr);
  dbcbTextBased.SetDataSource(&units.Source, "Text_Based");
  // The widget is shown so that the mouse click can reach it.
  dbcbTextBased.show();
  int clicks = 0;
  bool fieldAtClick = true;
  dbcbTextBased.OnClick = [&] {
    ++clicks;
    fieldAtClick = units.Table.FieldByName("Text_Based").AsBoolean();
  };

  // An x of 8 aims at the box's indicator near its left edge, at half its height.
  QTest::mouseClick(&dbcbTextBased, Qt::LeftButton, {}, QPoint(8, dbcbTextBased.height() / 2));
  EXPECT_FALSE(dbcbTextBased.isChecked());
  // The click alone put the table into edit; nothing called Edit.
  EXPECT_EQ(TDataSetState::dsEdit, units.Table.State());
  EXPECT_EQ(1, clicks);
  EXPECT_FALSE(fieldAtClick) << "the field holds the new value when OnClick runs";
  units.Table.Post();
  EXPECT_FALSE(units.Table.FieldByName("Text_Based").AsBoolean());
  EXPECT_EQ("Euro", units.Table.FieldByName("Name").AsString());

  dbcbTextBased.click(); // back on, through the keyboard or a click alike
  EXPECT_TRUE(units.Table.FieldByName("Text_Based").AsBoolean());
  EXPECT_EQ(TDataSetState::dsEdit, units.Table.State());
}

TEST(DBCheckBox, TickWithNothingToWriteIntoDoesNotStay) {
  TQtTestUi ui;
  TUnits units;
  TDBCheckBox unbound;
  int clicks = 0;
  unbound.OnClick = [&] { ++clicks; };
  unbound.click();
  EXPECT_FALSE(unbound.isChecked());

  TDBCheckBox missing;
  missing.SetDataSource(&units.Source, "NoSuchField");
  missing.OnClick = [&] { ++clicks; };
  missing.click();
  EXPECT_FALSE(missing.isChecked());
  EXPECT_EQ(TDataSetState::dsBrowse, units.Table.State());
  // One counter serves both boxes, so zero shows that neither fired OnClick.
  EXPECT_EQ(0, clicks);
}

// The font box of the settings: three fonts offered over the units' Font field.
void BindFontBox(TDBComboBox &box, TUnits &units) {
  box.SetItems({"Arial", "Symbol", "Wingdings"});
  box.SetDataSource(&units.Source, "Font");
}

TEST(DBComboBox, ShowsTheFieldAndAFixedListShowsOnlyItsItems) {
  TQtTestUi ui;
  TUnits units;
  TDBComboBox luFont;
  BindFontBox(luFont, units);
  EXPECT_EQ("Arial", luFont.Text());
  // Arial is item 0 of the box.
  EXPECT_EQ(0, luFont.currentIndex());
  units.Table.Next();
  EXPECT_EQ("Symbol", luFont.Text());

  units.Table.Edit();
  units.Table.FieldByName("Font").SetAsString("Courier");
  EXPECT_EQ("Courier", luFont.Text()) << "an editable box shows any text";
  // Courier is not among the items, so no index is current.
  EXPECT_EQ(-1, luFont.currentIndex());
  luFont.SetStyle(TDBComboBox::csDropDownList);
  EXPECT_EQ("", luFont.Text()) << "a fixed list shows nothing for a text not among its items";
  units.Table.Cancel();
  EXPECT_EQ("Symbol", luFont.Text());
  // The style set while editing lasts past the Cancel.
  EXPECT_EQ(TDBComboBox::csDropDownList, luFont.Style());
}

TEST(DBComboBox, PickingWritesTheFieldAtOnce) {
  TQtTestUi ui;
  TUnits units;
  TDBComboBox luFont;
  BindFontBox(luFont, units);
  std::vector<std::string> changes;
  luFont.OnChange = [&] { changes.push_back(units.Table.FieldByName("Font").AsString()); };

  luFont.setCurrentIndex(2);
  // The activated signal is emitted by hand, as a user's pick would send it; with it the table
  // goes into edit and OnChange sees the new value.
  emit luFont.activated(2);
  EXPECT_EQ(TDataSetState::dsEdit, units.Table.State());
  EXPECT_EQ((std::vector<std::string>{"Wingdings"}), changes);
  units.Table.Post();
  EXPECT_EQ("Wingdings", units.Table.FieldByName("Font").AsString());
  units.Table.Next();
  EXPECT_EQ("Symbol", luFont.Text());
}

TEST(DBComboBox, TypedTextIsWrittenWhenTheRecordIsStored) {
  TQtTestUi ui;
  TUnits units;
  TDBComboBox DBComboBox2;
  DBComboBox2.SetItems({"0", "2", "3", "6"});
  DBComboBox2.SetDataSource(&units.Source, "Digits_No");
  // The integer 2 is shown as text.
  EXPECT_EQ("2", DBComboBox2.Text());
  int changes = 0;
  DBComboBox2.OnChange = [&] { ++changes; };

  DBComboBox2.lineEdit()->selectAll();
  // selectAll first makes the typed 4 replace the 2.
  QTest::keyClicks(DBComboBox2.lineEdit(), "4");
  EXPECT_EQ(TDataSetState::dsEdit, units.Table.State()) << "typing starts the edit";
  EXPECT_EQ("4", DBComboBox2.Text()) << "starting the edit keeps the typing";
  EXPECT_EQ(1, changes);
  EXPECT_EQ(4, DBComboBox2.count()) << "typed text never joins the items";
  units.Table.Post();
  // The text 4 became the integer 4 on posting.
  EXPECT_EQ(4, units.Table.FieldByName("Digits_No").AsInteger());
}

TEST(DBComboBox, TextTheFieldRefusesStopsTheStoreAndStaysPending) {
  TQtTestUi ui;
  TUnits units;
  TDBComboBox DBComboBox2;
  DBComboBox2.SetDataSource(&units.Source, "Digits_No");
  DBComboBox2.lineEdit()->selectAll();
  QTest::keyClicks(DBComboBox2.lineEdit(), "x");
  // x is not an integer, so Post throws, and the table stays in edit with x still shown.
  EXPECT_THROW(units.Table.Post(), Exception);
  EXPECT_EQ(TDataSetState::dsEdit, units.Table.State());
  EXPECT_EQ("x", DBComboBox2.Text());

  DBComboBox2.lineEdit()->selectAll();
  // Replacing the pending text lets the next Post succeed.
  QTest::keyClicks(DBComboBox2.lineEdit(), "6");
  units.Table.Post();
  EXPECT_EQ(6, units.Table.FieldByName("Digits_No").AsInteger());
}

} // namespace
