#include "qt/KeyPressFilter.h"

#include "qt/Application.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <memory>

namespace {

constexpr char32_t CopyKey = 3, PasteKey = 22, CutKey = 24;

QString ClipboardText(QClipboard::Mode mode) {
  const QClipboard *clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text(mode) : QString();
}

} // namespace

char32_t KeyCharOf(const QKeyEvent &event) {
  // Qt gives Tab the text "\t"; it is focus movement, never typing.
  if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab)
    return 0;
  if (event.key() == Qt::Key_Backspace)
    return 8;
  // Every key the platform binds to copy, paste or cut counts as the Ctrl+letter key.
  if (event.matches(QKeySequence::Paste))
    return PasteKey;
  if (event.matches(QKeySequence::Copy))
    return CopyKey;
  if (event.matches(QKeySequence::Cut))
    return CutKey;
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
    : QObject(control), FOnKeyPress(std::move(onKeyPress)), FControl(control),
      FEdit(qobject_cast<QLineEdit *>(control)) {
  // Keys pressed in an editable combo box reach the box, which hands them to its edit without
  // any filter seeing them there; keys sent to the edit itself reach it directly. Watching both
  // sees each key once.
  control->installEventFilter(this);
  if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit()) {
    FEdit = combo->lineEdit();
    FEdit->installEventFilter(this);
  }
  if (FEdit)
    FEdit->setAcceptDrops(false);
}

bool TKeyPressFilter::RunHandler(char32_t &key) {
  if (FOnKeyPress)
    Application().Guard([&] { FOnKeyPress(key); });
  return key != 0;
}

void TKeyPressFilter::InsertFiltered(const QString &text) {
  if (!FEdit || FEdit->isReadOnly())
    return;
  QString kept;
  for (const char32_t c : text.toUcs4()) {
    char32_t key = c;
    if (RunHandler(key))
      kept += QString::fromUcs4(&key, 1);
  }
  // Nothing left to paste leaves the text and its selection as they were, as a dropped key does.
  if (!kept.isEmpty())
    FEdit->insert(kept);
}

bool TKeyPressFilter::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::KeyPress:
    return KeyPress(*static_cast<QKeyEvent *>(event));
  case QEvent::ContextMenu:
    return ContextMenu(watched, *event);
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
    return watched == FEdit && MiddleButton(*event);
  default:
    return QObject::eventFilter(watched, event);
  }
}

bool TKeyPressFilter::KeyPress(QKeyEvent &event) {
  char32_t key = KeyCharOf(event);
  // The other control keys type nothing into a box: they are its commands (select all, undo),
  // left to it.
  const bool command = key < 32 && key != 8 && key != CopyKey && key != PasteKey && key != CutKey;
  if (key == 0 || command)
    return false;
  if (!RunHandler(key))
    return true; // a dropped key never reaches the control
  if (key == PasteKey && FEdit && event.matches(QKeySequence::Paste)) {
    InsertFiltered(ClipboardText(QClipboard::Clipboard));
    return true;
  }
  return false;
}

// The edit's own menu, whose Paste goes through the handler.
bool TKeyPressFilter::ContextMenu(QObject *watched, QEvent &event) {
  if (watched != FEdit)
    return false;
  std::unique_ptr<QMenu> menu(FEdit->createStandardContextMenu());
  for (QAction *action : menu->actions()) {
    if (action->objectName() != QLatin1String("edit-paste"))
      continue;
    action->disconnect();
    connect(action, &QAction::triggered, this, [this] {
      char32_t key = PasteKey;
      if (RunHandler(key))
        InsertFiltered(ClipboardText(QClipboard::Clipboard));
    });
  }
  menu->exec(static_cast<QContextMenuEvent &>(event).globalPos());
  return true;
}

// The middle button pastes the text selected elsewhere, where the system has such a selection.
bool TKeyPressFilter::MiddleButton(QEvent &event) {
  const auto &mouse = static_cast<QMouseEvent &>(event);
  const QClipboard *clipboard = QGuiApplication::clipboard();
  if (mouse.button() != Qt::MiddleButton || !clipboard || !clipboard->supportsSelection())
    return false;
  if (event.type() == QEvent::MouseButtonRelease && !FEdit->isReadOnly()) {
    FEdit->setCursorPosition(FEdit->cursorPositionAt(mouse.position().toPoint()));
    FEdit->deselect();
    InsertFiltered(ClipboardText(QClipboard::Selection));
  }
  return true;
}

void DigitsOnlyKeyPress(char32_t &key) {
  if (!(key >= U'0' && key <= U'9') && key != 8)
    key = 0;
}

TKeyPressFilter *SetOnKeyPress(QWidget *control, TKeyPressEvent handler) {
  return new TKeyPressFilter(control, std::move(handler)); // owned by control
}
