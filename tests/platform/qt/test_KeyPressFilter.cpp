#include "Application.h"
#include "Exceptions.h"
#include "KeyPressFilter.h"
#include "QtTestUi.h"

#include <gtest/gtest.h>

#include <QApplication>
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

} // namespace
