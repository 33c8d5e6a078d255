#include "fNewCatU.h"

#include "Application.h"
#include "UiPorts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLabel *MakeLabel(QWidget *parent, const char *caption, int y) {
  auto *label = new QLabel(QString::fromLatin1(caption), parent);
  label->move(16, y);
  label->adjustSize();
  return label;
}

QLineEdit *MakeEdit(QWidget *parent, int y) {
  auto *edit = new QLineEdit(parent);
  edit->setGeometry(16, y, 233, 21);
  return edit;
}

QPushButton *MakeButton(QWidget *parent, const char *caption, int x) {
  auto *button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setGeometry(x, 124, 75, 25);
  return button;
}

} // namespace

TfNewCat::TfNewCat(QWidget *owner)
    : QDialog(owner), Label1(MakeLabel(this, "Mode Name", 10)), edtName(MakeEdit(this, 28)),
      Label2(MakeLabel(this, "Description", 58)), edtDescription(MakeEdit(this, 76)),
      BitBtn1(MakeButton(this, "OK", 56)), BitBtn2(MakeButton(this, "Cancel", 144)) {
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
