#include "KeyPressFilter.h"

#include "Application.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

char32_t KeyCharOf(const QKeyEvent &event) {
  // Qt gives Tab the text "\t"; it is focus movement, never typing.
  if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab)
    return 0;
  if (event.key() == Qt::Key_Backspace)
    return 8;
  const bool ctrl = event.modifiers() & Qt::ControlModifier;
  if (ctrl && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
    return static_cast<char32_t>(event.key() - Qt::Key_A + 1);
  const QString text = event.text();
  if (text.isEmpty())
    return 0;
  const auto code = text.toUcs4();
  return code.isEmpty() ? 0 : code.front();
}

TKeyPressFilter::TKeyPressFilter(QWidget *control, TKeyPressEvent onKeyPress)
    : QObject(control), FOnKeyPress(std::move(onKeyPress)) {
  // An editable combo box types into its edit; filtering both would see a key twice.
  auto *combo = qobject_cast<QComboBox *>(control);
  QWidget *target = combo && combo->lineEdit() ? combo->lineEdit() : control;
  target->installEventFilter(this);
}

bool TKeyPressFilter::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress || !FOnKeyPress)
    return QObject::eventFilter(watched, event);
  char32_t key = KeyCharOf(*static_cast<QKeyEvent *>(event));
  if (key == 0)
    return false;
  Application().Guard([&] { FOnKeyPress(key); });
  return key == 0; // a dropped key never reaches the control
}

TKeyPressFilter *SetOnKeyPress(QWidget *control, TKeyPressEvent handler) {
  return new TKeyPressFilter(control, std::move(handler)); // owned by control
}
