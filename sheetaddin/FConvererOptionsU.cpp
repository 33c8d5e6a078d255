/*
 * The add-in's options dialog sets the source and target units from the data module's unit table,
 * the conversion mode, the decimals and whether to insert the symbol. ShowConverterOptions builds
 * it and calls SetSources, which must come before any handler runs. It then fills it with
 * LoadControls, runs it modally and copies the choices back only on OK. Unit picks go straight
 * into the engine, while the settings record is written in done on OK. Each handler runs inside
 * Guard, so an exception closes the dialog with Cancel and is rethrown after ShowModal.
 */
#include "sheetaddin/FConvererOptionsU.h"

#include "sheetaddin/AddinQuestions.h"
#include "qt/Application.h"
#include "qt/DBControls.h"
#include "sysutils/Exceptions.h"
#include "sysutils/FloatParse.h"
#include "shared/FormControls.h"
#include "shared/InstallFolder.h"
#include "qt/KeyPressFilter.h"
#include "qt/ModalDriver.h"
#include "ui/UiPorts.h"
#include "shared/UnitChoice.h"
#include "shared/dmuNumisel.h"
#include "shared/frmCatSelectU.h"
#include "shared/fuAboutUS.h"
#include "shared/zelEuroConvert.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace {

QLabel *MakeSymbolLabel(QWidget *parent, QRect place) {
  QLabel *label = MakeLabel(parent, QString(), place);
  QFont font = label->font();
  font.setPixelSize(13);
  label->setFont(font);
  return label;
}

QCheckBox *MakeCheckBox(QWidget *parent, const QString &caption, QRect place) {
  auto *box = new QCheckBox(caption, parent);
  box->setGeometry(place);
  return box;
}

bool HasUnits(const TdmEuro *dm) {
  // Needs a named, active, non-empty unit table before Locate is tried. Without one, the callers
  // only set the list's text.
  return dm && dm->cdsDATName && dm->cdsDAT.Active() && !dm->cdsDAT.IsEmpty();
}

} // namespace

TFConvererOptions::TFConvererOptions(QWidget *owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Valutrix XL"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);
  setFixedSize(383, 150);
  CreateControls();
  ConnectHandlers();
  // FormCreate
  ModeSelector = std::make_unique<TfrmCatSelect>(this);
  HelpFile = GetInstallFolder() + "/VALUTRIX.HLP";
  // Qt removes a filter object from the application when that object is destroyed, so no explicit
  // removal is needed.
  qApp->installEventFilter(this); // the key preview; it goes with the dialog
}

// The filter sees every event in the application. Matching the focus widget catches only the first
// delivery of a key, not its passing on to parents, and the window test limits it to this dialog's
// controls.
bool TFConvererOptions::eventFilter(QObject *watched, QEvent *event) {
  // A key comes first to the control with the focus, then perhaps to its parents: previewed once.
  if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget() &&
      static_cast<QWidget *>(watched)->window() == this) {
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Every code point of the key's text is then passed to FormKeyPress in turn.
    FormKeyDown(key->key(), key->modifiers());
    for (char32_t c : key->text().toUcs4())
      FormKeyPress(c);
  }
  // The key is not consumed here, so it still reaches the focused control.
  return QDialog::eventFilter(watched, event);
}

// The dialog acts on no key of its own before its controls: Esc, Enter and F1 are its buttons'
// and its shortcuts', the rest the controls'.
void TFConvererOptions::FormKeyDown(int, Qt::KeyboardModifiers) {}

void TFConvererOptions::FormKeyPress(char32_t &) {}

TFConvererOptions::~TFConvererOptions() {
  // Runs before QDialog's destructor deletes the child controls.
  DisconnectControls(*this);
}

