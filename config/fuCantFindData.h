#pragma once
// The missing-data dialog: the initialisation file names a data folder that lacks the current
// mode's files. The user types another folder into the initialisation record's ServerPath and
// presses OK, or gives up with "Exit Tallyset".
#include <QDialog>

class QLabel;
class QPushButton;
class TDBEdit;

namespace config {

class TdmTallyset;

class TfCantFindData : public QDialog {
  Q_OBJECT
public:
  explicit TfCantFindData(TdmTallyset &dm, QWidget *owner = nullptr);

  QLabel *Label1;       // "The initialisation file point to the data path:"
  QLabel *DBText1;      // the initialisation record's ServerPath, in bold
  QLabel *Label2;       // "Which does not contain the necessary data files"
  QLabel *Label3;       // "Type in a location for the data files "
  TDBEdit *DBEdit1;     // the initialisation record's ServerPath
  QLabel *Label4;       // "and press"
  QPushButton *BitBtn1; // OK
  QLabel *Label5;       // "Or"
  QPushButton *BitBtn2; // "Exit Tallyset"

  // Shows the path the initialisation record names now.
  void FormShow();
  void BitBtn1Click();

protected:
  void showEvent(QShowEvent *event) override;

private:
  TdmTallyset &FDm;
};

} // namespace config
