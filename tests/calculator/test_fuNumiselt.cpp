// The calculator window driven as a user drives it: units picked in the lists, amounts typed key by
// key, the box left, buttons pressed, the mode selector and message boxes answered. Each test runs
// on its own copy of the fixture data folder, found through a registry file of its own.
#include "calculator/fuNumiselt.h"

#include "qt/Application.h"
#include "dataset/ClientDataSet.h"
#include "qt/DBControls.h"
#include "sysutils/DateTime.h"
#include "shared/InstallFolder.h"
#include "sysutils/NumberSettings.h"
#include "QtTestUi.h"
#include "shared/dmuNumisel.h"
#include "shared/frmCatSelectU.h"
#include "shared/fuAboutUS.h"
#include "shared/zelEuroConvert.h"

#include <gtest/gtest.h>

#include "../support/FixedClock.h"
#include "../support/Keyboard.h"
#include "../support/ModeSelectorAnswer.h"
#include "../support/RegistryScope.h"
#include "../support/SeparatorGuard.h"
#include "../support/SharedPackets.h"
#include "../support/TempFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;
using calculator::TfNumisel;
using keyboard::Click;
using keyboard::Press;
using keyboard::Type;

std::string Str(const QString &text) {
  return text.toStdString();
}

class CalculatorWindow : public ::testing::Test {
protected:
  void SetUp() override {
    CopyPackets(FDir / "data", DataFolderFiles);
    std::ofstream(FDir / "machine") << "[Software\\Valutrix]\n\"PATH\"=\"" << DataDir() << "\"\n";
  }

  void TearDown() override {
    Form.reset(); // bound to the data module's tables: goes first
    Selector.reset();
    Data.reset();
  }

  std::string DataDir() const { return (FDir / "data").string(); }

  // The program's start: window, selector, data module; then the window is shown and active.
  void Start() {
    Form = std::make_unique<TfNumisel>();
    Selector = std::make_unique<TfrmCatSelect>();
    Data = std::make_unique<TdmEuro>();
    Form->SetDataModule(Data.get());
    Form->SetModeSelector(Selector.get());
    Form->show();
    keyboard::Activate(*Form);
  }

  // Changes one table file of the data folder before the program reads it.
  void EditTable(const std::string &file, const std::function<void(TClientDataSet &)> &change) {
    TClientDataSet table;
    const std::string path = (FDir / "data" / file).string();
    table.LoadFromFile(path);
    change(table);
    table.SaveToFile(path);
  }
  void EditSettings(const std::function<void(TClientDataSet &)> &change) {
    EditTable("Currency.cfg", [&](TClientDataSet &cfg) {
      cfg.Edit();
      change(cfg);
      cfg.Post();
    });
  }

  // Clicks into the amount box (behind what it holds) and types, key by key.
  void TypeAmount(const QString &keys) {
    Click(Form->edtValue);
    Type(keys);
  }
  // Leaves the amount box with Tab.
  void LeaveAmount() {
    ASSERT_EQ(Form->edtValue, QApplication::focusWidget());
    Press(Qt::Key_Tab);
  }
  // Opens a unit list with the mouse and picks the unit named name.
  void Pick(TDBLookupComboBox *list, const QString &name) { keyboard::Choose(list, name); }
  // Clicks into the decimals box, selects what it holds and types.
  void TypeDecimals(const QString &keys) {
    Click(Form->cbbDecimals->lineEdit());
    ASSERT_EQ(Form->cbbDecimals, QApplication::focusWidget());
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(keys);
  }
  // Presses the Mode button; in the selector the user moves to the mode shown as displayName
  // and closes the dialog with result.
  void SwitchMode(const QString &displayName, TModalResult result) {
    ExpectSelector(displayName, result);
    Click(Form->btnMode);
  }
  void ExpectSelector(const QString &displayName, TModalResult result) {
    Ui.ExpectDialog<TfrmCatSelect>([displayName, result](TfrmCatSelect &d) {
      EXPECT_FALSE(d.pnlConfig->isVisible()) << "the calculator only selects";
      return ChooseMode(d, displayName, result);
    });
  }

  // The load error of the data module, stamped with the time the clock is stopped at.
  std::string LoadErrorNow() {
    return Clock.TimeText() + "\r\n\r\nError :\r\n\r\nCannot open local data :" + DataDir() +
           "\r\n\r\nExiting !!";
  }

