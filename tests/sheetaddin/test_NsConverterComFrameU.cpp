// The conversion frame with its real dialogs, answered as a user answers them: the options dialog
// closed with the keyboard after picking units, questions clicked, message boxes read.
#include "sheetaddin/NsConverterComFrameU.h"

#include "sheetaddin/AddinDialogs.h"
#include "sheetaddin/AddinQuestions.h"
#include "qt/DBControls.h"
#include "sheetaddin/FConvererOptionsU.h"
#include "QtTestUi.h"

#include "../support/Keyboard.h"
#include "AddinFixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

using keyboard::Click;
using keyboard::Press;

struct FrameTest : ::testing::Test {
  TQtTestUi Ui;
  AddinDataFolder Folder;
  TNsConverterComFrame Frame{AddinDialogs()};

  // The options dialog: to (and from) picked from the lists, then OK pressed with Enter.
  void ExpectOptions(const QString &from, const QString &to, bool insertSymbol = false) {
    Ui.ExpectDialog<TFConvererOptions>([=](TFConvererOptions &d) {
      keyboard::Activate(d);
      // A list already on the unit is left alone.
      if (d.dbcFind->currentText() != from)
        keyboard::Choose(d.dbcFind, from);
      if (d.dbcbAppend->currentText() != to)
        keyboard::Choose(d.dbcbAppend, to);
      if (insertSymbol)
        Click(d.cbxInsertCurr);
      d.btnClose->setFocus();
      Press(Qt::Key_Return);
      return static_cast<TModalResult>(d.result());
    });
  }
};

TEST_F(FrameTest, StartsWithItsChoicesAndNothingLoaded) {
  EXPECT_TRUE(Frame.ShowOptions);
  EXPECT_EQ(0, Frame.Canceled);
  EXPECT_TRUE(Frame.ConvertDependencies);
  EXPECT_EQ(1, Frame.SymbolMode);
  EXPECT_EQ(0, Frame.ConvertMode);
  EXPECT_EQ("", Frame.CurrSymbol());
  EXPECT_FALSE(Frame.DataModule->cdsDAT.Active());
  // Before any unit is chosen there is no result: the text comes back as it was.
  Frame.ShowOptions = false;
  EXPECT_EQ("100", Frame.ConvertIt("100"));
  Ui.Verify();
}

TEST_F(FrameTest, ConvertsWithTheUnitsChosenInTheDialog) {
  Frame.Load();
  ExpectOptions("Irish Pound", "Euro");
  EXPECT_EQ("126.97", Frame.ConvertIt("100"));
  EXPECT_EQ(0, Frame.Canceled);
  EXPECT_EQ("\xE2\x82\xAC", Frame.CurrSymbol());
  // The choices stay for later calls without the dialog.
  Frame.ShowOptions = false;
  struct Case {
    const char *Text;
    const char *Expected;
  };
  const Case cases[] = {
      {"1,000.50", "1,270.37"},
      {"0", "0"}, // a zero amount is written without decimals
      {"Converted", "Converted"}, // the engine's status words are no amounts
      {"Unmatched", "Unmatched"},
      {"no amount", "no amount"},
      {"", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(c.Expected, Frame.ConvertIt(c.Text));
  }
  Ui.Verify();
}

TEST_F(FrameTest, CancelConvertsNothingUntilTheNextCall) {
  Frame.Load();
  Ui.ExpectDialog<TFConvererOptions>([](TFConvererOptions &d) {
    keyboard::Activate(d);
    keyboard::Choose(d.dbcbAppend, "Deutsche Mark");
    Click(d.BitBtn2);
    return static_cast<TModalResult>(d.result());
  });
  EXPECT_EQ("", Frame.ConvertIt("100"));
  EXPECT_EQ(-1, Frame.Canceled);
  // The engine already holds the unit picked before Cancel.
  EXPECT_EQ("DM", Frame.CurrSymbol());
  Frame.ShowOptions = false;
  EXPECT_EQ("248.34", Frame.ConvertIt("100"));
  EXPECT_EQ(0, Frame.Canceled);
  Ui.Verify();
}

TEST_F(FrameTest, ErrorInTheDialogIsShownAndTheTextKept) {
  // Nothing loaded: the dialog cannot show the units.
  Ui.ExpectError("The unit table is not open: load the data first.");
  EXPECT_EQ("100", Frame.ConvertIt("100"));
  EXPECT_EQ(0, Frame.Canceled);
  // Choosing units ignores the same error.
  Frame.SelectCurrency();
  Ui.Verify();
}

TEST_F(FrameTest, SymbolFontEuroIsWrittenByNameInFormats) {
  Frame.Load();
  ExpectOptions("Irish Pound", "Euro (symbol font)");
  EXPECT_EQ("126.97", Frame.ConvertIt("100"));
  EXPECT_EQ("\xC3\xA9", Frame.CurrSymbol());
  EXPECT_EQ("[$EUR]#,##0.00", Frame.GetExcelFormat("$#,##0.00"));
  EXPECT_EQ("General", Frame.GetExcelFormat("General"));
  ExpectOptions("Irish Pound", "Euro (symbol font)", true);
  Frame.ConvertIt("1");
  EXPECT_EQ(2, Frame.SymbolMode);
  EXPECT_EQ("[$EUR] #,##0.00", Frame.GetExcelFormat("$#,##0.00"));
  Ui.Verify();
}

TEST_F(FrameTest, InsertQuestionAnswersYesOnly) {
  struct Case {
    QPushButton *TfrmInsetRowColDialog::*Button;
    bool Expected;
  };
  const Case cases[] = {{&TfrmInsetRowColDialog::BitBtn1, true}, {&TfrmInsetRowColDialog::BitBtn2, false}};
  for (const Case &c : cases) {
    Ui.ExpectDialog<TfrmInsetRowColDialog>([&](TfrmInsetRowColDialog &d) {
      Click(d.*c.Button);
      return static_cast<TModalResult>(d.result());
    });
    EXPECT_EQ(c.Expected, Frame.InsetRowColDialog());
  }
  Ui.Verify();
}

TEST_F(FrameTest, ReloadReadsAChangedSingleInstallation) {
  Frame.Load();
  ASSERT_EQ("Single", Frame.DataModule->InstallKind);
  const int before = Frame.DataModule->cdsDAT.RecordCount();
  {
    TClientDataSet units;
    units.LoadFromFile(Folder.Data + "/Currency.dat");
    units.Append();
    units.FieldByName("Name").SetAsString("Gold");
    units.FieldByName("Value").SetAsFloat(0.5);
    units.FieldByName("Text").SetAsString("Au");
    units.Post();
    units.SaveToFile(Folder.Data + "/Currency.dat");
  }
  Frame.Reload();
  EXPECT_EQ(before + 1, Frame.DataModule->cdsDAT.RecordCount());
}

TEST_F(FrameTest, LoadFailureRaisesTheDataModulesError) {
  std::filesystem::remove(Folder.Data + "/Currency.dat");
  EXPECT_THROW(Frame.Load(), EAmtDataLoadError);
}

} // namespace
