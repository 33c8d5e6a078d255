#pragma once
// The "New Mode" dialog: asks for the name of a new mode (which becomes its file name) and its
// description (the name the programs list and show). The mode selector owns one and shows it again
// for every new mode.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfNewCat : public QDialog {
  Q_OBJECT
public:
  explicit TfNewCat(QWidget *owner = nullptr);

  // Empties both edits, so the dialog never offers the names typed for the mode before.
  void ClearFields();

  QLabel *Label1; // "Mode Name"
  QLineEdit *edtName;
  QLabel *Label2; // "Description"
  QLineEdit *edtDescription;
  QPushButton *BitBtn1; // OK
  QPushButton *BitBtn2; // Cancel
};