void TFConvererOptions::CreateControls() {
  btnMode = MakeButton<QToolButton>(this, QStringLiteral("&Mode"), {4, 4, 50, 22});
  btnMode->setFocusPolicy(Qt::NoFocus);
  lblMode = MakeLabel(this, QString(), {58, 4, 220, 22});
  PaintOnNavy(lblMode, false);
  btnUpdate = MakeButton<QPushButton>(this, QStringLiteral("Update Data"), {284, 4, 95, 22});
  Label1 = MakeLabel(this, QStringLiteral("From"), {4, 30, 36, 22});
  PaintOnNavy(Label1, true);
  dbcFind = new TDBLookupComboBox(this);
  dbcFind->setGeometry(42, 30, 150, 22);
  lblFindCurr = MakeSymbolLabel(this, {194, 30, 40, 22});
  btnFlip = MakeButton<QPushButton>(this, QStringLiteral("Fli&p"), {236, 30, 36, 22});
  lblAppend = MakeLabel(this, QStringLiteral("To"), {4, 56, 36, 22});
  PaintOnNavy(lblAppend, true);
  dbcbAppend = new TDBLookupComboBox(this);
  dbcbAppend->setGeometry(42, 56, 150, 22);
  lblAppCurr = MakeSymbolLabel(this, {194, 56, 40, 22});
  Label3 = MakeLabel(this, QStringLiteral("Mode"), {4, 82, 36, 22});
  PaintOnNavy(Label3, true);
  cbxConvertMode = new QComboBox(this);
  // The list is sized after its items are added. The clamp keeps it 150 to 280 wide, so from x 42
  // it ends by 322, before the Help button at 326.
  cbxConvertMode->addItems({QStringLiteral("Convert Selection"), QStringLiteral("Create New Sheet"),
                            QStringLiteral("Insert A New Row/Column")});
  // As wide as its longest item needs with the font in use, up to the Help button.
  cbxConvertMode->setGeometry(42, 82, std::clamp(cbxConvertMode->sizeHint().width(), 150, 280), 22);
  cbbDecimals = new QComboBox(this);
  cbbDecimals->setEditable(true);
  // Typed text does not become a new list item, so the four presets stay as they are.
  cbbDecimals->setInsertPolicy(QComboBox::NoInsert);
  cbbDecimals->addItems({QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("6")});
  cbbDecimals->setGeometry(330, 30, 49, 22);
  Label6 = MakeLabel(this, QStringLiteral("Decimals"), {280, 30, 48, 22});
  cbxInsertCurr = MakeCheckBox(this, QStringLiteral("&Insert Symbol"), {280, 56, 100, 22});
  // The caption ends at its box and the check box at the dialog's edge, whatever the font needs.
  const int decimalsWidth = std::max(48, Label6->sizeHint().width());
  // The caption's right edge stays at 328, two pixels before its box. A 60-pixel caption, for
  // example, starts at x 268.
  Label6->setGeometry(328 - decimalsWidth, 30, decimalsWidth, 22);
  const int insertWidth = std::max(100, cbxInsertCurr->sizeHint().width());
  // A 120-pixel check box starts at x 259 and ends at 379, four pixels inside the dialog's 383.
  cbxInsertCurr->setGeometry(std::min(280, 379 - insertWidth), 56, insertWidth, 22);
  cbConvertDependencies =
      MakeCheckBox(this, QStringLiteral("Always convert dependent cells"), {4, 108, 200, 18});
  cbConvertDependencies->setChecked(true);
  cbxShowOptions = MakeCheckBox(this, QStringLiteral("&Show options before converting."), {4, 126, 200, 18});
  // Though hidden, ShowConverterOptions still sets and reads it, so showOptions is passed back
  // unchanged unless code elsewhere ticks it.
  cbxShowOptions->hide();
  btnClose = MakeButton<QPushButton>(this, QStringLiteral("&OK"), {210, 120, 52, 25});
  btnClose->setDefault(true);
  BitBtn2 = MakeButton<QPushButton>(this, QStringLiteral("&Cancel"), {266, 120, 56, 25});
  SpeedButton1 = MakeButton<QToolButton>(this, QStringLiteral("Help"), {326, 82, 53, 22});
  BitBtn1 = MakeButton<QPushButton>(this, QStringLiteral("About "), {326, 120, 53, 25});
  // Named as designed, so the dialog's controls can be found from outside the library.
  const std::pair<QWidget *, const char *> names[] = {{btnMode, "btnMode"},
                                                      {lblMode, "lblMode"},
                                                      {btnUpdate, "btnUpdate"},
                                                      {dbcFind, "dbcFind"},
                                                      {lblFindCurr, "lblFindCurr"},
                                                      {btnFlip, "btnFlip"},
                                                      {dbcbAppend, "dbcbAppend"},
                                                      {lblAppCurr, "lblAppCurr"},
                                                      {cbxConvertMode, "cbxConvertMode"},
                                                      {cbbDecimals, "cbbDecimals"},
                                                      {cbxInsertCurr, "cbxInsertCurr"},
                                                      {cbConvertDependencies, "cbConvertDependencies"},
                                                      {cbxShowOptions, "cbxShowOptions"},
                                                      {btnClose, "btnClose"},
                                                      {BitBtn2, "BitBtn2"},
                                                      {SpeedButton1, "SpeedButton1"},
                                                      {BitBtn1, "BitBtn1"}};
  for (const auto &[control, name] : names)
    control->setObjectName(QString::fromLatin1(name));
  // The chain runs from the unit lists to OK. Controls outside the chain keep Qt's default order,
  // and btnMode takes no focus at all.
  setTabOrder(dbcFind, dbcbAppend);
  setTabOrder(dbcbAppend, cbxConvertMode);
  setTabOrder(cbxConvertMode, cbbDecimals);
  setTabOrder(cbbDecimals, cbxInsertCurr);
  setTabOrder(cbxInsertCurr, cbConvertDependencies);
  setTabOrder(cbConvertDependencies, btnClose);
}

