// The spreadsheet window driven as a user drives it: a workbook opened, cells chosen with the
// arrow keys, a formula typed into the grid, undo and redo with their keys, copying, the sheet
// tabs, saving, and the question before closing with unsaved changes.
#include "sheet/window/SheetWindow.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "qt/Application.h"
#include "QtTestUi.h"
#include "com/ObjectCreation.h"
#include "sheet/WorkbookFile.h"

#include "../../../support/Keyboard.h"
#include "../../../support/RegistryScope.h"
#include "../../../support/SharedPackets.h"
#include "../../../support/TempFolder.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace {

using keyboard::Press;
using keyboard::Type;

std::string Str(const QString &text) {
  return text.toStdString();
}

// Enter in a cell's editor: the grid takes the text once the event loop has run.
void Enter() {
  Press(Qt::Key_Return);
  QCoreApplication::processEvents();
}

class SheetWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("VALUTRIX_CLASSES_REGISTRY", FFolder.File("classes").c_str(), 1); // no class registered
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
    unsetenv("VALUTRIX_CLASSES_REGISTRY");
  }

  std::string Shown(int row, int col) {
    return Str(FWindow->grdCells->model()->index(row, col).data().toString());
  }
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
  EXPECT_EQ(FWindow->grdCells->model()->index(3, 1).data(Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::red));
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
  FUi.ExpectError("Invalid class string");
  FWindow->actConvert->trigger();
}

// The add-in installed: its data folder found through the machine registry, its library
// registered in the classes scope of the test.
class SheetConvertTest : public SheetWindowTest {
protected:
  void SetUp() override {
    SheetWindowTest::SetUp();
    const std::string data = FFolder.File("data");
    CopyPackets(data, DataFolderFiles);
    TempFolder::Write(FFolder.File("machine"), "[Software\\Valutrix]\n\"PATH\"=\"" + data + "\"\n");
    RegisterServerLibrary(NSSERVER_LIBRARY);
  }

  // Tools > "Convert with Valutrix..." clicked in the menu bar and in the menu it opens.
  void ClickConvert() {
    QMenuBar *bar = FWindow->menuBar();
    QAction *tools = nullptr;
    for (QAction *action : bar->actions())
      if (action->text() == "&Tools")
        tools = action;
    ASSERT_NE(nullptr, tools);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(tools).center());
    QMenu *menu = tools->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    ASSERT_EQ(Str(menu->actions().value(0)->text()), "Convert with Valutrix...");
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(menu->actions().value(0)).center());
  }

  // The user's choices in the add-in's options dialog, OK clicked; then, for an insertion, the
  // question answered with a key.
  void ExpectOptions(const QString &to, const QString &mode, std::optional<Qt::Key> insert = {}) {
    FUi.ExpectDialogNamed("TFConvererOptions", [=](QDialog &d) {
      keyboard::Activate(d);
      keyboard::Choose(d.findChild<QComboBox *>("dbcbAppend"), to);
      keyboard::Choose(d.findChild<QComboBox *>("cbxConvertMode"), mode);
      keyboard::Click(d.findChild<QPushButton *>("btnClose"));
      return static_cast<TModalResult>(d.result());
    });
    if (insert)
      FUi.ExpectDialogNamed("TfrmInsetRowColDialog", [key = *insert](QDialog &d) {
        keyboard::Activate(d);
        Press(key);
        return static_cast<TModalResult>(d.result());
      });
  }

  std::vector<std::string> Tabs() {
    std::vector<std::string> tabs;
    for (int i = 0; i < FWindow->tabSheets->count(); ++i)
      tabs.push_back(Str(FWindow->tabSheets->tabText(i)));
    return tabs;
  }
};

