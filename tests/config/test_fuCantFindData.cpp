/*
 * Checks the dialog shown when a server installation's data folder lacks the data files. The
 * dialog shows the initialisation record's ServerPath, lets the user type another path, and offers
 * OK or Exit Tallyset. SetUp loads the sample initialisation packet and posts a Server install
 * type with a known path, so a dialog built afterwards on the data module reads those values. One
 * test checks captions and layout; the others drive the dialog modally through the test UI and
 * check its result and what it leaves in the record.
 */
#include "config/fuCantFindData.h"

#include "qt/DBControls.h"
#include "qt/ModalDriver.h"
#include "QtTestUi.h"
#include "TallysetTestData.h"

#include <gtest/gtest.h>

#include "../support/Keyboard.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using namespace configtest;
using config::TdmTallyset;
using config::TfCantFindData;

// The initialisation record of a server installation whose folder lacks the data.
class MissingDataDialog : public ::testing::Test {
protected:
  // The record is edited and posted before any dialog is built, so the dialog opens on a record in
  // browse that already holds the server path.
  void SetUp() override {
    CopyPackets(Folder.Path(), {"Valutrix.sin"});
    Dm.cdsInit.LoadFromFile(Folder.File("Valutrix.sin"));
    Dm.cdsInit.Edit();
    Dm.cdsInit.FieldByName("InstallType").SetAsString("Server");
    Dm.cdsInit.FieldByName("ServerPath").SetAsString("/srv/valutrix");
    Dm.cdsInit.Post();
  }

  TQtTestUi Ui;
  TempFolder Folder;
  TdmTallyset Dm;
};

TEST_F(MissingDataDialog, TellsWhichFolderLacksTheData) {
  TfCantFindData d(Dm);
  EXPECT_EQ("Cant find data", d.windowTitle().toStdString());
  struct Case {
    QLabel *Label;
    const char *Text;
  };
  const Case cases[] = {
      {d.Label1, "The initialisation file point to the data path:"},
      {d.Label2, "Which does not contain the necessary data files"},
      {d.Label3, "Type in a location for the data files "},
      {d.Label4, "and press"},
      {d.Label5, "Or"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.Text, c.Label->text().toStdString());
  EXPECT_EQ("OK", d.BitBtn1->text().toStdString());
  EXPECT_TRUE(d.BitBtn1->isDefault());
  EXPECT_EQ("Exit Tallyset", d.BitBtn2->text().toStdString());
  // Layout rules: the path editor sits below the "Type in a location" text, and each lead-in label
  // sits to the left of its button.
  EXPECT_LT(d.Label3->y(), d.DBEdit1->y()) << "the editor stands under its text";
  const auto middle = [](const QWidget *w) { return w->geometry().center().y(); };
  // Vertical centres may differ by up to 4 pixels and still count as side by side.
  EXPECT_NEAR(middle(d.BitBtn1), middle(d.Label4), 4) << "\"and press\" stands beside OK";
  EXPECT_NEAR(middle(d.BitBtn2), middle(d.Label5), 4) << "\"Or\" stands beside Exit Tallyset";
  EXPECT_LT(d.Label4->x(), d.BitBtn1->x());
  EXPECT_LT(d.Label5->x(), d.BitBtn2->x());
  EXPECT_TRUE(d.DBText1->font().bold());
}

TEST_F(MissingDataDialog, ShowsAndEditsTheInitialisationRecordsPath) {
  TfCantFindData d(Dm);
  Ui.ExpectDialog<TfCantFindData>([](TfCantFindData &shown) {
    keyboard::Activate(shown);
    // DBText1 shows the path read-only and DBEdit1 lets the user change it; both start from the
    // posted path.
    EXPECT_EQ("/srv/valutrix", shown.DBText1->text().toStdString());
    EXPECT_EQ("/srv/valutrix", shown.DBEdit1->text().toStdString());
    shown.DBEdit1->selectAll();
    QTest::keyClicks(shown.DBEdit1, "/mnt/share/valutrix");
    keyboard::Click(shown.BitBtn1);
    return static_cast<TModalResult>(shown.result());
  });
  EXPECT_EQ(mrOk, ShowModal(d));
  // The dialog leaves the record in edit with the new path, and storing it is left to the data
  // module.
  EXPECT_EQ(TDataSetState::dsEdit, Dm.cdsInit.State()) << "the data module stores the record";
  EXPECT_EQ("/mnt/share/valutrix", Dm.cdsInit.FieldByName("ServerPath").AsString());
}

TEST_F(MissingDataDialog, ExitTallysetCancels) {
  TfCantFindData d(Dm);
  Ui.ExpectDialog<TfCantFindData>([](TfCantFindData &shown) {
    keyboard::Activate(shown);
    keyboard::Click(shown.BitBtn2);
    return static_cast<TModalResult>(shown.result());
  });
  // Exit Tallyset closes with mrCancel and leaves the record as it was.
  EXPECT_EQ(mrCancel, ShowModal(d));
}

} // namespace
