#pragma once
// "Advanced Options": the mode's three words (the word for one of its units and the captions of
// the name and symbol fields), typed straight into the settings record. There is no cancel: closing
// the dialog in any way keeps what was typed; the window stores the record afterwards.
#include <QDialog>

class QLabel;
class QPushButton;
class TDBEdit;

namespace config {

class TdmTallyset;

class TfAdvanced : public QDialog {
  Q_OBJECT
public:
  explicit TfAdvanced(TdmTallyset &dm, QWidget *owner = nullptr);

  QLabel *Label1;       // "Unit :"
  TDBEdit *DBEdit1;     // settings field Unit
  QLabel *Label2;       // "Name :"
  TDBEdit *DBEdit2;     // settings field U_Name
  QLabel *Label3;       // "Symbol :"
  TDBEdit *DBEdit3;     // settings field U_Symbol
  QPushButton *BitBtn1; // OK

  // The Unit editor has the focus first.
  void FormShow();

protected:
  void showEvent(QShowEvent *event) override;
  void done(int result) override;

private:
  void WritePendingEdits();
};

} // namespace config
