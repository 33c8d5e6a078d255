#include "calculator/fuNumiselt.h"

#include "qt/Application.h"
#include "qt/DBControls.h"
#include "sysutils/Exceptions.h"
#include "sysutils/FloatParse.h"
#include "shared/FormControls.h"
#include "shared/InstallFolder.h"
#include "shared/UnitChoice.h"
#include "qt/KeyPressFilter.h"
#include "qt/ModalDriver.h"
#include "sysutils/NumberSettings.h"
#include "ui/UiPorts.h"
#include "shared/dmuNumisel.h"
#include "shared/frmCatSelectU.h"
#include "shared/fuAboutUS.h"
#include "shared/zelEuroConvert.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace calculator {

namespace {

const QString AutoClipboard = QStringLiteral("Auto Clipboard");

// An absent data module gives no unit, as an empty or closed unit table does.
TUnitChoice CurrentUnit(const TdmEuro *dm) { return dm ? ::CurrentUnit(*dm) : TUnitChoice{}; }

// A symbol that is a character of a symbol font is drawn in that font.
void ShowSymbol(QLabel *label, const TUnitChoice &unit) {
  QFont font = label->font();
  font.setFamily(QString::fromStdString(unit.DisplayFont()));
  label->setFont(font);
  label->setText(QString::fromStdString(unit.Text));
}

QLineEdit *MakeLargeEdit(QWidget *parent, QRect place) {
  auto *edit = new QLineEdit(parent);
  QFont font = edit->font();
  font.setPixelSize(18);
  edit->setFont(font);
  edit->setGeometry(place);
  return edit;
}

// The key code the window's key preview sees: letters as their upper-case letter and digits as
// themselves whatever the Shift state, other keys as the code of the keyboard key, so that a key
// which is not Q, Z or W never reads as one of them.
int VirtualKeyCode(const QKeyEvent &event) {
  const int key = event.key();
  const bool keypad = event.modifiers() & Qt::KeypadModifier;
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return keypad ? 0x60 + (key - Qt::Key_0) : key;
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Space)
    return key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
    return 0x70 + (key - Qt::Key_F1);
  switch (key) {
  case Qt::Key_Backspace:
    return 0x08;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return 0x09;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return 0x0D;
  case Qt::Key_Shift:
    return 0x10;
  case Qt::Key_Control:
    return 0x11;
  case Qt::Key_Alt:
    return 0x12;
  case Qt::Key_Escape:
    return 0x1B;
  case Qt::Key_Left:
    return 0x25;
  case Qt::Key_Up:
    return 0x26;
  case Qt::Key_Right:
    return 0x27;
  case Qt::Key_Down:
    return 0x28;
  case Qt::Key_Delete:
    return 0x2E;
  case Qt::Key_Comma:
    return 0xBC;
  case Qt::Key_Minus:
    return 0xBD;
  case Qt::Key_Period:
    return 0xBE;
  default:
    return 0xFF;
  }
}

// Sees the key presses of the whole application before their receivers do; the window picks
// out its own.
class TKeyPreview : public QObject {
public:
  TKeyPreview(QObject *owner, std::function<void(QObject *, QEvent *)> onEvent)
      : QObject(owner), FOnEvent(std::move(onEvent)) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    FOnEvent(watched, event);
    return false;
  }

private:
  std::function<void(QObject *, QEvent *)> FOnEvent;
};

} // namespace