  TQtTestUi Ui; // first: the application, the ports and the modal driver
  FixedClock Clock{EncodeDate(2001, 1, 1) + EncodeTime(9, 30, 15, 0)};
  std::unique_ptr<TfNumisel> Form;
  std::unique_ptr<TfrmCatSelect> Selector;
  std::unique_ptr<TdmEuro> Data;
  TempFolder FRoot;
  const fs::path FDir{FRoot.Path()};
  RegistryScope FRegistry{(FDir / "machine").string(), (FDir / "user").string()};
  SeparatorGuard FSeparators; // the program sets them from the mode's settings
};

TEST_F(CalculatorWindow, StartsOnTheDefaultModeWithItsUnitsAndDecimals) {
  Start();
  EXPECT_EQ("Sumwise", Str(Form->windowTitle()));
  EXPECT_EQ(QSize(343, 190), Form->size());
  EXPECT_EQ(QPoint(280, 47), Form->pos());
  EXPECT_EQ(3000, Form->HelpContext);
  EXPECT_EQ("Currencies  ", Str(Form->lblMode->text()));
  EXPECT_EQ("Irish Pound", Form->dbcFind->Text());
  EXPECT_EQ("IR£", Str(Form->lblFindCurr->text()));
  EXPECT_EQ("MS Sans Serif", Str(Form->lblFindCurr->font().family()));
  EXPECT_EQ("Euro", Form->dbcbAppend->Text());
  EXPECT_EQ("€", Str(Form->lblAppCurr->text()));
  EXPECT_EQ("2", Str(Form->cbbDecimals->currentText()));
  EXPECT_EQ("9,999.9", Str(Form->cbxNumberFormat->currentText()));
  EXPECT_EQ("", Str(Form->edtValue->text()));
  EXPECT_EQ("", Str(Form->edtResult->text()));
  EXPECT_EQ(Form->edtValue, QApplication::focusWidget());
  EXPECT_EQ(0, Ui.ClipboardWrites) << "an empty amount never touches the clipboard";
  EXPECT_TRUE(Form->DataLoaded());
  // Every unit of the mode is offered, in name order, in both lists.
  const QStringList units = {"Austrian Schilling", "Belgian Franc", "Deutsche Mark",
                             "Dutch Guilder",      "Euro",          "Euro (symbol font)",
                             "Finnish Markka",     "French Franc",  "Irish Pound",
                             "Italian Lira",       "Spanish Peseta"};
  for (TDBLookupComboBox *list : {Form->dbcFind, Form->dbcbAppend}) {
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
      shown << list->itemText(i);
    EXPECT_EQ(units, shown);
  }
}

TEST_F(CalculatorWindow, ControlsCarryTheirCaptions) {
  Start();
  struct Case {
    QString Caption;
    QString Expected;
  };
  const Case cases[] = {
      {Form->btnMode->text(), "&Mode"},
      {Form->btnUpdate->text(), "Update Data"},
      {Form->Label1->text(), "From"},
      {Form->btnFlip->text(), "Fli&p"},
      {Form->lblAppend->text(), "To"},
      {Form->Label2->text(), "&Enter Value to Convert from"},
      {Form->btnClac->text(), "&Calculate  && Copy To Clipboard"},
      {Form->Label6->text(), "Decimals"},
      {Form->SpeedButton1->text(), "Help"},
      {Form->BitBtn1->text(), "About "},
      {Form->btnClose->text(), "Close"},
      {Form->lblFormat->text(), "Format"},
      {Form->lblAutoMod->text(), "mode"},
      {Form->cbxAutoMod->currentText(), "Normal"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Str(c.Expected));
    EXPECT_EQ(c.Expected, c.Caption);
  }
  EXPECT_EQ(QStringList({"0", "2", "3", "6"}),
            QStringList({Form->cbbDecimals->itemText(0), Form->cbbDecimals->itemText(1),
                         Form->cbbDecimals->itemText(2), Form->cbbDecimals->itemText(3)}));
  EXPECT_EQ(Form->edtValue, Form->Label2->buddy());
  EXPECT_TRUE(Form->edtResult->isReadOnly());
  EXPECT_FALSE(Form->edtResult->focusPolicy() & Qt::TabFocus) << "not a tab stop";
  for (QWidget *hidden : std::initializer_list<QWidget *>{Form->cbxNumberFormat, Form->lblFormat,
                                                          Form->lblAutoMod, Form->cbxAutoMod})
    EXPECT_FALSE(hidden->isVisible());
  EXPECT_EQ(QColor(0, 0, 128), Form->lblMode->palette().color(QPalette::Window));
  EXPECT_EQ(QColor(Qt::white), Form->Label1->palette().color(QPalette::WindowText));
  EXPECT_TRUE(Form->Label1->font().bold());
  EXPECT_TRUE(Form->lblMode->alignment() & Qt::AlignRight);
}

