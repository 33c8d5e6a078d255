#pragma once
// The new-unit dialog: asks for the name of a unit to add. The window sets its caption ("New "
// and the mode's word for a unit) and its label before each showing, and adds the unit itself.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace config {

class TfNewCurrency : public QDialog {
  Q_OBJECT
public:
  explicit TfNewCurrency(QWidget *owner = nullptr);

  QLabel *Label1; // "Name": the window puts the settings field U_Name here
  QLineEdit *edtCurrName;
  QPushButton *BitBtn1; // OK, the default button
  QPushButton *BitBtn2; // Cancel

  // Every showing starts with an empty name and the focus in the edit box.
  void FormShow();
  void BitBtn1Click();
  // Refuses to close with OK while the name is empty.
  void FormCloseQuery(bool &CanClose);

protected:
  void showEvent(QShowEvent *event) override;
  void done(int result) override;
};

} // namespace config
