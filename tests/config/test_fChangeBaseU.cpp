#include "config/fChangeBaseU.h"

#include "qt/DBControls.h"
#include "qt/ModalDriver.h"
#include "QtTestUi.h"
#include "TallysetTestData.h"

#include <gtest/gtest.h>

#include "../support/Keyboard.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>

namespace {

using namespace configtest;
using config::TdmTallyset;
using config::TfChangeBase;

// A mode open in the data module as the window has it: its units, and its settings with the base
// named by baseUnit, both in browse.
class ChangeBase : public ::testing::Test {
protected:
  void Open(const std::vector<TUnitRow> &units, const std::string &baseUnit) {
    WriteUnits(Folder.File("Test.dat"), units);
    Open(Folder.File("Test.dat"), baseUnit);
  }
  void Open(const std::string &unitFile, const std::string &baseUnit) {
    CopyPackets(Folder.Path(), {"Currency.cfg"});
    Dm.LoadUnits(unitFile);
    Dm.cdsSettings.LoadFromFile(Folder.File("Currency.cfg"));
    Dm.cdsSettings.Edit();
    Dm.cdsSettings.FieldByName("Base_U").SetAsString(baseUnit);
    Dm.cdsSettings.Post();
    Dialog = std::make_unique<TfChangeBase>(Dm);
  }

  std::string BaseU() { return Dm.cdsSettings.FieldByName("Base_U").AsString(); }
  std::string CurrentUnit() { return Dm.cdsData.FieldByName("Name").AsString(); }

  // The user picks name in the list of units.
  static void Pick(TfChangeBase &d, const std::string &name) {
    keyboard::Activate(d);
    keyboard::Choose(d.DBLookupComboBox1, QString::fromStdString(name));
  }
  static TModalResult Press(TfChangeBase &d, QPushButton *button) {
    keyboard::Activate(d);
    keyboard::Click(button);
    return static_cast<TModalResult>(d.result());
  }
  // The base-change dialog: the user picks name and presses "&Yes".
  void ExpectPickAndYes(const std::string &name) {
    Ui.ExpectDialog<TfChangeBase>([name](TfChangeBase &d) {
      Pick(d, name);
      return Press(d, d.BitBtn1);
    });
  }

