#include "qt/DBCheckControls.h"

#include "qt/Application.h"
#include "sysutils/Exceptions.h"

#include <QLineEdit>

// Check box -------------------------------------------------------------------------------------

TDBCheckBox::TDBCheckBox(QWidget *parent) : TDBCheckBox(QString(), parent) {}

TDBCheckBox::TDBCheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent), FLink([this] { Refresh(); }, [] {}) {
  connect(this, &QAbstractButton::clicked, this,
          GuardedWith<bool>([this](bool checked) { UserToggled(checked); }));
}

void TDBCheckBox::Refresh() {
  if (FShowing)
    return;
  bool checked = false;
  if (TField *field = FLink.Field()) {
    // A value that reads as no Boolean at all shows unchecked rather than breaking the
    // dataset operation that told the box of it.
    try {
      checked = field->AsBoolean();
    } catch (const Exception &) {
      checked = false;
    }
  }
  ShowChecked(checked);
}

void TDBCheckBox::ShowChecked(bool checked) {
  if (isChecked() == checked)
    return;
  setChecked(checked);
  Clicked();
}

void TDBCheckBox::UserToggled(bool checked) {
  TField *field = FLink.Field();
  // Starting the edit tells the bound controls; the box must keep the user's tick meanwhile.
  FShowing = true;
  const bool editing = field && FLink.StartEdit();
  FShowing = false;
  if (!editing) {
    setChecked(!checked); // nothing to write into: the tick does not stay
    return;
  }
  try {
    field->SetAsBoolean(checked);
  } catch (...) {
    Refresh();
    throw;
  }
  Clicked();
}

void TDBCheckBox::Clicked() {
  if (OnClick)
    Application().Guard(OnClick);
}

// Combo box -------------------------------------------------------------------------------------

TDBComboBox::TDBComboBox(QWidget *parent)
    : QComboBox(parent), FLink([this] { Refresh(); }, [this] { UpdateRecord(); }) {
  connect(this, &QComboBox::activated, this, GuardedWith<int>([this](int i) { UserPicked(i); }));
  SetStyle(csDropDown);
}

void TDBComboBox::SetStyle(TComboStyle style) {
  setEditable(style == csDropDown);
  if (QLineEdit *edit = lineEdit()) {
    // Typed text goes into the field, never into the list of items.
    setInsertPolicy(QComboBox::NoInsert);
    connect(edit, &QLineEdit::textEdited, this, Guarded([this] { UserTyped(); }));
  }
  Refresh();
}

void TDBComboBox::SetItems(const std::vector<std::string> &items) {
  clear();
  for (const std::string &item : items)
    addItem(QString::fromStdString(item));
  Refresh();
}

void TDBComboBox::Refresh() {
  if (FStarting)
    return;
  TField *field = FLink.Field();
  ShowText(field ? QString::fromStdString(field->AsString()) : QString());
  FModified = false;
}

// A fixed list shows nothing for a value that is not one of its items.
void TDBComboBox::ShowText(const QString &text) {
  setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
  if (isEditable())
    setEditText(text);
}

void TDBComboBox::UserTyped() {
  // Starting the edit refreshes the bound controls; the user's typing must survive it.
  FStarting = true;
  const bool editing = FLink.Field() && FLink.StartEdit();
  FStarting = false;
  FModified = editing;
  Changed();
}

void TDBComboBox::UserPicked(int index) {
  if (index < 0 || index >= count())
    return;
  const std::string text = itemText(index).toStdString();
  FStarting = true;
  TField *field = FLink.Field();
  const bool editing = field && FLink.StartEdit();
  FStarting = false;
  FModified = false;
  try {
    if (editing)
      field->SetAsString(text);
    else
      Refresh(); // nothing to write into: the pick does not stay
  } catch (...) {
    Refresh();
    throw;
  }
  Changed();
}

void TDBComboBox::UpdateRecord() {
  TField *field = FLink.Field();
  if (!FModified || !field)
    return;
  // A text the field refuses stays pending, so the user can correct it.
  field->SetAsString(Text());
  FModified = false;
}

void TDBComboBox::Changed() {
  if (OnChange)
    Application().Guard(OnChange);
}

void TDBComboBox::focusOutEvent(QFocusEvent *event) {
  Application().Guard([this] { UpdateRecord(); });
  QComboBox::focusOutEvent(event);
}