// A handler's error ends the dialog; it reaches the caller of ShowConverterOptions.
template <class F> void TFConvererOptions::Guard(F handler) {
  try {
    handler();
  } catch (...) {
    // Calling QDialog::done directly skips this class's done, so nothing is stored. The kept
    // exception is rethrown by ShowConverterOptions.
    Failure = std::current_exception();
    QDialog::done(mrCancel);
  }
}

void TFConvererOptions::ConnectHandlers() {
  dbcFind->OnClick = [this] { Guard([this] { dbcFindClick(); }); };
  dbcFind->OnEnter = [this] { Guard([this] { dbcFindEnter(); }); };
  dbcbAppend->OnClick = [this] { Guard([this] { dbcbAppendClick(); }); };
  dbcbAppend->OnEnter = [this] { Guard([this] { dbcbAppendEnter(); }); };
  // textEdited fires only for user edits, not for setEditText. For that reason
  // ShowConverterOptions calls cbbDecimalsChange itself after LoadControls. activated covers
  // picking a preset from the list.
  SetOnKeyPress(cbbDecimals, DigitsOnlyKeyPress);
  connect(cbbDecimals->lineEdit(), &QLineEdit::textEdited, this, [this] { Guard([this] { cbbDecimalsChange(); }); });
  connect(cbbDecimals, &QComboBox::activated, this, [this] { Guard([this] { cbbDecimalsChange(); }); });
  const std::pair<QAbstractButton *, void (TFConvererOptions::*)()> clicks[] = {
      {btnMode, &TFConvererOptions::btnModeClick},
      {btnUpdate, &TFConvererOptions::btnUpdateClick},
      {btnFlip, &TFConvererOptions::btnFlipClick},
      {cbConvertDependencies, &TFConvererOptions::cbConvertDependenciesClick},
      {SpeedButton1, &TFConvererOptions::SpeedButton1Click},
      {BitBtn1, &TFConvererOptions::BitBtn1Click}};
  // The init-capture copies the member pointer, so each lambda keeps its own handler after the
  // loop's binding is gone.
  for (const auto &[button, handler] : clicks)
    connect(button, &QAbstractButton::clicked, this,
            [this, h = handler] { Guard([this, h] { (this->*h)(); }); });
  // OK and Cancel are not guarded; both go through this class's done.
  connect(btnClose, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // Esc presses OK: the user's choices are kept when the dialog is closed by the keyboard.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, btnClose,
          &QAbstractButton::click);
  // F1 shows the member HelpContext, while the Help button always shows topic 76000.
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          [this] { ShowHelpContext(HelpContext); });
}

void TFConvererOptions::SetSources(TDMConfigRec &settings, tZelEuroConvert &converter, TdmEuro &dataModule) {
  OptionsSettings = &settings;
  OptionsConverter = &converter;
  OptionsDataModule = &dataModule;
  // Both lists take names from the same dataset. Their click handlers read the unit of the table's
  // current record, not the list's text.
  dbcFind->SetListSource(&dataModule.dsDAT, "Name", "Name");
  dbcbAppend->SetListSource(&dataModule.dsDAT, "Name", "Name");
}

