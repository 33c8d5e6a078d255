#pragma once
// The add-in's options dialog ("Valutrix XL"): the mode, the units to convert from and to, the
// decimals, what to do with the selection, whether the symbol goes into the cells' formats and
// whether dependent cells are converted. It works on the conversion frame's settings, engine and
// data module; the units it chooses go into the engine at once, also when the user cancels.
#include "shared/DMConfigRec.h"

#include <QDialog>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class TDBLookupComboBox;
class TdmEuro;
class TfrmCatSelect;
class tZelEuroConvert;

class TFConvererOptions : public QDialog {
  Q_OBJECT
public:
  explicit TFConvererOptions(QWidget *owner = nullptr);
  ~TFConvererOptions() override;

  void SetSources(TDMConfigRec &settings, tZelEuroConvert &converter, TdmEuro &dataModule);

  void LoadControls();
  void StoreSettings();
  // Handlers.
  void FormShow();
  void dbcFindClick();
  void dbcbAppendClick();
  void dbcFindEnter();
  void dbcbAppendEnter();
  void cbbDecimalsChange();
  void btnFlipClick();
  void btnModeClick();
  void btnUpdateClick();
  void cbConvertDependenciesClick();
  void SpeedButton1Click();
  void BitBtn1Click();
  // The form sees every key before the control that has the focus (its key preview), and leaves
  // each to that control.
  void FormKeyDown(int key, Qt::KeyboardModifiers shift);
  void FormKeyPress(char32_t &key);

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
  QLabel *Label3;
  QComboBox *cbxConvertMode;
  QComboBox *cbbDecimals;
  QLabel *Label6;
  QCheckBox *cbxInsertCurr;
  QCheckBox *cbConvertDependencies;
  QCheckBox *cbxShowOptions;
  QPushButton *btnClose; // OK
  QPushButton *BitBtn2;  // Cancel
  QToolButton *SpeedButton1;
  QPushButton *BitBtn1; // About
  std::unique_ptr<TfrmCatSelect> ModeSelector;
  std::string HelpFile;
  int HelpContext = 2000;

  TDMConfigRec *OptionsSettings = nullptr;
  TdmEuro *OptionsDataModule = nullptr;
  tZelEuroConvert *OptionsConverter = nullptr;

  // An error of a handler closes the dialog; ShowConverterOptions raises it again to its caller.
  std::exception_ptr Failure;

  void done(int result) override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void CreateControls();
  void ConnectHandlers();
  void LocateUnit(TDBLookupComboBox *list, const std::string &name);
  template <class F> void Guard(F handler);
};

// Shows the options dialog on the frame's state; true when the user pressed OK, the four choices
// then hold the new ones. An error raised while the dialog is open leaves through here.
bool ShowConverterOptions(TDMConfigRec &settings, bool &showOptions, std::uint8_t &convertMode,
                          bool &convertDependencies, std::uint8_t &symbolMode, tZelEuroConvert &converter,
                          TdmEuro &dataModule);