TEST_F(CalculatorWindow, TypedAmountIsConvertedAndCopiedWhenTheBoxIsLeft) {
  Start();
  TypeAmount("100");
  EXPECT_EQ("", Str(Form->edtResult->text())) << "nothing happens before the box is left";
  LeaveAmount();
  EXPECT_EQ("126.97", Str(Form->edtResult->text()));
  EXPECT_EQ("126.97", Ui.Clipboard);
  EXPECT_EQ(Form->btnClac, QApplication::focusWidget()) << "Tab skips the result box";
  // The Calculate button converts what the box holds, too.
  TypeAmount("0");
  Click(Form->btnClac);
  EXPECT_EQ("1,269.74", Str(Form->edtResult->text()));
  EXPECT_EQ("1,269.74", Ui.Clipboard);
}

TEST_F(CalculatorWindow, OnlyDigitsSeparatorsAndEditingKeysReachTheAmount) {
  Start();
  TypeAmount("1a2,5-b.7 x+");
  EXPECT_EQ("12,5.7", Str(Form->edtValue->text()));
  Press(Qt::Key_Backspace);
  EXPECT_EQ("12,5.", Str(Form->edtValue->text()));
  // The decimals box takes digits and backspace only.
  TypeDecimals("a,3");
  EXPECT_EQ("3", Str(Form->cbbDecimals->currentText()));
  TypeDecimals("x-9y");
  EXPECT_EQ("9", Str(Form->cbbDecimals->currentText()));
  keyboard::Paste("-2"); // paste is no key of this box: nothing is pasted
  EXPECT_EQ("9", Str(Form->cbbDecimals->currentText()));
}

// Closing the window while the user is still in the decimals box: the box gives up the focus as
// the window is taken down and reports the item typed as chosen. No handler may run by then: the window's
// engine is already gone, and the clipboard must keep what the user last copied.
TEST_F(CalculatorWindow, ClosingWhileTypingInTheDecimalsRunsNoHandler) {
  Start();
  TypeAmount("100");
  LeaveAmount();
  TypeDecimals("6"); // one of the box's items: leaving the box chooses it
  ASSERT_EQ("126.973808", Ui.Clipboard);
  Ui.Clipboard = "kept";
  const int writes = Ui.ClipboardWrites;
  Form.reset();
  EXPECT_EQ("kept", Ui.Clipboard);
  EXPECT_EQ(writes, Ui.ClipboardWrites);
}

// Pasted text passes the amount's key filter as typed text does: what could not be typed is left
// out, and a paste with nothing left changes nothing.
TEST_F(CalculatorWindow, PastedTextKeepsOnlyWhatCouldBeTyped) {
  Start();
  struct Case {
    QString Clipboard;
    std::string Amount;
    std::string Result;
  };
  const Case cases[] = {
      {"EUR 1,234.50", "1,234.50", "1,567.49"},
      {"-100", "100", "126.97"},
      {"abc", "100", "126.97"}, // nothing to paste: the amount stays, selected as it was
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Str(c.Clipboard));
    Press(Qt::Key_A, Qt::ControlModifier); // select all
    keyboard::Paste(c.Clipboard);
    EXPECT_EQ(c.Amount, Str(Form->edtValue->text()));
    LeaveAmount();
    EXPECT_EQ(c.Result, Str(Form->edtResult->text()));
    EXPECT_EQ(c.Result, Ui.Clipboard);
    keyboard::Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(Form->edtValue, QApplication::focusWidget());
  }
}

// An amount that does not read as a number gives no result and clears the clipboard.
TEST_F(CalculatorWindow, AnAmountThatIsNoNumberEmptiesResultAndClearsClipboard) {
  Start();
  TypeAmount("100");
  LeaveAmount();
  ASSERT_EQ("126.97", Ui.Clipboard);
  TypeAmount("1.2.3");
  const int writes = Ui.ClipboardWrites;
  LeaveAmount();
  EXPECT_EQ("", Str(Form->edtResult->text()));
  EXPECT_EQ("", Ui.Clipboard);
  EXPECT_EQ(writes + 1, Ui.ClipboardWrites);
  EXPECT_EQ("Unmatched", Form->Converter().AmountText());
}