TfNumisel::TfNumisel(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      FConverter(std::make_unique<tZelEuroConvert>()) {
  setWindowTitle(QStringLiteral("Sumwise"));
  setFixedSize(343, 190);
  CreateControls();
  ConnectHandlers();
  edtValue->setFocus();
  // The separators the amount is read with until a mode names its own style. Nothing else in
  // this process changes them behind the window's back: they never follow the system's locale.
  SetDecimalSeparator(DecimalChar);
  SetThousandSeparator(ThousandChar);
  FConverter->DecimalSeparator = DecimalChar;
  FConverter->ThousandSeparator = ThousandChar;
}

TfNumisel::~TfNumisel() {
  DisconnectControls(*this);
  if (FActivateHooked && TApplication::Current())
    TApplication::Current()->OnActivate = nullptr;
  if (dmEuro)
    dmEuro->OnSettings = nullptr;
}

void TfNumisel::SetDataModule(TdmEuro *dataModule) {
  dmEuro = dataModule;
  TDataSource *units = dmEuro ? &dmEuro->dsDAT : nullptr;
  dbcFind->SetListSource(units, "Name", "Name");
  dbcbAppend->SetListSource(units, "Name", "Name");
}

void TfNumisel::CreateControls() {
  CreateSelectionControls();
  CreateAmountControls();
  CreateButtons();
  CreateHiddenControls();
}

void TfNumisel::CreateSelectionControls() {
  btnMode = MakeButton<QToolButton>(this, QStringLiteral("&Mode"), {4, 4, 50, 22});
  btnMode->setFocusPolicy(Qt::NoFocus);
  lblMode = MakeLabel(this, QString(), {58, 4, 186, 22});
  lblMode->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  PaintOnNavy(lblMode, false);
  btnUpdate = MakeButton<QPushButton>(this, QStringLiteral("Update Data"), {248, 4, 91, 22});

  Label1 = MakeLabel(this, QStringLiteral("From"), {4, 30, 36, 22});
  PaintOnNavy(Label1, true);
  dbcFind = new TDBLookupComboBox(this);
  dbcFind->setGeometry(42, 30, 196, 22);
  lblFindCurr = MakeLabel(this, QString(), {242, 30, 44, 22});
  lblAppend = MakeLabel(this, QStringLiteral("To"), {4, 56, 36, 22});
  PaintOnNavy(lblAppend, true);
  dbcbAppend = new TDBLookupComboBox(this);
  dbcbAppend->setGeometry(42, 56, 196, 22);
  lblAppCurr = MakeLabel(this, QString(), {242, 56, 44, 22});
  btnFlip = MakeButton<QPushButton>(this, QStringLiteral("Fli&p"), {290, 30, 49, 48});
}

void TfNumisel::CreateAmountControls() {
  Label2 = MakeLabel(this, QStringLiteral("&Enter Value to Convert from"), {4, 82, 200, 16});
  edtValue = MakeLargeEdit(this, {4, 98, 166, 28});
  Label2->setBuddy(edtValue);
  edtResult = MakeLargeEdit(this, {174, 98, 165, 28});
  edtResult->setReadOnly(true);
  edtResult->setFocusPolicy(Qt::ClickFocus); // not a tab stop
  btnClac =
      MakeButton<QPushButton>(this, QStringLiteral("&Calculate  && Copy To Clipboard"), {4, 130, 200, 25});
  Label6 = MakeLabel(this, QStringLiteral("Decimals"), {208, 130, 64, 25});
  cbbDecimals = new QComboBox(this);
  cbbDecimals->setEditable(true);
  cbbDecimals->setInsertPolicy(QComboBox::NoInsert);
  cbbDecimals->addItems({"0", "2", "3", "6"});
  cbbDecimals->setEditText(QString());
  cbbDecimals->setGeometry(274, 130, 65, 25);
}

void TfNumisel::CreateButtons() {
  SpeedButton1 = MakeButton<QToolButton>(this, QStringLiteral("Help"), {4, 161, 46, 25});
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  BitBtn1 = MakeButton<QPushButton>(this, QStringLiteral("About "), {54, 161, 58, 25});
  btnClose = MakeButton<QPushButton>(this, QStringLiteral("Close"), {283, 161, 56, 25});
}

void TfNumisel::CreateHiddenControls() {
  cbxNumberFormat = new QComboBox(this);
  cbxNumberFormat->addItems({"9,999.9", "9.999,9"});
  cbxNumberFormat->setCurrentIndex(-1);
  cbxNumberFormat->hide();
  lblFormat = new QLabel(QStringLiteral("Format"), this);
  lblFormat->hide();
  lblAutoMod = new QLabel(QStringLiteral("mode"), this);
  lblAutoMod->hide();
  cbxAutoMod = new QComboBox(this);
  cbxAutoMod->addItems({"Normal", AutoClipboard});
  cbxAutoMod->setCurrentIndex(0);
  cbxAutoMod->hide();
  // Each pair takes the room between About and Close that its texts need in the font in use.
  PlaceBeforeClose(lblFormat, cbxNumberFormat);
  PlaceBeforeClose(lblAutoMod, cbxAutoMod);
}

void TfNumisel::PlaceBeforeClose(QLabel *label, QComboBox *combo) {
  const int right = btnClose->x() - 4;
  const int comboWidth = combo->sizeHint().width();
  combo->setGeometry(right - comboWidth, 161, comboWidth, 25);
  label->adjustSize();
  label->setGeometry(combo->x() - 2 - label->width(), 161, label->width(), 25);
}

// Key releases in the list reach its KeyUp handler through eventFilter.
void TfNumisel::ConnectUnitList(TDBLookupComboBox *list, void (TfNumisel::*onEnter)(),
                                void (TfNumisel::*onClick)()) {
  list->OnEnter = [this, onEnter] { (this->*onEnter)(); };
  list->OnClick = [this, onClick] { (this->*onClick)(); };
  list->installEventFilter(this);
}

void TfNumisel::ConnectHandlers() {
  ConnectUnitList(dbcFind, &TfNumisel::dbcFindEnter, &TfNumisel::dbcFindClick);
  ConnectUnitList(dbcbAppend, &TfNumisel::dbcbAppendEnter, &TfNumisel::dbcbAppendClick);
  edtValue->installEventFilter(this);
  SetOnKeyPress(edtValue, [this](char32_t &key) { edtValueKeyPress(key); });
  SetOnKeyPress(cbbDecimals, DigitsOnlyKeyPress);
  connect(cbbDecimals->lineEdit(), &QLineEdit::textEdited, this, Guarded([this] { cbbDecimalsChange(); }));
  connect(cbbDecimals, &QComboBox::activated, this, Guarded([this] { cbbDecimalsChange(); }));
  connect(cbxNumberFormat, &QComboBox::activated, this, Guarded([this] { cbxNumberFormatChange(); }));
  const std::pair<QAbstractButton *, void (TfNumisel::*)()> clicks[] = {
      {btnMode, &TfNumisel::btnModeClick},           {btnUpdate, &TfNumisel::btnUpdateClick},
      {btnFlip, &TfNumisel::btnFlipClick},           {btnClac, &TfNumisel::btnClacClick},
      {SpeedButton1, &TfNumisel::SpeedButton1Click}, {BitBtn1, &TfNumisel::BitBtn1Click},
      {btnClose, &TfNumisel::btnCloseClick}};
  for (const auto &[button, handler] : clicks)
    connect(button, &QAbstractButton::clicked, this, Guarded([this, h = handler] { (this->*h)(); }));
  // Esc presses the Close button; F1 opens the window's help topic.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, btnClose,
          &QAbstractButton::click);
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          Guarded([this] { ShowHelpContext(HelpContext); }));
  // The window previews every key pressed in it (a child of the window, so it goes with it).
  qApp->installEventFilter(new TKeyPreview(this, [this](QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && IsFirstReceiver(watched))
      Application().Guard([&] { FormKeyDown(VirtualKeyCode(*static_cast<QKeyEvent *>(event))); });
  }));
}

