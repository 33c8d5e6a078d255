/*
 * Checks the advanced-options dialog, which edits the mode's Unit, U_Name and U_Symbol settings
 * through three bound editors and has a single OK button. Each test loads the sample Currency
 * settings into a data module and builds the dialog on it. It then either reads the captions and
 * bound values, or drives the dialog modally through the test UI, typing into the editors and
 * closing it one of three ways. After any close the settings record is still in edit, and the test
 * posts it as the window would before reading the stored words back.
 */
#include "config/fuAdvanced.h"

#include "qt/DBControls.h"
#include "qt/ModalDriver.h"
#include "QtTestUi.h"
#include "TallysetTestData.h"

#include <gtest/gtest.h>

#include "../support/Keyboard.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using namespace configtest;
using config::TdmTallyset;
using config::TfAdvanced;

// The settings of the sample Currency mode: Unit "Currency", U_Name "Name", U_Symbol "Symbol".
class AdvancedOptions : public ::testing::Test {
protected:
  // The packet is copied into the temporary folder and loaded from there, so each test works on
  // its own copy of the settings.
  void SetUp() override {
    CopyPackets(Folder.Path(), {"Currency.cfg"});
    Dm.cdsSettings.LoadFromFile(Folder.File("Currency.cfg"));
  }
  std::string Setting(const char *field) { return Dm.cdsSettings.FieldByName(field).AsString(); }

  TQtTestUi Ui;
  TempFolder Folder;
  TdmTallyset Dm;
};

TEST_F(AdvancedOptions, ShowsTheModesThreeWords) {
  TfAdvanced d(Dm);
  EXPECT_EQ("Advanced Options", d.windowTitle().toStdString());
  EXPECT_EQ("Unit :", d.Label1->text().toStdString());
  EXPECT_EQ("Name :", d.Label2->text().toStdString());
  EXPECT_EQ("Symbol :", d.Label3->text().toStdString());
  EXPECT_EQ("Currency", d.DBEdit1->text().toStdString());
  EXPECT_EQ("Name", d.DBEdit2->text().toStdString());
  EXPECT_EQ("Symbol", d.DBEdit3->text().toStdString());
  EXPECT_EQ("OK", d.BitBtn1->text().toStdString());
  // A count of 1 proves that OK is the only push button on the dialog.
  EXPECT_EQ(1, d.findChildren<QPushButton *>().size()) << "there is no cancel button";
}

// There is no cancel: however the dialog closes, what was typed is in the record the window stores.
TEST_F(AdvancedOptions, EveryWayOfClosingKeepsTheEdits) {
  struct Case {
    const char *How;
    std::function<void(TfAdvanced &)> Close;
  };
  const Case cases[] = {
      {"OK", [](TfAdvanced &d) { keyboard::Click(d.BitBtn1); }},
      {"Escape", [](TfAdvanced &) { keyboard::Press(Qt::Key_Escape); }},
      {"close box", [](TfAdvanced &d) { d.close(); }},
  };
  // Each case builds a fresh dialog on the same data module; the previous case posted the record,
  // so each one starts from browse.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.How);
    TfAdvanced d(Dm);
    // The Unit text differs per case so that truncation shows. "Metal OK" and "Metal Escape" fit,
    // while "Metal close box" has 15 characters and must be stored as "Metal close bo".
    const std::string unit = std::string("Metal ") + c.How;
    Ui.ExpectDialog<TfAdvanced>([&](TfAdvanced &shown) {
      keyboard::Activate(shown);
      EXPECT_EQ(shown.DBEdit1, shown.focusWidget()) << "the Unit editor has the focus first";
      const std::pair<TDBEdit *, std::string> typing[] = {
          {shown.DBEdit1, unit}, {shown.DBEdit2, "Metal"}, {shown.DBEdit3, "Sign"}};
      for (const auto &[edit, text] : typing) {
        // Selecting all first makes the typing replace the loaded word instead of appending to it.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(text));
      }
      c.Close(shown);
      EXPECT_FALSE(shown.isVisible());
      return static_cast<TModalResult>(shown.result());
    });
    // The result is not checked, because every way of closing must keep the edits.
    ShowModal(d);
    // The window stores the record after the dialog.
    ASSERT_EQ(TDataSetState::dsEdit, Dm.cdsSettings.State());
    Dm.cdsSettings.Post();
    EXPECT_EQ(unit.substr(0, 14), Setting("Unit")) << "Unit holds 14 characters";
    EXPECT_EQ("Metal", Setting("U_Name"));
    EXPECT_EQ("Sign", Setting("U_Symbol"));
  }
}

} // namespace