TEST_F(CalculatorWindow, EmptyAmountNeverTouchesTheClipboard) {
  Start();
  Ui.Clipboard = "kept";
  TypeAmount("5");
  Press(Qt::Key_Backspace);
  LeaveAmount();
  Click(Form->btnClac);
  Pick(Form->dbcbAppend, "Deutsche Mark");
  Pick(Form->dbcFind, "Euro");
  Click(Form->btnFlip);
  TypeDecimals("6");
  EXPECT_EQ("", Str(Form->edtResult->text()));
  EXPECT_EQ("kept", Ui.Clipboard);
  EXPECT_EQ(0, Ui.ClipboardWrites);
}

TEST_F(CalculatorWindow, PickingAUnitRecalculatesAndCopiesAtOnce) {
  Start();
  TypeAmount("100");
  LeaveAmount();
  Pick(Form->dbcbAppend, "Deutsche Mark");
  EXPECT_EQ("DM", Str(Form->lblAppCurr->text()));
  EXPECT_EQ("248.34", Str(Form->edtResult->text()));
  EXPECT_EQ("248.34", Ui.Clipboard);
  Pick(Form->dbcFind, "French Franc");
  EXPECT_EQ("FF", Str(Form->lblFindCurr->text()));
  EXPECT_EQ("29.82", Str(Form->edtResult->text())); // 100 x 1.95583 / 6.55957
  EXPECT_EQ("29.82", Ui.Clipboard);
}

TEST_F(CalculatorWindow, ArrowKeysInAListMoveToTheNextUnit) {
  Start();
  TypeAmount("100");
  LeaveAmount();
  for (int i = 0; i < 3; ++i) // back from the Calculate button past the amount and Flip
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(Form->dbcbAppend, QApplication::focusWidget());
  Press(Qt::Key_Down); // from Euro to the symbol-font euro
  EXPECT_EQ("Euro (symbol font)", Form->dbcbAppend->Text());
  EXPECT_EQ("é", Str(Form->lblAppCurr->text()));
  EXPECT_EQ("Markface", Str(Form->lblAppCurr->font().family()));
  EXPECT_EQ("126.97", Str(Form->edtResult->text()));
  Press(Qt::Key_Down);
  EXPECT_EQ("Finnish Markka", Form->dbcbAppend->Text());
  EXPECT_EQ("mk", Str(Form->lblAppCurr->text()));
  EXPECT_EQ("MS Sans Serif", Str(Form->lblAppCurr->font().family()));
  EXPECT_EQ("754.95", Str(Form->edtResult->text())); // 100 x 5.94573 / 0.787564
  EXPECT_EQ("754.95", Ui.Clipboard);
}

TEST_F(CalculatorWindow, FlipSwapsTheUnitsAndFlippingTwiceRestoresThem) {
  Start();
  Pick(Form->dbcFind, "Deutsche Mark");
  Pick(Form->dbcbAppend, "Dutch Guilder");
  TypeAmount("100");
  LeaveAmount();
  ASSERT_EQ("112.67", Str(Form->edtResult->text())); // 100 x 2.20371 / 1.95583
  Click(Form->btnFlip);
  EXPECT_EQ(Form->btnFlip, QApplication::focusWidget());
  EXPECT_EQ("Dutch Guilder", Form->dbcFind->Text());
  EXPECT_EQ("ƒ", Str(Form->lblFindCurr->text()));
  EXPECT_EQ("Deutsche Mark", Form->dbcbAppend->Text());
  EXPECT_EQ("DM", Str(Form->lblAppCurr->text()));
  EXPECT_EQ("88.75", Str(Form->edtResult->text()));
  EXPECT_EQ("88.75", Ui.Clipboard);
  Click(Form->btnFlip);
  EXPECT_EQ("Deutsche Mark", Form->dbcFind->Text());
  EXPECT_EQ("Dutch Guilder", Form->dbcbAppend->Text());
  EXPECT_EQ("112.67", Str(Form->edtResult->text()));
  EXPECT_EQ("112.67", Ui.Clipboard);
}

