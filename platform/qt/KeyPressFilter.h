#pragma once
// Key-press handlers as the product's windows write them: the handler sees the typed character
// and may drop it by setting it to 0. Control keys arrive as their character codes: backspace 8,
// Ctrl+C 3, Ctrl+V 22, Ctrl+X 24 (Ctrl+letter as the letter's position in the alphabet). Keys
// that type no character (arrows, Delete, function keys) never reach the handler, and neither do
// Tab and Shift+Tab: they move the focus to the next control instead of typing, so a handler that
// drops what is not a digit cannot keep the focus in its box.
#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

using TKeyPressEvent = std::function<void(char32_t &key)>;

// The character a key event types, or 0 for a key that types none (Tab and Shift+Tab included).
char32_t KeyCharOf(const QKeyEvent &event);

class TKeyPressFilter : public QObject {
  Q_OBJECT
public:
  // Filters the keys of control (and, for an editable combo box, of its edit); a child of control.
  TKeyPressFilter(QWidget *control, TKeyPressEvent onKeyPress);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  TKeyPressEvent FOnKeyPress;
};

// Installs handler as the key-press event of control; the handler runs through the guard.
TKeyPressFilter *SetOnKeyPress(QWidget *control, TKeyPressEvent handler);