// A key press that one control leaves unhandled travels on to the controls that hold it: the
// preview counts it once, where it arrives first. A key press always arrives first at the
// control with the keyboard focus, or at the window when no control of it has the focus; where
// it travels on to is always a control that holds that one.
bool TfNumisel::IsFirstReceiver(QObject *watched) const {
  auto *widget = qobject_cast<QWidget *>(watched);
  if (!widget || widget->window() != this)
    return false;
  QWidget *focus = QApplication::focusWidget();
  return widget == (focus && focus->window() == this ? focus : this);
}

bool TfNumisel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == edtValue && event->type() == QEvent::FocusOut) {
    // Leaving the box for another control of the window; switching to another program is not
    // leaving it.
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      Application().Guard([this] { edtValueExit(); });
  } else if (event->type() == QEvent::KeyRelease && watched == dbcFind) {
    Application().Guard([this] { dbcFindKeyUp(); });
  } else if (event->type() == QEvent::KeyRelease && watched == dbcbAppend) {
    Application().Guard([this] { dbcbAppendKeyUp(); });
  }
  return QWidget::eventFilter(watched, event);
}

void TfNumisel::showEvent(QShowEvent *event) {
  // Restoring a minimised window shows it again without it ever having been hidden.
  if (!event->spontaneous())
    Application().Guard([this] { FormShow(); });
  QWidget::showEvent(event);
}