TEST_F(CalculatorWindow, DecimalsBoxRewritesTheResult) {
  Start();
  TypeAmount("100");
  LeaveAmount();
  struct Case {
    QString Typed;
    std::string Result;
  };
  const Case cases[] = {
      {"0", "127"},    {"3", "126.974"}, {"6", "126.973808"}, {"", "127"}, // an empty box is 0 decimals
      {"1", "127.00"}, // one decimal is padded to two in this mode
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Str(c.Typed));
    TypeDecimals(c.Typed);
    if (c.Typed.isEmpty())
      Press(Qt::Key_Backspace);
    EXPECT_EQ(c.Result, Str(Form->edtResult->text()));
    EXPECT_EQ(c.Result, Ui.Clipboard);
  }
  // Picking from the list works as typing does.
  keyboard::Choose(Form->cbbDecimals, "3");
  EXPECT_EQ("126.974", Str(Form->edtResult->text()));
  // The box takes only digits, yet Tab and Shift+Tab leave it and type nothing.
  TypeDecimals("2");
  Press(Qt::Key_Tab);
  EXPECT_EQ(Form->BitBtn1, QApplication::focusWidget());
  Click(Form->cbbDecimals->lineEdit());
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Form->btnClac, QApplication::focusWidget());
  EXPECT_EQ("2", Str(Form->cbbDecimals->currentText()));
}

// Going through the window with Tab changes nothing: the units, the decimals and the result stay.
TEST_F(CalculatorWindow, TabbingThroughTheWindowChangesNothing) {
  Start();
  TypeAmount("100");
  LeaveAmount();
  ASSERT_EQ("126.97", Ui.Clipboard);
  const int writes = Ui.ClipboardWrites;
  const std::vector<QWidget *> expected = {Form->cbbDecimals, Form->BitBtn1,  Form->btnClose,
                                           Form->btnUpdate,   Form->dbcFind,  Form->dbcbAppend,
                                           Form->btnFlip,     Form->edtValue, Form->btnClac};
  for (QWidget *next : expected) {
    Press(Qt::Key_Tab);
    ASSERT_EQ(next, QApplication::focusWidget()) << Str(QApplication::focusWidget()->metaObject()->className());
  }
  EXPECT_EQ("2", Str(Form->cbbDecimals->currentText()));
  EXPECT_EQ("126.97", Str(Form->edtResult->text()));
  // Leaving the amount converts it again, and the key released in each unit list reads its unit
  // again as a click does; the decimals box, left unchanged, adds nothing.
  EXPECT_EQ(writes + 3, Ui.ClipboardWrites);
  EXPECT_EQ("126.97", Ui.Clipboard);
}

TEST_F(CalculatorWindow, DecimalCommaStyleReadsAndWritesAmountsWithAComma) {
  EditSettings([](TClientDataSet &cfg) { cfg.FieldByName("Enums").SetAsInteger(213); });
  Start();
  EXPECT_EQ("9.999,9", Str(Form->cbxNumberFormat->currentText()));
  EXPECT_EQ(',', GetDecimalSeparator());
  EXPECT_EQ('.', GetThousandSeparator());
  TypeAmount("1.234,5");
  LeaveAmount();
  EXPECT_EQ(1234.5, Form->Converter().Amount());
  EXPECT_EQ("1.567,49", Str(Form->edtResult->text()));
  EXPECT_EQ("1.567,49", Ui.Clipboard);
}

TEST_F(CalculatorWindow, SeparatorsStayAtPointAndCommaWithoutAValidStyle) {
  EditSettings([](TClientDataSet &cfg) { cfg.FieldByName("Enums").SetAsInteger(313); });
  Start();
  EXPECT_EQ(-1, Form->cbxNumberFormat->currentIndex());
  TypeAmount("1,234.5");
  LeaveAmount();
  EXPECT_EQ("1,567.49", Str(Form->edtResult->text()));
}

TEST_F(CalculatorWindow, UnknownDefaultUnitKeepsTheCurrentRow) {
  EditSettings([](TClientDataSet &cfg) {
    cfg.FieldByName("Search_U").SetAsString("Ghost Pound");
    cfg.FieldByName("Replace_U").SetAsString("Deutsche Mark");
  });
  Start();
  // The unit table stands on its first stored unit, the euro, after loading and does not move:
  // that unit is converted from, and the list shows it.
  EXPECT_EQ("Euro", Form->dbcFind->Text());
  EXPECT_EQ("€", Str(Form->lblFindCurr->text()));
  EXPECT_EQ("Deutsche Mark", Form->dbcbAppend->Text());
  TypeAmount("100");
  LeaveAmount();
  EXPECT_EQ("195.58", Str(Form->edtResult->text()));
}

