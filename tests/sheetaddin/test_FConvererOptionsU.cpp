// The options dialog as a user meets it: the mode's units and decimals shown, units picked and
// flipped, the decimals box typed into, the dependents box unticked and the question answered,
// OK by Enter and by Esc, Cancel, F1 and Help.
#include "sheetaddin/FConvererOptionsU.h"

#include "sheetaddin/AddinQuestions.h"
#include "qt/DBControls.h"
#include "QtTestUi.h"
#include "shared/dmuNumisel.h"
#include "shared/frmCatSelectU.h"
#include "shared/fuAboutUS.h"
#include "shared/zelEuroConvert.h"

#include "../support/FormFit.h"
#include "../support/Keyboard.h"
#include "../support/ModeSelectorAnswer.h"
#include "AddinFixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using keyboard::Click;
using keyboard::Press;
using keyboard::Type;

struct OptionsTest : ::testing::Test {
  TQtTestUi Ui;
  AddinDataFolder Folder;
  TdmEuro Data;
  tZelEuroConvert Engine;
  TDMConfigRec Settings;
  bool ShowOptions = true;
  std::uint8_t ConvertMode = 0;
  bool ConvertDependencies = true;
  std::uint8_t SymbolMode = 1;

  OptionsTest() {
    Data.OnSettings = [this](TDMConfigRec &rec) { Settings = rec; };
    Data.LoadData();
  }

  bool Show() {
    return ShowConverterOptions(Settings, ShowOptions, ConvertMode, ConvertDependencies, SymbolMode, Engine, Data);
  }

  // The answer: the user's actions on the dialog shown, then its result.
  template <class F> void Expect(F actions) {
    Ui.ExpectDialog<TFConvererOptions>([actions](TFConvererOptions &d) {
      keyboard::Activate(d);
      actions(d);
      return static_cast<TModalResult>(d.result());
    });
  }
};

TEST_F(OptionsTest, FormAsDesigned) {
  Expect([](TFConvererOptions &d) {
    EXPECT_EQ("Valutrix XL", d.windowTitle().toStdString());
    EXPECT_EQ(QSize(383, 150), d.size());
    EXPECT_EQ(2000, d.HelpContext);
    EXPECT_FALSE(d.cbxShowOptions->isVisible());
    EXPECT_EQ("Irish Pound", d.dbcFind->Text());
    EXPECT_EQ("Euro", d.dbcbAppend->Text());
    EXPECT_EQ("IR\xC2\xA3", d.lblFindCurr->text().toStdString());
    EXPECT_EQ("2", d.cbbDecimals->currentText().toStdString());
    EXPECT_EQ("Currency", d.lblMode->text().toStdString());
    EXPECT_EQ(3, d.cbxConvertMode->count());
    EXPECT_EQ("Insert A New Row/Column", d.cbxConvertMode->itemText(2).toStdString());
    EXPECT_TRUE(d.cbConvertDependencies->isChecked());
    Click(d.BitBtn2);
  });
  EXPECT_FALSE(Show());
  // The units and decimals are in the engine as soon as the dialog shows them.
  EXPECT_EQ("IR\xC2\xA3", Engine.FromSymbol());
  EXPECT_EQ("\xE2\x82\xAC", Engine.ToSymbol());
  EXPECT_EQ(2, Engine.Decimals());
  Ui.Verify();
}

TEST_F(OptionsTest, OkReturnsTheChoicesAndCancelKeepsThem) {
  struct Case {
    const char *Title;
    Qt::Key CloseKey; // Enter presses OK; Esc presses OK too; none: Cancel clicked
    bool Ok;
  };
  const Case cases[] = {{"Enter", Qt::Key_Return, true}, {"Esc", Qt::Key_Escape, true}, {"Cancel", Qt::Key_unknown, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Title);
    ConvertMode = 0;
    SymbolMode = 1;
    Expect([&](TFConvererOptions &d) {
      keyboard::Choose(d.cbxConvertMode, "Create New Sheet");
      Click(d.cbxInsertCurr);
      keyboard::Choose(d.dbcbAppend, "French Franc");
      if (c.CloseKey == Qt::Key_unknown)
        Click(d.BitBtn2);
      else
        Press(c.CloseKey);
    });
    EXPECT_EQ(c.Ok, Show());
    EXPECT_EQ(c.Ok ? 1 : 0, ConvertMode);
    EXPECT_EQ(c.Ok ? 2 : 1, SymbolMode);
    EXPECT_EQ(c.Ok ? "French Franc" : "Euro", Settings.ReplaceUnit);
    EXPECT_EQ("FF", Engine.ToSymbol()); // in the engine either way
    Settings.ReplaceUnit = "Euro";
  }
  Ui.Verify();
}

