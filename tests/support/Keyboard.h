#pragma once
// A user at the keyboard and the mouse. Keys go where a real key press goes: to the focused widget
// of the active window, or to the list of a drop-down that is open, so the focus chain, Tab, Enter,
// Esc and the default buttons decide where they land. Clicks go to a control at its middle.
//
//   Activate(*Form);            // the window comes to the front, its focus where it left it
//   Type("100");                // into whatever has the focus
//   Press(Qt::Key_Tab);         // on to the next control
//   Click(Form->btnClac);
//   Choose(Form->dbcbAppend, "Deutsche Mark");  // opens the list, arrows down to it, Enter
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

namespace keyboard {

// Where the next key lands: the open drop-down list, else the focused widget.
inline QWidget *KeyTarget() {
  if (QWidget *popup = QApplication::activePopupWidget())
    return popup->focusWidget() ? popup->focusWidget() : popup;
  return QApplication::focusWidget();
}

// Brings window to the front and waits until it is the active window.
// (A dialog counts as active while its owner is; the keys go to the one that really is.)
inline void Activate(QWidget &window) {
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.window(); }))
      << window.windowTitle().toStdString() << " did not become the active window";
}

// Types text key by key; each key goes wherever the focus is when it is pressed.
inline void Type(const QString &text) {
  for (const QChar c : text) {
    QWidget *target = KeyTarget();
    ASSERT_NE(nullptr, target) << "no widget has the focus to type '" << QString(c).toStdString() << "'";
    QTest::keyClicks(target, QString(c));
  }
}

inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget *target = KeyTarget();
  ASSERT_NE(nullptr, target) << "no widget has the focus for key " << key;
  QTest::keyClick(target, key, modifiers);
}

inline void Tab(int times = 1) {
  for (int i = 0; i < times; ++i)
    Press(Qt::Key_Tab);
}

// Puts text on the clipboard and pastes it with Ctrl+V where the focus is.
inline void Paste(const QString &text) {
  QGuiApplication::clipboard()->setText(text);
  Press(Qt::Key_V, Qt::ControlModifier);
}

inline void Click(QWidget *control, Qt::MouseButton button = Qt::LeftButton) {
  ASSERT_NE(nullptr, control);
  ASSERT_TRUE(control->isVisible() && control->isEnabled())
      << control->objectName().toStdString() << " cannot be clicked";
  QTest::mouseClick(control, button, Qt::NoModifier, control->rect().center());
}

// Opens a drop-down with a click, goes down the list with the arrow keys to item and takes it
// with Enter.
inline void Choose(QComboBox *combo, const QString &item) {
  ASSERT_GE(combo->findText(item), 0) << "no item " << item.toStdString();
  // An editable drop-down opens at its arrow; a click on its text only puts the cursor there.
  const QPoint at =
      combo->isEditable() ? QPoint(combo->width() - 6, combo->height() / 2) : combo->rect().center();
  QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, at);
  QAbstractItemView *list = combo->view();
  ASSERT_TRUE(list->isVisible()) << "the list did not open";
  list->setFocus(Qt::PopupFocusReason);
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0; i < combo->count() && list->currentIndex().data().toString() != item; ++i)
    QTest::keyClick(list, Qt::Key_Down);
  ASSERT_EQ(item.toStdString(), list->currentIndex().data().toString().toStdString());
  QTest::keyClick(list, Qt::Key_Return);
}

} // namespace keyboard
