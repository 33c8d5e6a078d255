#pragma once
// The calculator window "Sumwise": the user picks a From and a To unit of the current mode, types
// an amount and sees the converted result, which is also put on the clipboard. The window owns its
// conversion engine; the data module and the mode selector are made by the program after the
// window and handed to it before it is shown.
#include <QWidget>

#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDBLookupComboBox;
class TdmEuro;
class TfrmCatSelect;
class tZelEuroConvert;
struct TDMConfigRec;

namespace calculator {

class TfNumisel : public QWidget {
  Q_OBJECT
public:
  explicit TfNumisel(QWidget *parent = nullptr);
  ~TfNumisel() override;
  TfNumisel(const TfNumisel &) = delete;
  TfNumisel &operator=(const TfNumisel &) = delete;

  // The data module whose unit table the lists show, and the selector the Mode button opens.
  void SetDataModule(TdmEuro *dataModule);
  void SetModeSelector(TfrmCatSelect *selector) { frmCatSelect = selector; }

  // Controls, with the names, captions and roles users and tests know them by.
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
  QLabel *Label2;
  QLineEdit *edtValue;
  QPushButton *btnClac;
  QLineEdit *edtResult;
  QLabel *Label6;
  QComboBox *cbbDecimals;
  QToolButton *SpeedButton1;
  QPushButton *BitBtn1;
  QPushButton *btnClose;
  QComboBox *cbxNumberFormat;
  QLabel *lblFormat;
  QLabel *lblAutoMod;
  QComboBox *cbxAutoMod;

  int HelpContext = 3000;
  std::string KeyBuffer;   // the last keys pressed, for the hidden clipboard-mode switch
  char DecimalChar = '.';  // separators of the number style in force; these two hold until a
  char ThousandChar = ','; // mode names a valid style, so amounts are read as "9,999.9" at first
  bool PadOneDecimal = false;

  // The engine, for a look at what it was given.
  const tZelEuroConvert &Converter() const { return *FConverter; }
  // False once the data could not be loaded at start (the program then ends).
  bool DataLoaded() const { return FDataLoaded; }

  // Event handlers. Qt's signals and the key and focus hooks call them through the
  // application's guard.
  void FormShow();
  void ApplySettings(TDMConfigRec &config);
  void dbcFindEnter();
  void dbcFindClick();
  void dbcFindKeyUp();
  void dbcbAppendEnter();
  void dbcbAppendClick();
  void dbcbAppendKeyUp();
  void btnFlipClick();
  void edtValueKeyPress(char32_t &key);
  void edtValueExit();
  void btnClacClick();
  void ShowResult();
  void cbbDecimalsChange();
  void cbxNumberFormatChange();
  void btnModeClick();
  void btnUpdateClick();
  void PasteOnActivate();
  void FormKeyDown(int key);
  void SpeedButton1Click();
  void BitBtn1Click();
  void btnCloseClick();
  void lblAutoModClick();

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void CreateControls();
  void CreateSelectionControls();
  void CreateAmountControls();
  void CreateButtons();
  void CreateHiddenControls();
  void PlaceBeforeClose(QLabel *label, QComboBox *combo);
  void ConnectHandlers();
  void ConnectUnitList(TDBLookupComboBox *list, void (TfNumisel::*onEnter)(), void (TfNumisel::*onClick)());
  void LocateUnit(TDBLookupComboBox *list, const std::string &name);
  bool IsFirstReceiver(QObject *watched) const;
  void ShowModeName(const std::string &displayName);

  std::unique_ptr<tZelEuroConvert> FConverter;
  TdmEuro *dmEuro = nullptr;             // not owned: made by the program after the window
  TfrmCatSelect *frmCatSelect = nullptr; // not owned, likewise
  bool FDataLoaded = true;
  bool FActivateHooked = false;     // the application's activation runs PasteOnActivate
};

} // namespace calculator
