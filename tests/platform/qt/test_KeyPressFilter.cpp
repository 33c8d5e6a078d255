#include "qt/Application.h"
#include "sysutils/Exceptions.h"
#include "qt/KeyPressFilter.h"
#include "QtTestUi.h"

#include "../../support/Keyboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace {

// The amount box's filter: digits, ',' and '.', backspace, copy, paste and cut.
void AmountKeys(char32_t &key) {
  const bool digit = key >= U'0' && key <= U'9';
  if (!digit && key != U',' && key != U'.' && key != 8 && key != 3 && key != 22 && key != 24)
    key = 0;
}

TEST(KeyPressFilter, KeyCodesAsTheHandlersSeeThem) {
  EnsureTestApplication();
  struct Case {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    QString Text;
    char32_t Expected;
  };
  const Case cases[] = {
      {Qt::Key_5, Qt::NoModifier, "5", U'5'},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
      {Qt::Key_C, Qt::ControlModifier, "\x03", 3},
      {Qt::Key_V, Qt::ControlModifier, "\x16", 22},
      {Qt::Key_X, Qt::ControlModifier, "\x18", 24},
      {Qt::Key_Insert, Qt::ShiftModifier, "", 22},  // the other paste key
      {Qt::Key_Insert, Qt::ControlModifier, "", 3}, // copy
      {Qt::Key_Delete, Qt::ShiftModifier, "", 24},  // cut
      {Qt::Key_Tab, Qt::NoModifier, "\t", 0},        // moves the focus, types nothing
      {Qt::Key_Backtab, Qt::ShiftModifier, "\t", 0}, // Shift+Tab, likewise
      {Qt::Key_Tab, Qt::ControlModifier, "\t", 0},
      {Qt::Key_I, Qt::ControlModifier, "\t", 9}, // Ctrl+I types character 9
      {Qt::Key_Left, Qt::NoModifier, "", 0},
      {Qt::Key_Delete, Qt::NoModifier, "", 0},
      {Qt::Key_unknown, Qt::NoModifier, "\xE2\x82\xAC", U'\u20AC'},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    QKeyEvent event(QEvent::KeyPress, c.Key, c.Modifiers, c.Text);
    EXPECT_EQ(c.Expected, KeyCharOf(event));
  }
}

TEST(KeyPressFilter, DroppedKeysNeverReachTheEdit) {
  EnsureTestApplication();
  QLineEdit edit;
  SetOnKeyPress(&edit, AmountKeys);
  QTest::keyClicks(&edit, "1a2,5-b.7");
  EXPECT_EQ("12,5.7", edit.text().toStdString());
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ("12,5.", edit.text().toStdString());
  QTest::keyClick(&edit, Qt::Key_Left); // moves the cursor: never filtered
  QTest::keyClicks(&edit, "9");
  EXPECT_EQ("12,59.", edit.text().toStdString());
}

// The decimal places box's handler: the ASCII digits and backspace pass, everything else is
// dropped, the characters next to the digits in the code table, other scripts' digits, the
// separators and signs an amount box would take, and copy, paste and cut.
TEST(KeyPressFilter, DigitsOnlyKeyPressKeepsDigitsAndBackspace) {
  struct Case {
    char32_t Key;
    bool Kept;
  };
  const Case cases[] = {
      {U'0', true},   {U'5', true},    {U'9', true},    {8, true},       {U'/', false},
      {U':', false},  {U'a', false},   {U' ', false},   {U'-', false},   {U'+', false},
      {U',', false},  {U'.', false},   {3, false},      {22, false},     {24, false},
      {9, false},     {13, false},     {127, false},    {U'\u0663', false}, {U'\uFF15', false},
  };
  for (const Case &c : cases) {
    char32_t key = c.Key;
    DigitsOnlyKeyPress(key);
    EXPECT_EQ(c.Kept ? c.Key : 0, key) << "key code " << static_cast<unsigned>(c.Key);
  }
}

