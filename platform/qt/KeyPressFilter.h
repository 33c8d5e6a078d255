#pragma once
// Key-press handlers as the product's windows write them: the handler sees the typed character
// and may drop it by setting it to 0. Control keys arrive as their character codes: backspace 8,
// Ctrl+C 3, Ctrl+V 22, Ctrl+X 24 (Ctrl+letter as the letter's position in the alphabet; the other
// keys that copy, paste and cut, such as Shift+Insert, arrive as those same codes). Keys that type
// no character (arrows, Delete, function keys) never reach the handler, and neither do Tab and
// Shift+Tab: they move the focus to the next control instead of typing, so a handler that drops
// what is not a digit cannot keep the focus in its box.
//
// Text that is pasted (with the keyboard, the context menu or the middle mouse button) goes
// through the handler character by character, as if it were typed: what the handler drops is left
// out. A paste key that the handler drops pastes nothing. Text dragged onto the box is refused.
#include <QObject>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

using TKeyPressEvent = std::function<void(char32_t &key)>;

// The character a key event types, or 0 for a key that types none (Tab and Shift+Tab included).
char32_t KeyCharOf(const QKeyEvent &event);

class TKeyPressFilter : public QObject {
  Q_OBJECT
public:
  // Filters the keys of control (and, for an editable combo box, of its edit); a child of control.
  TKeyPressFilter(QWidget *control, TKeyPressEvent onKeyPress);

  // Inserts text at the cursor of the filtered edit, without the characters the handler drops.
  void InsertFiltered(const QString &text);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  bool KeyPress(QKeyEvent &event);
  bool ContextMenu(QObject *watched, QEvent &event);
  bool MiddleButton(QEvent &event);
  bool RunHandler(char32_t &key);
  TKeyPressEvent FOnKeyPress;
  QWidget *FControl;
  QLineEdit *FEdit; // where typing lands: the control itself or the edit of an editable combo box
};

// The key-press handler of a box that takes a count (the decimal places): digits and backspace,
// every other key dropped. Copy, paste and cut are dropped too: a pasted text could bring a sign
// or letters the box has no meaning for.
void DigitsOnlyKeyPress(char32_t &key);

// Installs handler as the key-press event of control; the handler runs through the guard.
TKeyPressFilter *SetOnKeyPress(QWidget *control, TKeyPressEvent handler);