TEST_F(CalculatorWindow, ModeSelectorSwitchesToAnotherModeWithItsSettings) {
  Start();
  TypeAmount("100");
  LeaveAmount();
  ASSERT_EQ("126.97", Ui.Clipboard);
  SwitchMode("lengths", mrOk);
  EXPECT_EQ("lengths  ", Str(Form->lblMode->text()));
  EXPECT_EQ("Length", CurrentModeFile());
  EXPECT_EQ("Foot", Form->dbcFind->Text());
  EXPECT_EQ("ft", Str(Form->lblFindCurr->text()));
  EXPECT_EQ("metre", Form->dbcbAppend->Text());
  EXPECT_EQ("3", Str(Form->cbbDecimals->currentText()));
  EXPECT_EQ("9.999,9", Str(Form->cbxNumberFormat->currentText()));
  // The new mode's decimals and style are in the result at once.
  EXPECT_EQ("30,480", Str(Form->edtResult->text())); // 100 ft
  EXPECT_EQ("30,480", Ui.Clipboard);
  EXPECT_EQ(3, Form->Converter().Decimals());
  EXPECT_EQ(1, Ui.BusyCount);
  EXPECT_EQ(0, Ui.BusyDepth);
}

TEST_F(CalculatorWindow, CancellingTheSelectorReloadsTheCurrentMode) {
  Start();
  Pick(Form->dbcbAppend, "Deutsche Mark");
  TypeDecimals("6");
  SwitchMode("lengths", mrCancel);
  EXPECT_EQ("Currencies  ", Str(Form->lblMode->text()));
  EXPECT_EQ("Currency", CurrentModeFile());
  EXPECT_EQ("Irish Pound", Form->dbcFind->Text());
  EXPECT_EQ("Euro", Form->dbcbAppend->Text());
  EXPECT_EQ("€", Str(Form->lblAppCurr->text()));
  EXPECT_EQ("2", Str(Form->cbbDecimals->currentText()));
  EXPECT_EQ(0, Ui.BusyDepth);
}

TEST_F(CalculatorWindow, QZWAsTheFirstThreeKeysTogglesTheClipboardMode) {
  Start();
  struct Case {
    QString Keys;
    bool Shown;
  };
  const Case cases[] = {
      {"QZW", true},     // shown
      {"qzw", false},    // hidden again: Shift plays no part
      {"abcqzw", false}, // the fourth key empties the buffer and is lost
      {"ab", false},     // two left in the buffer ...
      {"xqzw", false},   // ... so this Q is the fourth key
      {"qzw", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Str(c.Keys));
    TypeAmount(c.Keys);
    EXPECT_EQ(c.Shown, !Form->cbxAutoMod->isHidden());
    EXPECT_EQ(c.Shown, !Form->lblAutoMod->isHidden());
  }
  EXPECT_EQ("", Str(Form->edtValue->text())) << "the letters never reach the amount";
  // A button leaves letter keys to the window that holds it: each key still counts once.
  Click(Form->btnClac); // a click is no key
  Type("QZW");
  EXPECT_TRUE(Form->cbxAutoMod->isHidden());
}

// Each key press counts once, where it arrives: Qt reuses the memory of one key event for the
// next, so a press is never taken for the one before it.
TEST_F(CalculatorWindow, EveryKeyPressCountsWhereverItArrives) {
  Start();
  // The same call for every key, so each event is made in the same place as the one before.
  const auto press = [](QWidget *target, const QString &key) { QTest::keyClicks(target, key); };
  TypeAmount("");
  press(QApplication::focusWidget(), "Q");
  // The user clicks where no control takes the focus: the window itself gets the keys.
  QApplication::focusWidget()->clearFocus();
  ASSERT_EQ(nullptr, QApplication::focusWidget());
  press(Form.get(), "Z");
  press(Form.get(), "W");
  EXPECT_FALSE(Form->cbxAutoMod->isHidden()) << "Q, Z and W each counted";
}

