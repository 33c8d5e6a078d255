/*
 * Builds the Advanced Options dialog: three rows, each a caption and an edit bound to the settings
 * source's Unit, U_Name or U_Symbol field, plus an OK button. Each showing centres the dialog on
 * its screen and puts the focus in the Unit edit. Every way of closing passes through done, which
 * writes the three edits' text into the record before the dialog ends.
 */
#include "config/fuAdvanced.h"

#include "qt/Application.h"
#include "qt/DBControls.h"
#include "ui/UiPorts.h"
#include "config/dmuTallyset.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace config {

namespace {

QLabel *MakeLabel(QWidget *parent, const char *caption, int y) {
  auto *label = new QLabel(QString::fromLatin1(caption), parent);
  // The caption sits 3 px below its edit's top and is right-aligned, so it lines up beside the
  // edit that starts at x 80.
  label->setGeometry(16, y + 3, 57, 16);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

TDBEdit *MakeEdit(QWidget *parent, TDataSource &source, const char *field, int y) {
  auto *edit = new TDBEdit(parent);
  edit->setGeometry(80, y, 121, 21);
  edit->SetDataSource(&source, field);
  return edit;
}

} // namespace

TfAdvanced::TfAdvanced(TdmTallyset &dm, QWidget *owner)
    : QDialog(owner), Label1(MakeLabel(this, "Unit :", 16)),
      DBEdit1(MakeEdit(this, dm.dsSettings, "Unit", 16)), Label2(MakeLabel(this, "Name :", 48)),
      DBEdit2(MakeEdit(this, dm.dsSettings, "U_Name", 48)), Label3(MakeLabel(this, "Symbol :", 80)),
      DBEdit3(MakeEdit(this, dm.dsSettings, "U_Symbol", 80)),
      BitBtn1(new QPushButton(QStringLiteral("OK"), this)) {
  setWindowTitle(QStringLiteral("Advanced Options"));
  setFixedSize(225, 152);
  Label1->setBuddy(DBEdit1);
  Label2->setBuddy(DBEdit2);
  Label3->setBuddy(DBEdit3);
  BitBtn1->setGeometry(75, 114, 75, 25);
  BitBtn1->setDefault(true);
  // OK goes through the overridden done, so typed text is written just as it is for Escape or the
  // close box.
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { done(mrOk); }));
}

void TfAdvanced::FormShow() {
  DBEdit1->setFocus();
}

void TfAdvanced::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (const QScreen *screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
  Application().Guard([this] { FormShow(); });
}

// Whatever way the dialog closes (OK, Escape, the close box), what was typed is in the record
// when the window stores it.
void TfAdvanced::done(int result) {
  Application().Guard([this] { WritePendingEdits(); });
  QDialog::done(result);
}

void TfAdvanced::WritePendingEdits() {
  // Each edit pushes its pending text into its field; an edit the user never touched changes
  // nothing.
  for (TDBEdit *edit : {DBEdit1, DBEdit2, DBEdit3})
    edit->UpdateRecord();
}

} // namespace config
