#pragma once
// The two questions of the spreadsheet add-in, each a small modal dialog with Yes, No and Help:
// whether to convert the selected cells only (asked when the user stops converting dependent
// cells) and whether to go on with inserting a row or column.
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

class TAddinQuestion : public QDialog {
  Q_OBJECT
public:
  TAddinQuestion(QWidget *owner, const QString &caption, QSize clientSize, int helpTopic);

  void FormCreate();  // the help file of the installation folder
  // Grows the texts to what they need with the font in use, and the dialog with them.
  void FitTexts();
  void BitBtn3Click(); // help on the question

  QLabel *StaticText1;
  QLabel *StaticText2;
  QPushButton *BitBtn1; // Yes
  QPushButton *BitBtn2; // No
  QPushButton *BitBtn3; // Help
  std::string HelpFile;
  int HelpTopic;
};

class TfrmConvertDependencies : public TAddinQuestion {
  Q_OBJECT
public:
  explicit TfrmConvertDependencies(QWidget *owner = nullptr);
};

class TfrmInsetRowColDialog : public TAddinQuestion {
  Q_OBJECT
public:
  explicit TfrmInsetRowColDialog(QWidget *owner = nullptr);
};

// Each shows its question modally and frees it; true when the answer is Yes.
bool AskConvertSelectedOnly(QWidget *owner);
bool AskInsertRowCol();
