#include "config/fuNewCurrency.h"

#include "qt/ModalDriver.h"
#include "QtTestUi.h"

#include <gtest/gtest.h>

#include "../support/Keyboard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using config::TfNewCurrency;

TModalResult Press(TfNewCurrency &d, QPushButton *button) {
  button->click();
  return static_cast<TModalResult>(d.result());
}

TEST(NewCurrencyDialog, AsksForAName) {
  TQtTestUi ui;
  TfNewCurrency d;
  EXPECT_EQ("Name", d.Label1->text().toStdString());
  EXPECT_EQ("OK", d.BitBtn1->text().toStdString());
  EXPECT_TRUE(d.BitBtn1->isDefault());
  EXPECT_EQ("Cancel", d.BitBtn2->text().toStdString());
  EXPECT_LT(d.Label1->y(), d.edtCurrName->y());
}

// The window sets the caption and label before each showing; every showing starts empty with the
// focus in the edit box, whatever was typed the time before.
TEST(NewCurrencyDialog, EveryShowingStartsEmpty) {
  TQtTestUi ui;
  TfNewCurrency d;
  d.setWindowTitle("New Metal");
  d.Label1->setText("Metal name");
  for (const char *typed : {"Gold", "Silver"}) {
    SCOPED_TRACE(typed);
    ui.ExpectDialog<TfNewCurrency>([typed](TfNewCurrency &shown) {
      keyboard::Activate(shown);
      EXPECT_EQ("New Metal", shown.windowTitle().toStdString());
      EXPECT_EQ("Metal name", shown.Label1->text().toStdString());
      EXPECT_EQ("", shown.edtCurrName->text().toStdString());
      EXPECT_EQ(shown.edtCurrName, shown.focusWidget());
      QTest::keyClicks(shown.edtCurrName, typed);
      return Press(shown, shown.BitBtn1);
    });
    EXPECT_EQ(mrOk, ShowModal(d));
    EXPECT_EQ(typed, d.edtCurrName->text().toStdString());
  }
}

// Only a completely empty name keeps the dialog open; blanks are refused later by the unit-record
// checks, and Cancel always closes.
TEST(NewCurrencyDialog, RefusesOnlyAnEmptyName) {
  struct Case {
    const char *Typed;
    bool PressOk;
    bool Refused;
    TModalResult Result;
  };
  const Case cases[] = {
      {"", true, true, mrNone},
      {"   ", true, false, mrOk},
      {"Gold", true, false, mrOk},
      {"", false, false, mrCancel},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string("'") + c.Typed + "' " + (c.PressOk ? "OK" : "Cancel"));
    TQtTestUi ui;
    TfNewCurrency d;
    ui.ExpectDialog<TfNewCurrency>([&](TfNewCurrency &shown) {
      keyboard::Activate(shown);
      QTest::keyClicks(shown.edtCurrName, c.Typed);
      if (c.Refused)
        ui.ExpectMessage({"You have to give the new currency a name!", TMsgDlgType::mtInformation, mbOK, 0},
                         mrOk);
      const TModalResult result = Press(shown, c.PressOk ? shown.BitBtn1 : shown.BitBtn2);
      EXPECT_EQ(c.Result, result);
      EXPECT_EQ(c.Refused, shown.isVisible());
      if (!c.Refused)
        return result;
      QTest::keyClicks(shown.edtCurrName, "Gold"); // the user gives a name after all
      return Press(shown, shown.BitBtn1);
    });
    EXPECT_EQ(c.PressOk ? mrOk : mrCancel, ShowModal(d));
    ui.Verify();
    EXPECT_EQ(c.Refused ? 1u : 0u, ui.MessagesShown.size());
  }
}

} // namespace