// FormCloseQuery: OK stores the settings first; a Decimals box that holds no number keeps the
// dialog open with the conversion's message.
void TFConvererOptions::done(int result) {
  // After a handler has failed, nothing is stored and the dialog just closes.
  if (result == mrOk && !Failure) {
    try {
      StoreSettings();
    } catch (const EConvertError &e) {
      // StrToInt raises EConvertError for text such as "" or "2a". The message is shown, and
      // returning without QDialog::done keeps the dialog open for a correction.
      MessageDlg(e.Message(), TMsgDlgType::mtError, mbOK);
      return;
    }
  }
  QDialog::done(result);
}

void TFConvererOptions::LocateUnit(TDBLookupComboBox *list, const std::string &name) {
  // Moving the table's current record is what makes the click handler that follows read this unit.
  // The text is set either way, so the name shows even without a table.
  if (HasUnits(OptionsDataModule))
    OptionsDataModule->cdsDAT.Locate("Name", TVarValue(name));
  list->SetText(name);
}

void TFConvererOptions::LoadControls() {
  cbbDecimals->setEditText(QString::number(OptionsSettings->Decimals));
  // The engine has no setter for this field, so nothing is recalculated here.
  OptionsConverter->PadOneDecimal = OptionsSettings->PadOneDecimal;
  LocateUnit(dbcFind, OptionsSettings->SearchUnit);
  // Each Locate is followed by its own click because both lists share one current record. Doing
  // both Locates first would give both sides the target unit.
  dbcFindClick();
  LocateUnit(dbcbAppend, OptionsSettings->ReplaceUnit);
  dbcbAppendClick();
}

void TFConvererOptions::StoreSettings() {
  // This is the only step that can fail; done relies on it coming first so that nothing is half
  // stored.
  OptionsSettings->Decimals = StrToInt(cbbDecimals->currentText().toStdString());
  OptionsSettings->PadOneDecimal = OptionsConverter->PadOneDecimal;
  OptionsSettings->SearchUnit = dbcFind->Text();
  OptionsSettings->ReplaceUnit = dbcbAppend->Text();
}

void TFConvererOptions::FormShow() {
  lblMode->setText(QString::fromStdString(CurrentModeFile()));
}

// The unit the table stands on, shown beside its list and given to the engine. Without a unit
// table (nothing loaded) this fails with the data module's own error, so the caller is told.
namespace {
TUnitChoice OpenTableUnit(const TdmEuro &dm) {
  // Checked before CurrentUnit so an unloaded table raises a clear error. During LoadControls it
  // reaches the caller before the dialog shows, and inside a handler Guard closes the dialog with
  // it.
  if (!dm.cdsDATName || !dm.cdsDAT.Active())
    throw EAmtDataLoadError("The unit table is not open: load the data first.");
  return CurrentUnit(dm);
}

void ShowSymbol(QLabel *label, const TUnitChoice &unit) {
  label->setText(QString::fromStdString(unit.Text));
  QFont font = label->font();
  // The label's font family follows the unit, so its symbol is drawn in the font the unit names.
  font.setFamily(QString::fromStdString(unit.DisplayFont()));
  label->setFont(font);
}
} // namespace

void TFConvererOptions::dbcFindClick() {
  const TUnitChoice unit = OpenTableUnit(*OptionsDataModule);
  ShowSymbol(lblFindCurr, unit);
  // The symbol is set first because it never recalculates, while a changed value does, so the
  // recalculation already sees the new symbol.
  OptionsConverter->SetFromSymbol(unit.Text);
  OptionsConverter->SetFromValue(unit.Value);
}

void TFConvererOptions::dbcbAppendClick() {
  const TUnitChoice unit = OpenTableUnit(*OptionsDataModule);
  ShowSymbol(lblAppCurr, unit);
  OptionsConverter->SetToSymbol(unit.Text);
  OptionsConverter->SetToValue(unit.Value);
}

void TFConvererOptions::dbcFindEnter() {
  if (HasUnits(OptionsDataModule))
    OptionsDataModule->cdsDAT.Locate("Name", TVarValue(dbcFind->Text()));
}

void TFConvererOptions::dbcbAppendEnter() {
  if (HasUnits(OptionsDataModule))
    OptionsDataModule->cdsDAT.Locate("Name", TVarValue(dbcbAppend->Text()));
}