void TfNumisel::closeEvent(QCloseEvent *event) {
  QWidget::closeEvent(event);
  if (TApplication *app = TApplication::Current(); app && app->MainForm == this)
    app->Terminate();
}

void TfNumisel::ShowModeName(const std::string &displayName) {
  lblMode->setText(QString::fromStdString(displayName + "  "));
}

void TfNumisel::FormShow() {
  move(280, 47);
  dmEuro->OnSettings = [this](TDMConfigRec &config) { ApplySettings(config); };
  try {
    dmEuro->LoadData();
  } catch (const Exception &e) {
    FDataLoaded = false;
    ShowMessage(e.Message());
    Application().Terminate();
    return;
  }
  FDataLoaded = true;
  ShowModeName(dmEuro->ModeDisplayName);
  FConverter->PadOneDecimal = PadOneDecimal;
  cbxNumberFormatChange();
  cbbDecimalsChange();
  Application().OnActivate = [this] { PasteOnActivate(); };
  FActivateHooked = true;
}

void TfNumisel::ApplySettings(TDMConfigRec &config) {
  // The engine takes the mode's decimals and padding at once, not only when the window is first
  // shown: after a mode switch the result is written as the decimals box says.
  // The item shown and the text agree, so that leaving the box unchanged picks nothing.
  const QString decimals = QString::number(config.Decimals);
  cbbDecimals->setCurrentIndex(cbbDecimals->findText(decimals));
  cbbDecimals->setEditText(decimals);
  PadOneDecimal = config.PadOneDecimal;
  FConverter->SetDecimals(config.Decimals);
  FConverter->PadOneDecimal = PadOneDecimal;
  cbxNumberFormat->setCurrentIndex(config.SeparatorStyle);
  cbxNumberFormatChange(); // reads the amount again, so everything above is in the result
  LocateUnit(dbcFind, config.SearchUnit);
  dbcFindClick();
  LocateUnit(dbcbAppend, config.ReplaceUnit);
  dbcbAppendClick();
}

// Moves the unit table to the unit named name and shows it in the list. A name that is not in
// the table leaves the current row where it is; the list then shows the unit of that row, the
// one its label and the engine get, so what the user sees is what is converted.
void TfNumisel::LocateUnit(TDBLookupComboBox *list, const std::string &name) {
  if (dmEuro && dmEuro->cdsDAT.Active())
    dmEuro->cdsDAT.Locate("Name", TVarValue(name));
  list->SetText(CurrentUnit(dmEuro).Name);
}

void TfNumisel::dbcFindEnter() {
  if (dmEuro && dmEuro->cdsDAT.Active())
    dmEuro->cdsDAT.Locate("Name", TVarValue(dbcFind->Text()));
}

void TfNumisel::dbcbAppendEnter() {
  if (dmEuro && dmEuro->cdsDAT.Active())
    dmEuro->cdsDAT.Locate("Name", TVarValue(dbcbAppend->Text()));
}

void TfNumisel::dbcFindClick() {
  const TUnitChoice unit = CurrentUnit(dmEuro);
  ShowSymbol(lblFindCurr, unit);
  FConverter->SetFromSymbol(unit.Text);
  FConverter->SetFromValue(unit.Value);
  ShowResult();
}

void TfNumisel::dbcbAppendClick() {
  const TUnitChoice unit = CurrentUnit(dmEuro);
  ShowSymbol(lblAppCurr, unit);
  FConverter->SetToSymbol(unit.Text);
  FConverter->SetToValue(unit.Value);
  ShowResult();
}

void TfNumisel::dbcFindKeyUp() {
  dbcFindClick();
}

void TfNumisel::dbcbAppendKeyUp() {
  dbcbAppendClick();
}

