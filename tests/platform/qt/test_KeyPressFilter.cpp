#include "Application.h"
#include "Exceptions.h"
#include "KeyPressFilter.h"
#include "QtTestUi.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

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