void TFConvererOptions::cbbDecimalsChange() {
  // Text that is not a number, including an empty box, gives the engine 0 decimals, though OK
  // would still reject it.
  int decimals = 0;
  if (!TryStrToInt(cbbDecimals->currentText().toStdString(), decimals))
    decimals = 0;
  OptionsConverter->SetDecimals(decimals);
}

void TFConvererOptions::btnFlipClick() {
  btnFlip->setFocus();
  // The source name is saved before the From list takes the target's name. From "USD" and To "EUR"
  // become From "EUR" and To "USD".
  const std::string fromName = dbcFind->Text();
  LocateUnit(dbcFind, dbcbAppend->Text());
  dbcFindClick();
  LocateUnit(dbcbAppend, fromName);
  dbcbAppendClick();
}

void TFConvererOptions::btnModeClick() {
  TBusyCursor busy;
  // The selector is pointed at the data module's category dataset on every click.
  ModeSelector->Categories = &OptionsDataModule->cdsCat;
  std::string displayName, fileName;
  ModeSelector->ShowSelector(false, displayName, fileName);
  // The chosen mode file is set and its data loaded. LoadControls then finds the stored units in
  // the new table, resets the decimals from the settings and passes the units to the engine.
  SetCurrentModeFile(fileName);
  OptionsDataModule->LoadModeData();
  LoadControls();
  lblMode->setText(QString::fromStdString(displayName));
}

void TFConvererOptions::btnUpdateClick() {
  TBusyCursor busy;
  OptionsDataModule->RefreshData();
}

// Unticking asks the question, and any answer but Yes puts the tick back. setChecked does not emit
// clicked, so this does not run again, and ticking asks nothing.
void TFConvererOptions::cbConvertDependenciesClick() {
  if (!cbConvertDependencies->isChecked() && !AskConvertSelectedOnly(this))
    cbConvertDependencies->setChecked(true);
}

void TFConvererOptions::SpeedButton1Click() {
  ShowHelpContext(76000);
}

void TFConvererOptions::BitBtn1Click() {
  auto about = std::make_unique<TfAboutUS>(this);
  // The about box reads the version shown from this file name.
  about->VersionFile = "NsServer.so";
  about->lblTytle->setText(QStringLiteral("Valutrix XL"));
  about->PlaceTitleLabels();
  ShowModal(*about);
}

bool ShowConverterOptions(TDMConfigRec &settings, bool &showOptions, std::uint8_t &convertMode,
                          bool &convertDependencies, std::uint8_t &symbolMode, tZelEuroConvert &converter,
                          TdmEuro &dataModule) {
  // The dialog is created without an owner window.
  auto dialog = std::make_unique<TFConvererOptions>();
  dialog->SetSources(settings, converter, dataModule);
  dialog->cbxShowOptions->setChecked(showOptions);
  // Modes 0 to 2 select an item. Any other byte gives index -1, meaning no selection, which leaves
  // convertMode unchanged on OK.
  dialog->cbxConvertMode->setCurrentIndex(convertMode < 3 ? convertMode : -1);
  dialog->LoadControls();
  // setEditText in LoadControls emits no textEdited, so the engine's decimals are set from the box
  // here.
  dialog->cbbDecimalsChange();
  // Only 2 ticks the box. OK writes back 1 or 2, so any other stored mode becomes one of these.
  dialog->cbxInsertCurr->setChecked(symbolMode == 2);
  // Set without its click handler: opening the dialog asks nothing.
  dialog->cbConvertDependencies->setChecked(true);
  dialog->FormShow();
  const TModalResult result = ShowModal(*dialog);
  // Checked before the result, since a failed handler always ends with Cancel.
  if (dialog->Failure)
    std::rethrow_exception(dialog->Failure);
  if (result != mrOk)
    return false;
  showOptions = dialog->cbxShowOptions->isChecked();
  // A mode the list does not name (one written from outside) stays as it was.
  if (const int index = dialog->cbxConvertMode->currentIndex(); index >= 0)
    convertMode = static_cast<std::uint8_t>(index);
  convertDependencies = dialog->cbConvertDependencies->isChecked();
  // 2 means insert the symbol and 1 means do not.
  symbolMode = dialog->cbxInsertCurr->isChecked() ? 2 : 1;
  return true;
}