void TfNumisel::btnFlipClick() {
  btnFlip->setFocus();
  const std::string fromText = dbcFind->Text();
  LocateUnit(dbcFind, dbcbAppend->Text());
  dbcFindClick();
  LocateUnit(dbcbAppend, fromText);
  dbcbAppendClick();
}

void TfNumisel::edtValueKeyPress(char32_t &key) {
  const bool digit = key >= U'0' && key <= U'9';
  const bool allowed = digit || key == U',' || key == U'.' || key == 8 || key == 3 || key == 22 ||
                       key == 24; // backspace, copy, paste, cut
  if (!allowed)
    key = 0;
}

void TfNumisel::edtValueExit() {
  FConverter->SetAmountText(edtValue->text().toStdString());
  ShowResult();
}

void TfNumisel::btnClacClick() {
  edtValueExit();
}

void TfNumisel::ShowResult() {
  edtResult->setText(QString::fromStdString(FConverter->ResultText()));
  if (edtValue->text().isEmpty())
    return;
  if (edtResult->text().isEmpty()) {
    ClearClipboard();
    return;
  }
  edtResult->selectAll();
  SetClipboardText(edtResult->text().toStdString());
}

void TfNumisel::cbbDecimalsChange() {
  int decimals = 0;
  if (!TryStrToInt(cbbDecimals->currentText().toStdString(), decimals))
    decimals = 0;
  FConverter->SetDecimals(decimals);
  ShowResult();
}

void TfNumisel::cbxNumberFormatChange() {
  switch (cbxNumberFormat->currentIndex()) {
  case 0:
    DecimalChar = '.';
    ThousandChar = ',';
    break;
  case 1:
    DecimalChar = ',';
    ThousandChar = '.';
    break;
  default:
    break;
  }
  SetThousandSeparator(ThousandChar);
  SetDecimalSeparator(DecimalChar);
  FConverter->DecimalSeparator = DecimalChar;
  FConverter->ThousandSeparator = ThousandChar;
  // The amount is read again with the new separators.
  FConverter->SetAmountText("");
  FConverter->SetAmountText(edtValue->text().toStdString());
  ShowResult();
}

void TfNumisel::btnModeClick() {
  TBusyCursor busy;
  frmCatSelect->Categories = &dmEuro->cdsCat;
  std::string displayName, fileName;
  frmCatSelect->ShowSelector(false, displayName, fileName);
  SetCurrentModeFile(fileName);
  dmEuro->LoadModeData();
  ShowModeName(displayName);
}

// The settings are not applied again: the units, decimals and style the user chose stay, and the
// lists go on showing the chosen units across the reload. Those units are read again from the
// reloaded table, though, so that the result is worked out with the values just fetched rather
// than the ones they replaced.
void TfNumisel::btnUpdateClick() {
  TBusyCursor busy;
  dmEuro->RefreshData();
  LocateUnit(dbcFind, dbcFind->Text());
  dbcFindClick();
  LocateUnit(dbcbAppend, dbcbAppend->Text());
  dbcbAppendClick();
}

void TfNumisel::PasteOnActivate() {
  if (cbxAutoMod->currentText() != AutoClipboard)
    return;
  edtValue->selectAll();
  edtValue->insert(QString::fromStdString(ClipboardText()));
  edtValueExit();
}

void TfNumisel::FormKeyDown(int key) {
  KeyBuffer += static_cast<char>(key);
  if (KeyBuffer.size() > 3)
    KeyBuffer.clear();
  if (KeyBuffer == "QZW") {
    lblAutoMod->setVisible(lblAutoMod->isHidden());
    cbxAutoMod->setVisible(cbxAutoMod->isHidden());
    KeyBuffer.clear();
  }
}

void TfNumisel::SpeedButton1Click() {
  ShowHelpContext(HelpContext);
}

void TfNumisel::BitBtn1Click() {
  TfAboutUS about(this);
  about.lblTytle->setText(QStringLiteral("Ns Converter"));
  about.PlaceTitleLabels();
  ShowModal(about);
}

void TfNumisel::btnCloseClick() {
  close();
}

void TfNumisel::lblAutoModClick() {
  // The hidden mode label answers clicks with nothing on purpose.
}

} // namespace calculator