TEST_F(CalculatorWindow, AutoClipboardModeConvertsTheClipboardWhenTheProgramIsActivated) {
  Start();
  Ui.Clipboard = "50";
  Application().Activate();
  EXPECT_EQ("", Str(Form->edtValue->text())) << "Normal mode leaves the clipboard alone";
  TypeAmount("QZW");
  ASSERT_TRUE(Form->cbxAutoMod->isVisible());
  keyboard::Choose(Form->cbxAutoMod, "Auto Clipboard");
  Application().Activate();
  EXPECT_EQ("50", Str(Form->edtValue->text()));
  EXPECT_EQ("63.49", Str(Form->edtResult->text()));
  EXPECT_EQ("63.49", Ui.Clipboard);
}

TEST_F(CalculatorWindow, UpdateDataReloadsTheTablesButKeepsTheUsersChoices) {
  Start();
  TypeDecimals("3");
  TypeAmount("100");
  LeaveAmount();
  ASSERT_EQ("126.974", Ui.Clipboard);
  EditTable("Currency.dat", [](TClientDataSet &units) {
    ASSERT_TRUE(units.Locate("Name", TVarValue(std::string("Irish Pound"))));
    units.Edit();
    units.FieldByName("Value").SetAsFloat(0.8);
    units.Post();
    units.Append();
    units.FieldByName("Name").SetAsString("Maltese Lira");
    units.FieldByName("Value").SetAsFloat(0.4293);
    units.FieldByName("Text_Based").SetAsBoolean(true);
    units.FieldByName("Text").SetAsString("Lm");
    units.Post();
  });
  Click(Form->btnUpdate);
  EXPECT_EQ(1, Ui.BusyCount);
  EXPECT_EQ(0, Ui.BusyDepth);
  EXPECT_EQ("3", Str(Form->cbbDecimals->currentText()));
  EXPECT_EQ("Irish Pound", Form->dbcFind->Text());
  EXPECT_EQ("Euro", Form->dbcbAppend->Text());
  EXPECT_EQ("125.000", Str(Form->edtResult->text())) << "worked out with the value just fetched";
  EXPECT_EQ("125.000", Ui.Clipboard);
  EXPECT_GE(Form->dbcFind->findText("Maltese Lira"), 0);
  Pick(Form->dbcbAppend, "Maltese Lira");
  EXPECT_EQ("Lm", Str(Form->lblAppCurr->text()));
  EXPECT_EQ("53.663", Str(Form->edtResult->text())); // 100 x 0.4293 / 0.8
}

TEST_F(CalculatorWindow, FailedUpdateIsShownAndTheWindowStays) {
  Start();
  fs::remove(FDir / "data" / "Categories.Cfg");
  Ui.ExpectError(LoadErrorNow());
  Click(Form->btnUpdate);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(0, Ui.BusyDepth);
}

TEST_F(CalculatorWindow, FailedModeSwitchIsShownAndTheWindowStays) {
  Start();
  fs::remove(FDir / "data" / "Length.dat");
  ExpectSelector("lengths", mrOk);
  Ui.ExpectError(LoadErrorNow());
  Click(Form->btnMode);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(1, Ui.BusyCount);
  EXPECT_EQ(0, Ui.BusyDepth) << "the hourglass goes when the error passes";
}

TEST_F(CalculatorWindow, HelpAboutAndClose) {
  Start();
  Click(Form->SpeedButton1);
  EXPECT_EQ(std::vector<int>{3000}, Ui.HelpShown);
  Ui.ExpectDialog<TfAboutUS>([](TfAboutUS &about) {
    EXPECT_EQ("Ns Converter", Str(about.lblTytle->text()));
    EXPECT_EQ(about.lblTytle->geometry().right() + 1 + 4, about.lblTm->x());
    EXPECT_EQ(about.lblTm->geometry().right() + 1 + 4, about.lblVersion->x());
    keyboard::Activate(about);
    Click(about.btnOK);
    return static_cast<TModalResult>(about.result());
  });
  Click(Form->BitBtn1);
  Press(Qt::Key_Escape);
  EXPECT_FALSE(Form->isVisible()) << "Esc presses Close";
}

TEST_F(CalculatorWindow, LoadFailureAtStartIsShownAndEndsTheProgram) {
  fs::remove(FDir / "data" / "Currency.dat");
  Ui.ExpectInformation(LoadErrorNow());
  Start();
  EXPECT_FALSE(Form->DataLoaded());
  EXPECT_TRUE(Application().Terminated());
  EXPECT_EQ("", Str(Form->lblMode->text()));
}

} // namespace