// A box that takes only digits: Tab and Shift+Tab still move the focus out of it, and its handler
// never sees them.
TEST(KeyPressFilter, TabLeavesADigitsOnlyBox) {
  EnsureTestApplication();
  QWidget window;
  auto *before = new QLineEdit(&window);
  auto *digits = new QLineEdit(&window);
  auto *after = new QLineEdit(&window);
  before->setGeometry(0, 0, 80, 20);
  digits->setGeometry(0, 24, 80, 20);
  after->setGeometry(0, 48, 80, 20);
  std::vector<char32_t> seen;
  SetOnKeyPress(digits, [&](char32_t &key) {
    seen.push_back(key);
    if (key < U'0' || key > U'9')
      key = 0;
  });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  digits->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(digits, "4x2");
  QTest::keyClick(digits, Qt::Key_Tab);
  EXPECT_EQ(after, QApplication::focusWidget()) << "Tab moves on";
  digits->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(digits, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(before, QApplication::focusWidget()) << "Shift+Tab moves back";
  EXPECT_EQ("42", digits->text().toStdString());
  EXPECT_EQ((std::vector<char32_t>{U'4', U'x', U'2'}), seen) << "the handler saw only the typing";
}

TEST(KeyPressFilter, EditableComboBoxIsFilteredOnceAndHandlerErrorsAreGuarded) {
  TQtTestUi ui;
  QComboBox combo;
  combo.setEditable(true);
  int calls = 0;
  SetOnKeyPress(&combo, [&](char32_t &key) {
    ++calls;
    if (key == U'-' || key == U'+')
      key = 0;
    if (key == U'!')
      throw Exception("no such key");
  });
  QTest::keyClicks(combo.lineEdit(), "-2+6");
  EXPECT_EQ("26", combo.currentText().toStdString());
  EXPECT_EQ(4, calls);
  ui.ExpectError("no such key");
  QTest::keyClicks(combo.lineEdit(), "!");
}

// A window with a digits-only edit and an editable combo box that drops signs, both focused and
// typed into as the keyboard does it: the keys go to the focused widget, which for a combo box is
// the box itself, not its edit.
class FilteredWindow : public ::testing::Test {
protected:
  void SetUp() override {
    Amount->setGeometry(0, 0, 120, 22);
    Combo->setGeometry(0, 26, 120, 22);
    Combo->setEditable(true);
    Combo->addItems({"0", "2"});
    SetOnKeyPress(Amount, AmountKeys);
    SetOnKeyPress(Combo, [this](char32_t &key) {
      Seen.push_back(key);
      if (key == U'-' || key == U'+')
        key = 0;
    });
    Window.show();
    keyboard::Activate(Window);
  }

  TQtTestUi Ui;
  QWidget Window;
  QLineEdit *Amount = new QLineEdit(&Window);
  QComboBox *Combo = new QComboBox(&Window);
  std::vector<char32_t> Seen;
};

TEST_F(FilteredWindow, KeysTypedIntoTheFocusedComboBoxPassItsFilter) {
  keyboard::Click(Combo->lineEdit());
  ASSERT_EQ(Combo, QApplication::focusWidget()) << "a combo box takes the focus for its edit";
  Combo->lineEdit()->clear();
  keyboard::Type("-+a5");
  EXPECT_EQ("a5", Combo->currentText().toStdString());
  EXPECT_EQ((std::vector<char32_t>{U'-', U'+', U'a', U'5'}), Seen) << "each key seen once";
  keyboard::Press(Qt::Key_Tab);
  EXPECT_EQ(Amount, QApplication::focusWidget());
}

TEST_F(FilteredWindow, PastedTextIsFilteredAsIfTyped) {
  struct Case {
    QWidget *Box;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    QString Clipboard;
    std::string Expected;
  };
  const Case cases[] = {
      {Amount, Qt::Key_V, Qt::ControlModifier, "EUR 1,234.50-", "1,234.50"},
      {Amount, Qt::Key_Insert, Qt::ShiftModifier, "x-9y", "9"},
      {Amount, Qt::Key_V, Qt::ControlModifier, "abc", ""},
      {Combo, Qt::Key_V, Qt::ControlModifier, "-3", "3"},
      {Combo, Qt::Key_Insert, Qt::ShiftModifier, "+-6", "6"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Clipboard.toStdString());
    keyboard::Click(c.Box);
    QLineEdit *edit = c.Box == Combo ? Combo->lineEdit() : Amount;
    edit->clear();
    QGuiApplication::clipboard()->setText(c.Clipboard);
    keyboard::Press(c.Key, c.Modifiers);
    EXPECT_EQ(c.Expected, edit->text().toStdString());
  }
}

TEST_F(FilteredWindow, APasteKeyTheHandlerDropsPastesNothing) {
  auto *digits = new QLineEdit(&Window);
  digits->setGeometry(0, 52, 120, 22);
  digits->show();
  SetOnKeyPress(digits, [](char32_t &key) {
    if (key < U'0' || key > U'9')
      key = 0; // digits only: Ctrl+V is no digit
  });
  keyboard::Click(digits);
  keyboard::Type("12");
  keyboard::Paste("34");
  EXPECT_EQ("12", digits->text().toStdString());
  EXPECT_FALSE(digits->acceptDrops()) << "nor can text be dragged in";
}

} // namespace
