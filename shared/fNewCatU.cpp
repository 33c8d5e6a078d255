/*
 * Builds the New Mode dialog at fixed pixel positions: two labelled edits and OK and Cancel
 * buttons that end the modal run with mrOk or mrCancel. ClearFields readies it for each new
 * showing.
 */
#include "shared/fNewCatU.h"

#include "qt/Application.h"
#include "shared/FormControls.h"
#include "ui/UiPorts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Every edit shares the same left edge and size; only its top differs (28 for the name, 76 for the
// description).
QLineEdit *MakeEdit(QWidget *parent, int y) {
  auto *edit = new QLineEdit(parent);
  edit->setGeometry(16, y, 233, 21);
  return edit;
}

} // namespace

TfNewCat::TfNewCat(QWidget *owner)
    : QDialog(owner), Label1(MakeAutoSizeLabel(this, "Mode Name", 16, 10)), edtName(MakeEdit(this, 28)),
      Label2(MakeAutoSizeLabel(this, "Description", 16, 58)), edtDescription(MakeEdit(this, 76)),
      BitBtn1(MakeButton<QPushButton>(this, "OK", {56, 124, 75, 25})),
      BitBtn2(MakeButton<QPushButton>(this, "Cancel", {144, 124, 75, 25})) {
  setWindowTitle(QStringLiteral("New Mode"));
  setFixedSize(266, 165);
  Label1->setBuddy(edtName);
  Label2->setBuddy(edtDescription);
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { done(mrOk); }));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { done(mrCancel); }));
}

void TfNewCat::ClearFields() {
  edtName->clear();
  edtDescription->clear();
  edtName->setFocus();
}