  TQtTestUi Ui;
  TempFolder Folder;
  TdmTallyset Dm;
  std::unique_ptr<TfChangeBase> Dialog;
};

TEST_F(ChangeBase, AsksInTheModesOwnWords) {
  Open({{"Gram", 1.0}, {"Ounce", 0.035274}}, "Gram");
  TfChangeBase &d = *Dialog;
  d.SetUnitLabel("Unit");
  EXPECT_EQ("Set a new base currency", d.windowTitle().toStdString());
  EXPECT_EQ("You are about to change the Base Unit on which all the exchange rates are based.",
            d.Label1->text().toStdString());
  EXPECT_EQ("Arial", d.Label1->font().family().toStdString());
  EXPECT_EQ(16, d.Label1->font().pixelSize());
  EXPECT_EQ("New Base Unit", d.Label2->text().toStdString());
  EXPECT_EQ("This will re-calculate all the Conversion rates", d.Label3->text().toStdString());
  EXPECT_EQ("Confirm that you wish to proceed", d.Label4->text().toStdString());
  EXPECT_EQ("&Yes", d.BitBtn1->text().toStdString());
  EXPECT_EQ("&No", d.BitBtn2->text().toStdString());
  ASSERT_EQ(2, d.DBLookupComboBox1->count());
  EXPECT_EQ("Gram", d.DBLookupComboBox1->itemText(0).toStdString());
  EXPECT_EQ("Ounce", d.DBLookupComboBox1->itemText(1).toStdString());
  EXPECT_EQ("Gram", d.DBLookupComboBox1->Text()) << "the list shows the base in use";
}

TEST_F(ChangeBase, NewBaseDividesEveryValue) {
  Open({{"One", 1.0}, {"Two", 2.0}, {"Four", 4.0}}, "One");
  std::vector<bool> notices;
  Dm.OnSetSaved = [&](bool saved) { notices.push_back(saved); };
  ExpectPickAndYes("Four");
  EXPECT_EQ(mrOk, ShowModal(*Dialog));
  const std::vector<TUnitValue> expected = {{"Four", 1.0}, {"One", 0.25}, {"Two", 0.5}};
  EXPECT_EQ(expected, UnitValues(Dm.cdsData));
  EXPECT_EQ("Four", BaseU());
  EXPECT_EQ(TDataSetState::dsBrowse, Dm.cdsSettings.State());
  EXPECT_EQ(TDataSetState::dsBrowse, Dm.cdsData.State());
  ASSERT_FALSE(notices.empty());
  EXPECT_FALSE(notices.back()) << "the new values are unsaved";
}

// Any amount converts to the same result before and after, and the new base's value is exactly 1.
TEST_F(ChangeBase, ConversionsKeepTheirResults) {
  Open(SharedPacket("Currency.dat").string(), "Euro");
  std::map<std::string, double> before;
  for (const TUnitValue &unit : UnitValues(Dm.cdsData))
    before[unit.Name] = unit.Value;
  ExpectPickAndYes("Italian Lira");
  ASSERT_EQ(mrOk, ShowModal(*Dialog));
  std::map<std::string, double> after;
  for (const TUnitValue &unit : UnitValues(Dm.cdsData))
    after[unit.Name] = unit.Value;
  ASSERT_EQ(before.size(), after.size());
  EXPECT_EQ(1.0, after["Italian Lira"]);
  EXPECT_DOUBLE_EQ(1 / 1936.27, after["Euro"]);
  for (const auto &[from, fromBefore] : before)
    for (const auto &[to, toBefore] : before) {
      SCOPED_TRACE(from + " to " + to);
      const double was = 100 * toBefore / fromBefore;
      const double is = 100 * after[to] / after[from];
      EXPECT_NEAR(was, is, std::abs(was) * 1e-14);
    }
}

TEST_F(ChangeBase, CurrentUnitStaysCurrent) {
  Open(SharedPacket("Currency.dat").string(), "Euro");
  ASSERT_TRUE(Dm.cdsData.Locate("Name", TVarValue("Deutsche Mark")));
  Ui.ExpectDialog<TfChangeBase>([this](TfChangeBase &d) {
    Dm.cdsSettings.Edit(); // as picking in the list does, without moving through the units
    Dm.cdsSettings.FieldByName("Base_U").SetAsString("French Franc");
    return Press(d, d.BitBtn1);
  });
  ASSERT_EQ(mrOk, ShowModal(*Dialog));
  EXPECT_EQ("Deutsche Mark", CurrentUnit());
  EXPECT_EQ("Name", Dm.cdsData.IndexName()) << "the grid keeps its order";
  EXPECT_DOUBLE_EQ(1.95583 / 6.55957, Dm.cdsData.FieldByName("Value").AsFloat());
}

// Two units alike in name and symbol are each divided once, not once each time one moves.
TEST_F(ChangeBase, UnitsAlikeInNameAndSymbolAreDividedOnce) {
  Open({{"Base", 1.0}, {"Twin", 8.0, "t"}, {"Twin", 8.0, "t"}, {"Two", 2.0}}, "Base");
  ExpectPickAndYes("Two");
  ASSERT_EQ(mrOk, ShowModal(*Dialog));
  const std::vector<TUnitValue> expected = {{"Base", 0.5}, {"Twin", 4.0}, {"Twin", 4.0}, {"Two", 1.0}};
  EXPECT_EQ(expected, UnitValues(Dm.cdsData));
}

// A unit added and never completed is rewritten too: the checks are off during the rewrite and
// back afterwards; its empty value becomes 0.
TEST_F(ChangeBase, IncompleteUnitsAreRewrittenWithoutTheChecks) {
  Open({{"One", 1.0}, {"Blank", std::nullopt, ""}, {"Four", 4.0}}, "One");
  ExpectPickAndYes("Four");
  ASSERT_EQ(mrOk, ShowModal(*Dialog));
  const std::vector<TUnitValue> expected = {{"Blank", 0.0}, {"Four", 1.0}, {"One", 0.25}};
  EXPECT_EQ(expected, UnitValues(Dm.cdsData));
  ASSERT_TRUE(Dm.cdsData.Locate("Name", TVarValue("Blank")));
  EXPECT_FALSE(Dm.cdsData.FieldByName("Value").IsNull());
  Dm.cdsData.Edit();
  Ui.ExpectInformation("You have to enter a value other then 0 !");
  EXPECT_THROW(Dm.cdsData.Post(), EAbort);
}

// "&No", Escape and the close box all undo the pick and leave every value as it was.
TEST_F(ChangeBase, DecliningUndoesThePick) {
  Open({{"One", 1.0}, {"Two", 2.0}, {"Four", 4.0}}, "One");
  struct Case {
    const char *How;
    std::function<void(TfChangeBase &)> Decline;
  };
  const Case cases[] = {
      {"&No", [](TfChangeBase &d) { d.BitBtn2->click(); }},
      {"Escape", [](TfChangeBase &d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"close box", [](TfChangeBase &d) { d.close(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.How);
    Ui.ExpectDialog<TfChangeBase>([this, &c](TfChangeBase &d) {
      Pick(d, "Four");
      EXPECT_EQ(TDataSetState::dsEdit, Dm.cdsSettings.State()) << "picking edits the settings";
      c.Decline(d);
      return static_cast<TModalResult>(d.result());
    });
    EXPECT_EQ(mrCancel, ShowModal(*Dialog));
    EXPECT_EQ(TDataSetState::dsBrowse, Dm.cdsSettings.State());
    EXPECT_EQ("One", BaseU());
    const std::vector<TUnitValue> expected = {{"Four", 4.0}, {"One", 1.0}, {"Two", 2.0}};
    EXPECT_EQ(expected, UnitValues(Dm.cdsData));
  }
}

// A base without a usable value cannot divide the others: it is refused before anything changes,
// the pick is undone, and the dialog waits for another choice.
TEST_F(ChangeBase, BaseWithoutAValueIsRefused) {
  struct Case {
    const char *What;
    std::optional<double> Value;
  };
  const Case cases[] = {{"value 0", 0.0}, {"empty value", std::nullopt}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    Open({{"One", 1.0}, {"Two", 2.0}, {"Zero", c.Value}}, "One");
    ASSERT_TRUE(Dm.cdsData.Locate("Name", TVarValue("Two")));
    Ui.ExpectDialog<TfChangeBase>([this](TfChangeBase &d) {
      Pick(d, "Zero");
      Ui.ExpectInformation("The new base Zero has no conversion value; give it a value other than 0 first.");
      EXPECT_EQ(mrNone, Press(d, d.BitBtn1)) << "the dialog stays open";
      EXPECT_EQ(TDataSetState::dsBrowse, Dm.cdsSettings.State());
      EXPECT_EQ("One", BaseU());
      EXPECT_EQ("One", d.DBLookupComboBox1->Text());
      return Press(d, d.BitBtn2);
    });
    EXPECT_EQ(mrCancel, ShowModal(*Dialog));
    const std::vector<TUnitValue> expected = {{"One", 1.0}, {"Two", 2.0}, {"Zero", 0.0}};
    EXPECT_EQ(expected, UnitValues(Dm.cdsData));
    Dm.cdsData.Last();
    EXPECT_EQ(!c.Value, Dm.cdsData.FieldByName("Value").IsNull()) << "an empty value stays empty";
  }
}

// A failure half-way puts back the old values and the old base, and leaves the checks attached, the
// controls live and the grid in its order on the unit that was current.
TEST_F(ChangeBase, FailureRestoresChecksControlsAndOrder) {
  Open({{"One", 1.0}, {"Two", 2.0}, {"Four", 4.0}}, "One");
  ASSERT_TRUE(Dm.cdsData.Locate("Name", TVarValue("Two")));
  int posts = 0;
  Dm.cdsData.AfterPost = [&](TClientDataSet &units) {
    EXPECT_FALSE(units.BeforePost) << "the checks are detached while the values are rewritten";
    EXPECT_TRUE(units.ControlsDisabled());
    if (++posts == 2)
      throw Exception("Disk full");
  };
  Ui.ExpectDialog<TfChangeBase>([this](TfChangeBase &d) {
    Dm.cdsSettings.Edit();
    Dm.cdsSettings.FieldByName("Base_U").SetAsString("Four");
    Ui.ExpectError("Disk full");
    return Press(d, d.BitBtn1);
  });
  EXPECT_EQ(mrNone, ShowModal(*Dialog));
  Dm.cdsData.AfterPost = nullptr;
  EXPECT_EQ(2 + 3, posts) << "the second store failed; then all three values were put back";
  EXPECT_TRUE(Dm.cdsData.BeforePost);
  EXPECT_FALSE(Dm.cdsData.ControlsDisabled());
  EXPECT_EQ("Name", Dm.cdsData.IndexName());
  EXPECT_EQ("Two", CurrentUnit());
  const std::vector<TUnitValue> expected = {{"Four", 4.0}, {"One", 1.0}, {"Two", 2.0}};
  EXPECT_EQ(expected, UnitValues(Dm.cdsData));
  EXPECT_EQ("One", BaseU());
  EXPECT_EQ(TDataSetState::dsBrowse, Dm.cdsSettings.State());
}

} // namespace
