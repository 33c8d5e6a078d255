#pragma once
// The window of the word-processor add-in: a modal dialog over the host document. The user picks
// the unit to find and the unit to append or replace with, and steps through the document with
// Find Next, Append (Replace) and Append All (Replace All); the dialog shows the amount found and
// its conversion and offers the options of the conversion. When the user had selected a passage
// before starting, it can work through the numbers of that passage instead (free number
// selection mode).
//
// Its working logic lives in the window-free TNumiselWork it owns, which the batch command runs
// too; the dialog turns its controls into calls there and shows what comes back.
#include "wordaddin/NumiselWorkU.h"
#include "shared/StylePicker.h"

#include <QDialog>
#include <QFrame>

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTimer;
class QToolButton;
class TDBLookupComboBox;
class TdmEuro;
class TfrmCatSelect;

namespace wordaddin {

// A tab control whose tabs only change captions: one body of controls under a row of tabs.
class TTabControl : public QFrame {
  Q_OBJECT
public:
  explicit TTabControl(QWidget *parent);
  QTabBar *Tabs;

protected:
  void resizeEvent(QResizeEvent *event) override;
};

class TfNumisel : public QDialog {
  Q_OBJECT
public:
  explicit TfNumisel(QWidget *owner = nullptr); // FormCreate
  ~TfNumisel() override;                        // FormDestroy
  TfNumisel(const TfNumisel &) = delete;
  TfNumisel &operator=(const TfNumisel &) = delete;

  // Called by the library's object, in this order: Connect, Prepare, then ShowDialog as often as
  // the host runs the add-in.
  bool Connect(const TVariant &app);
  void Prepare();
  // Modal; an error escaping the dialog's loop is swallowed.
  void ShowDialog();

  // Handlers.
  void ApplySettings(const TDMConfigRec &settings);
  void FormShow();
  void CollectFreeNumbers();
  void UpdateModeLayout();
  void UpdateHeight();
  void UpdateLabels();
  void btnFindNextClick();
  void btnAppendClick();
  void btnReplaceAllClick();
  void NextAmount();
  void dbcFindEnter();
  void dbcFindClick();
  void dbcFindKeyUp() { dbcFindClick(); }
  void dbcbAppendEnter();
  void dbcbAppendClick();
  void dbcbAppendKeyUp() { dbcbAppendClick(); }
  void btnFlipClick();
  void TabControl1Change();
  void cbbDecimalsChange();
  void cmbSearchDirectionChange();
  void cbxRepalseFormatChange();
  void cbxParenthesesChange();
  void cbxCurrPosChange();
  void cbxUseSymbolClick();
  void cbxNumberFormatChange();
  void btnMoreLessClick();
  void btnFormatClick();
  void btnModeClick();
  void btnUpdateClick();
  void btnCloseClick();
  void SpeedButton1Click();
  void btnAboutClick();
  void Timer1Timer();

  // Controls, with the names users and tests know them by.
  QPlainTextEdit *memFreeText;
  TTabControl *TabControl1;
  QToolButton *btnMode;
  QLabel *lblMode;
  QPushButton *btnUpdate;
  QLabel *Label1;
  TDBLookupComboBox *dbcFind;
  QLabel *lblFindCurr;
  QPushButton *btnFlip;
  QLabel *lblAppend;
  TDBLookupComboBox *dbcbAppend;
  QLabel *lblAppCurr;
  QPushButton *btnFindNext;
  QPushButton *btnAppend;
  QPushButton *btnReplaceAll;
  QPushButton *btnClose;
  QToolButton *SpeedButton1; // Help
  QPushButton *btnAbout;
  QLabel *Label6;
  QComboBox *cbbDecimals;
  QLabel *lblSearch;
  QComboBox *cmbSearchDirection;
  QFrame *Panel1;
  QLabel *Label4;
  QLabel *lblAppendWith;
  QLabel *lblFoundSymbol;
  QLabel *lblFoundValue;
  QLabel *lblReplaceSymbol;
  QLabel *lblReplaceValue;
  QPushButton *btnMoreLess;
  QFrame *pnlMore;
  QLabel *Label3;
  QComboBox *cbxRepalseFormat;
  QLabel *lblParentheses;
  QComboBox *cbxParentheses;
  QLabel *Label2;
  QComboBox *cbxCurrPos;
  QPushButton *btnFormat;
  QFrame *pnlFreeMode;
  QLabel *lblInfo;
  QCheckBox *cbxUseSymbol;
  QLabel *lblFormat;
  QComboBox *cbxNumberFormat;
  QTimer *Timer1;

  // The working logic: engines, options and the action bodies.
  TNumiselWork Work;
  bool FreeMode = false;
  int FreeCount = 0;
  TTextStyleFlags Style;
  std::unique_ptr<TfrmCatSelect> ModeSelector;
  QWidget *FrontWindow = nullptr; // the window the timer keeps in front
  TVariant WordApplication;
  TdmEuro *DataModule = nullptr; // not owned: the library's object makes it
  std::string HelpFile;
  int HelpContext = 69050;

  static constexpr int DialogWidth = 440;
  // The outer heights of UpdateHeight: the window with its frame.
  static constexpr int NormalOpenHeight = 296, NormalClosedHeight = 213;
  static constexpr int FreeOpenHeight = 326, FreeClosedHeight = 243;

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void CreateControls();
  void CreateUnitRows(QWidget *tab);
  void CreateActionButtons(QWidget *tab);
  void CreatePreview(QWidget *tab);
  void CreateOptionsPanel(QWidget *tab);
  void CreateFreeModePanel(QWidget *tab);
  void NameControls();
  void ConnectHandlers();
  void ShowModeName(const std::string &displayName);
  void PlaceInfoLine();
  int FreeLineCount() const;
  void LocateUnit(TDBLookupComboBox *box, const std::string &name);
  // Find Next, Append and Append All: the engine's operation around the body, ended in every
  // case; releaseFront lets the timer leave the host in front while the body runs.
  template <class F> void RunAction(bool releaseFront, F body);
};

} // namespace wordaddin