// As the user first sees it, with the mode's units filled in: no caption cut off with the fonts in
// use, nothing outside the dialog, and the title exactly the dialog's own.
TEST_F(OptionsTest, EveryCaptionFitsAsShown) {
  Expect([](TFConvererOptions &d) {
    for (const std::string &fault : formfit::FormFitFaults(d))
      ADD_FAILURE() << fault;
    Click(d.btnClose);
  });
  ASSERT_TRUE(Show());
  Ui.Verify();
}

TEST_F(OptionsTest, FlipTwiceRestoresTheUnits) {
  Expect([](TFConvererOptions &d) {
    Click(d.btnFlip);
    EXPECT_EQ("Euro", d.dbcFind->Text());
    EXPECT_EQ("Irish Pound", d.dbcbAppend->Text());
    Click(d.btnFlip);
    // The focus is on Flip now: Enter would press it again, so OK is clicked.
    Click(d.btnClose);
  });
  ASSERT_TRUE(Show());
  EXPECT_EQ("Irish Pound", Settings.SearchUnit);
  EXPECT_EQ("IR\xC2\xA3", Engine.FromSymbol());
  EXPECT_EQ("\xE2\x82\xAC", Engine.ToSymbol());
  Ui.Verify();
}

TEST_F(OptionsTest, DecimalsTakeDigitsOnlyAndAnEmptyBoxKeepsTheDialogOpen) {
  Expect([&](TFConvererOptions &d) {
    Click(d.cbbDecimals->lineEdit());
    Press(Qt::Key_A, Qt::ControlModifier);
    Type("x3y");
    EXPECT_EQ("3", d.cbbDecimals->currentText().toStdString());
    EXPECT_EQ(3, Engine.Decimals());
    Press(Qt::Key_Backspace);
    EXPECT_EQ(0, Engine.Decimals()); // an empty box counts as no decimals
    Ui.ExpectError("'' is not a valid integer value");
    Press(Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    Type("6");
    Press(Qt::Key_Return);
  });
  ASSERT_TRUE(Show());
  EXPECT_EQ(6, Settings.Decimals);
  EXPECT_EQ(6, Engine.Decimals());
  Ui.Verify();
}

TEST_F(OptionsTest, UntickingDependentsAsksFirst) {
  struct Case {
    TModalResult Answer;
    bool Ticked;
  };
  const Case cases[] = {{mrNo, true}, {mrYes, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(ModalResultName(c.Answer));
    Expect([&](TFConvererOptions &d) {
      EXPECT_TRUE(d.cbConvertDependencies->isChecked()); // ticked every time the dialog opens
      Ui.ExpectDialog<TfrmConvertDependencies>([&](TfrmConvertDependencies &q) {
        EXPECT_EQ("Convert Dependencies", q.windowTitle().toStdString());
        Click(c.Answer == mrYes ? q.BitBtn1 : q.BitBtn2);
        return static_cast<TModalResult>(q.result());
      });
      Click(d.cbConvertDependencies);
      EXPECT_EQ(c.Ticked, d.cbConvertDependencies->isChecked());
      Press(Qt::Key_Return);
    });
    ASSERT_TRUE(Show());
    EXPECT_EQ(c.Ticked, ConvertDependencies);
  }
  Ui.Verify();
}

TEST_F(OptionsTest, HelpTopicsAndAbout) {
  Expect([&](TFConvererOptions &d) {
    Press(Qt::Key_F1);
    Click(d.SpeedButton1);
    Ui.ExpectDialog<TfAboutUS>([](TfAboutUS &a) {
      EXPECT_EQ("Valutrix XL", a.lblTytle->text().toStdString());
      EXPECT_EQ("NsServer.so", a.VersionFile);
      EXPECT_EQ(a.lblTytle->geometry().right() + 1 + 4, a.lblTm->x());
      return mrOk;
    });
    Click(d.BitBtn1);
    Click(d.BitBtn2);
  });
  EXPECT_FALSE(Show());
  EXPECT_EQ((std::vector<int>{2000, 76000}), Ui.HelpShown);
  Ui.Verify();
}

TEST_F(OptionsTest, ModeSwitchLoadsTheModesUnits) {
  Expect([&](TFConvererOptions &d) {
    Ui.ExpectDialog<TfrmCatSelect>([](TfrmCatSelect &s) { return ChooseMode(s, "lengths", mrOk); });
    Click(d.btnMode);
    EXPECT_EQ("lengths", d.lblMode->text().toStdString());
    EXPECT_EQ("Foot", d.dbcFind->Text());
    EXPECT_EQ("metre", d.dbcbAppend->Text());
    EXPECT_EQ("3", d.cbbDecimals->currentText().toStdString());
    Press(Qt::Key_Return);
  });
  ASSERT_TRUE(Show());
  EXPECT_EQ("Foot", Settings.SearchUnit);
  EXPECT_EQ(3, Settings.Decimals);
  Ui.Verify();
}

} // namespace