// Prices B2:B5 selected with the keyboard and converted to Deutsche Mark in each mode from the
// Tools menu; the grid shows the result; Ctrl+Z takes the whole run back.
TEST_F(SheetConvertTest, EachModeFromTheToolsMenuAndUndoTakesTheRunBack) {
  struct ShownCell {
    int Row, Col;
    const char *Text;
  };
  struct Case {
    const char *Mode;
    std::optional<Qt::Key> Insert;
    std::vector<std::string> Tabs;
    int Current; // the tab shown after the run
    std::vector<ShownCell> Cells;
  };
  const Case cases[] = {
      {"Convert Selection",
       {},
       {"Prices", "Notes"},
       0,
       {{1, 1, "DM 248.34"}, {2, 1, "DM869.19"}, {3, 1, "-DM187.50"}, {4, 1, "930.03"}, {1, 3, "DM 300.49"}}},
      {"Create New Sheet",
       {},
       {"Prices", "Prices DM", "Notes"},
       1,
       {{1, 1, "DM 248.34"}, {1, 3, "DM 300.49"}, {1, 2, "21.00%"}}},
      {"Insert A New Row/Column",
       Qt::Key_Return,
       {"Prices", "Notes"},
       0,
       {{1, 1, "IR£ 100.00"}, {1, 2, "DM 248.34"}, {4, 2, "930.03"}, {1, 3, "21.00%"}, {1, 4, "IR£ 121.00"}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Mode);
    FWindow->grdCells->setFocus();
    Press(Qt::Key_Home, Qt::ControlModifier); // A1
    Press(Qt::Key_Down);
    Press(Qt::Key_Right);
    for (int i = 0; i < 3; ++i)
      Press(Qt::Key_Down, Qt::ShiftModifier); // B2:B5
    ExpectOptions("Deutsche Mark", c.Mode, c.Insert);
    ClickConvert();
    FUi.Verify();
    EXPECT_EQ(c.Tabs, Tabs());
    EXPECT_EQ(c.Current, FWindow->tabSheets->currentIndex());
    for (const ShownCell &cell : c.Cells)
      EXPECT_EQ(cell.Text, Shown(cell.Row, cell.Col)) << cell.Row << "," << cell.Col;
    EXPECT_TRUE(FWindow->Modified());
    EXPECT_EQ("B2", Current()); // the cells converted stay selected, on the sheet shown
    EXPECT_EQ(4, FWindow->grdCells->selectionModel()->selectedIndexes().size());
    FWindow->grdCells->setFocus();
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ((std::vector<std::string>{"Prices", "Notes"}), Tabs());
    FWindow->tabSheets->setCurrentIndex(0);
    EXPECT_EQ("IR£ 100.00", Shown(1, 1));
    EXPECT_EQ("21.00%", Shown(1, 2));
    EXPECT_EQ("IR£ 121.00", Shown(1, 3));
    EXPECT_FALSE(FWindow->actUndo->isEnabled()); // the run was one step
  }
}

// A load of the add-in's data that failed (its folder away) is tried again on the next run: the
// user is told why the first failed (the text begins with the time, so only the rest is matched),
// and once the folder is back the next run converts.
TEST_F(SheetConvertTest, TheDataAreLoadedAgainAfterALoadThatFailed) {
  const std::string data = FFolder.File("data");
  std::filesystem::rename(data, data + ".away");
  FUi.ExpectErrorContaining("\r\n\r\nError :\r\n\r\nCannot open local data :" + data);
  ClickConvert();
  FUi.Verify();
  ASSERT_EQ(1u, FUi.MessagesShown.size());
  EXPECT_TRUE(FUi.MessagesShown[0].Text.ends_with("\r\n\r\nExiting !!")) << FUi.MessagesShown[0].Text;
  std::filesystem::rename(data + ".away", data);
  FWindow->grdCells->setFocus();
  Press(Qt::Key_Home, Qt::ControlModifier);
  Press(Qt::Key_Down);
  Press(Qt::Key_Right); // B2
  ExpectOptions("Deutsche Mark", "Convert Selection");
  ClickConvert();
  FUi.Verify();
  EXPECT_EQ("DM 248.34", Shown(1, 1));
  EXPECT_TRUE(FWindow->actUndo->isEnabled());
}

// A text file holds one sheet: the user is told so, and nothing changes.
TEST_F(SheetConvertTest, ANewSheetIsRefusedForATextFile) {
  const std::string csv = FFolder.File("orders.csv");
  TempFolder::Write(csv, TempFolder::Read(std::string(VALUTRIX_WORKBOOKS_DIR) + "/orders.csv"));
  FWindow->OpenFile(csv);
  FWindow->grdCells->setFocus();
  ExpectOptions("Deutsche Mark", "Create New Sheet");
  FUi.ExpectError(
      "A comma-separated text file holds one sheet, so \"Create New Sheet\" cannot be used for it. "
      "Save the workbook as an .xlsx workbook first.");
  ClickConvert();
  FUi.Verify();
  EXPECT_EQ(std::vector<std::string>{"orders"}, Tabs());
  EXPECT_FALSE(FWindow->Modified());
  EXPECT_FALSE(FWindow->actUndo->isEnabled());
}

} // namespace
