/*
 * Builds the dialog shown when the data folder lacks the mode's files: fixed labels, a bold label
 * holding the initialisation record's ServerPath, an edit bound to the same field, and the OK and
 * "Exit Tallyset" buttons. Each showing copies the current path into the bold label and focuses
 * the edit. OK writes the typed path into the record and ends with mrOk; Exit ends with mrCancel
 * without writing.
 */
#include "config/fuCantFindData.h"

#include "qt/Application.h"
#include "qt/DBControls.h"
#include "shared/FormControls.h"
#include "ui/UiPorts.h"
#include "config/dmuTallyset.h"

#include <QLabel>
#include <QPushButton>

namespace config {

namespace {

TDBEdit *MakeEdit(QWidget *parent, TDataSource &source) {
  auto *edit = new TDBEdit(parent);
  edit->setGeometry(16, 112, 361, 21);
  edit->SetDataSource(&source, "ServerPath");
  return edit;
}

} // namespace

TfCantFindData::TfCantFindData(TdmTallyset &dm, QWidget *owner)
    : QDialog(owner),
      Label1(MakeAutoSizeLabel(this, "The initialisation file point to the data path:", 16, 12)),
      DBText1(MakeAutoSizeLabel(this, "", 16, 32)),
      Label2(MakeAutoSizeLabel(this, "Which does not contain the necessary data files", 16, 56)),
      Label3(MakeAutoSizeLabel(this, "Type in a location for the data files ", 16, 92)),
      DBEdit1(MakeEdit(this, dm.dsInit)), Label4(MakeAutoSizeLabel(this, "and press", 16, 150)),
      BitBtn1(MakeButton<QPushButton>(this, "OK", {88, 145, 97, 25})),
      Label5(MakeAutoSizeLabel(this, "Or", 200, 150)),
      BitBtn2(MakeButton<QPushButton>(this, "Exit Tallyset", {232, 145, 97, 25})), FDm(dm) {
  setWindowTitle(QStringLiteral("Cant find data"));
  setFixedSize(394, 190);
  QFont bold = DBText1->font();
  bold.setBold(true);
  DBText1->setFont(bold);
  // The fixed width of 361 matches the edit below, so a long path is cut off rather than widening
  // the label.
  DBText1->setFixedWidth(361);
  Label3->setBuddy(DBEdit1);
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { done(mrCancel); }));
}

void TfCantFindData::FormShow() {
  // With the record closed or without a ServerPath field, the bold label is left empty.
  TField *path = FDm.cdsInit.Active() ? FDm.cdsInit.FindField("ServerPath") : nullptr;
  // The label is filled only here, so it keeps the path as it was at showing while the user types
  // a new one.
  DBText1->setText(path ? QString::fromStdString(path->AsString()) : QString());
  DBEdit1->setFocus();
}

// Leaving the edit box for the button writes what was typed into the record, as a click does.
void TfCantFindData::BitBtn1Click() {
  DBEdit1->UpdateRecord();
  // The record is written first, so on mrOk the caller already finds the new path in ServerPath.
  done(mrOk);
}

void TfCantFindData::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  Application().Guard([this] { FormShow(); });
}

} // namespace config
