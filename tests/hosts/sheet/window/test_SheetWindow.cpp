// The spreadsheet window driven as a user drives it: a workbook opened, cells chosen with the
// arrow keys, a formula typed into the grid, undo and redo with their keys, copying, the sheet
// tabs, saving, and the question before closing with unsaved changes.
#include "SheetWindow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "Application.h"
#include "QtTestUi.h"
#include "sheet/WorkbookFile.h"

#include "../../../support/Keyboard.h"
#include "../../../support/RegistryScope.h"
#include "../../../support/TempFolder.h"

namespace {

using keyboard::Press;
using keyboard::Type;

std::string Str(const QString &text) { return text.toStdString(); }

// Enter in a cell's editor: the grid takes the text once the event loop has run.
void Enter() {
  Press(Qt::Key_Return);
  QCoreApplication::processEvents();
}

class SheetWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    FFile = FFolder.File("prices.xlsx");
    TempFolder::Write(FFile, TempFolder::Read(std::string(VALUTRIX_WORKBOOKS_DIR) + "/prices.xlsx"));
    FWindow = std::make_unique<TSheetWindow>();
    FWindow->OpenFile(FFile);
    FWindow->show();
    keyboard::Activate(*FWindow);
    FWindow->grdCells->setFocus();
  }
  void TearDown() override {
    FUi.Verify();
    FWindow.reset();
  }

  std::string Shown(int row, int col) { return Str(FWindow->grdCells->model()->index(row, col).data().toString()); }
  std::string Current() { return Str(FWindow->lblCell->text()); }

  TempFolder FFolder;
  RegistryScope FRegistry{FFolder.File("machine"), FFolder.File("user")};
  TQtTestUi FUi;
  std::string FFile;
  std::unique_ptr<TSheetWindow> FWindow;
};

TEST_F(SheetWindowTest, ShowsTheWorkbookThroughItsFormats) {
  EXPECT_EQ(Str(FWindow->windowTitle()), "Sheet - prices.xlsx");
  ASSERT_EQ(FWindow->tabSheets->count(), 2);
  EXPECT_EQ(Str(FWindow->tabSheets->tabText(1)), "Notes");
  EXPECT_EQ(Shown(1, 1), "IR£ 100.00");
  EXPECT_EQ(Shown(1, 2), "21.00%");
  EXPECT_EQ(Shown(1, 4), "December 31, 1998");
  EXPECT_EQ(Shown(3, 1), "-$75.50");
  EXPECT_EQ(FWindow->grdCells->model()->index(3, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
}

TEST_F(SheetWindowTest, TypingAFormulaRecalculatesAndUndoRestores) {
  Press(Qt::Key_Down);
  Press(Qt::Key_Right); // B2
  EXPECT_EQ(Current(), "B2");
  EXPECT_EQ(Str(FWindow->edtFormula->text()), "100");
  Type("=B3/2");
  Enter();
  EXPECT_EQ(Shown(1, 1), "IR£ 175.00");
  EXPECT_EQ(Shown(1, 3), "IR£ 211.75"); // D2 = B2*(1+C2)
  EXPECT_EQ(Shown(4, 1), "449.50");     // B5 = SUM(B2:B4)
  EXPECT_EQ(Str(FWindow->windowTitle()), "Sheet - prices.xlsx *");
  FWindow->grdCells->setCurrentIndex(FWindow->grdCells->model()->index(1, 1));
  EXPECT_EQ(Str(FWindow->edtFormula->text()), "=B3/2");
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Shown(1, 1), "IR£ 100.00");
  EXPECT_EQ(Shown(4, 1), "374.50");
  EXPECT_EQ(Str(FWindow->edtFormula->text()), "100");
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Shown(4, 1), "449.50");
}

TEST_F(SheetWindowTest, TheFormulaBarTakesTypedInput) {
  Press(Qt::Key_Down);
  Press(Qt::Key_Down); // A3
  FWindow->edtFormula->setFocus();
  FWindow->edtFormula->selectAll();
  Type("Consulting");
  Press(Qt::Key_Return);
  EXPECT_EQ(Shown(2, 0), "Consulting");
  EXPECT_EQ(QApplication::focusWidget(), FWindow->grdCells);
}

TEST_F(SheetWindowTest, SelectedRangeCopiesAsShown) {
  Press(Qt::Key_Down);
  Press(Qt::Key_Right);
  Press(Qt::Key_Right, Qt::ShiftModifier);
  Press(Qt::Key_Down, Qt::ShiftModifier); // B2:C3
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(FUi.GetClipboardText(), "IR£ 100.00\t21.00%\r\n$350.00\t21.00%\r\n");
}

TEST_F(SheetWindowTest, SheetTabsSwitchTheGrid) {
  QTest::mouseClick(FWindow->tabSheets, Qt::LeftButton, {}, FWindow->tabSheets->tabRect(1).center());
  EXPECT_EQ(Shown(0, 0), "Rates as of 1998");
  EXPECT_EQ(Shown(0, 1), "374.50");
}

TEST_F(SheetWindowTest, SaveWritesTheFileAndClosingAsksAboutUnsavedChanges) {
  Press(Qt::Key_Down);
  Press(Qt::Key_Right);
  Type("200");
  Enter();
  FWindow->actSave->trigger();
  EXPECT_FALSE(FWindow->Modified());
  EXPECT_EQ(LoadWorkbook(FFile)->Sheet(0).Find({1, 3})->Value, TValue::MakeNumber(242));
  Press(Qt::Key_Delete); // B2 emptied
  FUi.ExpectConfirmation("Save changes to \"prices.xlsx\"?", mrCancel);
  EXPECT_FALSE(FWindow->close());
  FUi.ExpectConfirmation("Save changes to \"prices.xlsx\"?", mrNo);
  EXPECT_TRUE(FWindow->close());
  EXPECT_EQ(LoadWorkbook(FFile)->Sheet(0).Find({1, 1})->Value, TValue::MakeNumber(200));
}

TEST_F(SheetWindowTest, ConvertShowsWhyTheAddInCannotBeCreated) {
  FUi.ExpectError("Cannot create the object \"NsServer.Converter\": the class is not registered.");
  FWindow->actConvert->trigger();
}

} // namespace
