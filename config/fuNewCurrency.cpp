#include "config/fuNewCurrency.h"

#include "qt/Application.h"
#include "shared/FormControls.h"
#include "ui/UiPorts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace config {

TfNewCurrency::TfNewCurrency(QWidget *owner)
    : QDialog(owner), Label1(new QLabel(QStringLiteral("Name"), this)), edtCurrName(new QLineEdit(this)),
      BitBtn1(MakeButton<QPushButton>(this, "OK", {48, 72, 75, 25})),
      BitBtn2(MakeButton<QPushButton>(this, "Cancel", {136, 72, 75, 25})) {
  setWindowTitle(QStringLiteral("New Currency"));
  setFixedSize(259, 112);
  Label1->setGeometry(16, 12, 225, 16);
  edtCurrName->setGeometry(16, 32, 225, 21);
  Label1->setBuddy(edtCurrName);
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { done(mrCancel); }));
}

void TfNewCurrency::FormShow() {
  edtCurrName->clear();
  edtCurrName->setFocus();
}

void TfNewCurrency::BitBtn1Click() {
  BitBtn1->setFocus();
  done(mrOk);
}

// Only a completely empty name is refused here: a name of blanks goes on to the unit-record
// checks, which refuse it with the same words as any other empty name.
void TfNewCurrency::FormCloseQuery(bool &CanClose) {
  if (result() == mrOk && edtCurrName->text().isEmpty()) {
    MessageDlg("You have to give the new currency a name!", TMsgDlgType::mtInformation, mbOK);
    CanClose = false;
  }
}

void TfNewCurrency::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (const QScreen *screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
  Application().Guard([this] { FormShow(); });
}

void TfNewCurrency::done(int result) {
  setResult(result);
  bool CanClose = true;
  Application().Guard([&] { FormCloseQuery(CanClose); });
  if (!CanClose) {
    setResult(mrNone); // the dialog stays open, waiting for a name
    return;
  }
  QDialog::done(result);
}

} // namespace config
