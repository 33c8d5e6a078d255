#include "fuNumiselWord.h"

#include "Application.h"
#include "DBControls.h"
#include "FormControls.h"
#include "InstallFolder.h"
#include "KeyPressFilter.h"
#include "ModalDriver.h"
#include "dmuNumisel.h"
#include "frmCatSelectU.h"
#include "fuAboutUS.h"
#include "sysutils/Exceptions.h"
#include "sysutils/Format.h"
#include "ui/UiPorts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace wordaddin {

namespace {

constexpr int DialogWidth = 440;
const QString DialogCaption = QStringLiteral("Valutrix");
const QString FreeModeCaption = QStringLiteral("Valutrix (Free Number Selection Mode)");
// The font of symbols that are plain text; symbol-font units name their own.
const char *const TextSymbolFont = "MS Sans Serif";

QComboBox *MakeCombo(QWidget *parent, QRect place, const QStringList &items, bool editable) {
  auto *combo = new QComboBox(parent);
  combo->setEditable(editable);
  if (editable)
    combo->setInsertPolicy(QComboBox::NoInsert);
  combo->addItems(items);
  combo->setGeometry(place);
  return combo;
}

QFrame *MakePanel(QWidget *parent, QRect place) {
  auto *panel = new QFrame(parent);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setGeometry(place);
  return panel;
}

void ShowSymbol(QLabel *label, const std::string &text, const std::string &font) {
  QFont f = label->font();
  f.setFamily(QString::fromStdString(font));
  label->setFont(f);
  label->setText(QString::fromStdString(text));
}

// What an open drop-down's arrow and frame take beside the widest item.
int ComboWidth(QComboBox *combo, int least) { return std::max(least, combo->sizeHint().width()); }

} // namespace

TTabControl::TTabControl(QWidget *parent) : QFrame(parent), Tabs(new QTabBar(this)) {
  setFrameShape(QFrame::StyledPanel);
  Tabs->setDrawBase(false);
}

void TTabControl::resizeEvent(QResizeEvent *event) {
  Tabs->setGeometry(2, 2, width() - 4, Tabs->sizeHint().height());
  QFrame::resizeEvent(event);
}

TfNumisel::TfNumisel(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
  setWindowTitle(DialogCaption);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);
  setFixedWidth(DialogWidth);
  CreateControls();
  NameControls();
  ConnectHandlers();
  // FormCreate: the recognizer's superscript question, the engines and the style come with Work.
  ModeSelector = std::make_unique<TfrmCatSelect>(this);
  HelpFile = GetInstallFolder() + "/VALUTRIX.HLP";
  Application().HelpFile = HelpFile;
  cbxRepalseFormat->setCurrentIndex(rsIntelligent);
  Work.OnFreeFinished = [this] { close(); };
  UpdateHeight();
  Timer1->start();
}

TfNumisel::~TfNumisel() {
  Timer1->stop();
  if (DataModule)
    DataModule->OnSettings = nullptr;
}

void TfNumisel::CreateControls() {
  memFreeText = new QPlainTextEdit(this);
  memFreeText->setLineWrapMode(QPlainTextEdit::NoWrap);
  memFreeText->hide();
  TabControl1 = new TTabControl(this);
  TabControl1->setGeometry(4, 4, DialogWidth - 8, NormalClosedHeight - 35);
  TabControl1->Tabs->addTab(QStringLiteral("Append"));
  TabControl1->Tabs->addTab(QStringLiteral("Replace"));
  CreateUnitRows(TabControl1);
  CreateActionButtons(TabControl1);
  CreatePreview(TabControl1);
  CreateOptionsPanel(TabControl1);
  CreateFreeModePanel(TabControl1);
  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
}

void TfNumisel::CreateUnitRows(QWidget *tab) {
  btnMode = MakeButton<QToolButton>(tab, QStringLiteral("&Mode"), {6, 30, 50, 22});
  btnMode->setFocusPolicy(Qt::NoFocus);
  lblMode = MakeLabel(tab, QString(), {60, 30, 268, 22});
  lblMode->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  PaintOnNavy(lblMode, false);
  Label1 = MakeLabel(tab, QStringLiteral("Find "), {6, 56, 54, 22});
  PaintOnNavy(Label1, true);
  dbcFind = new TDBLookupComboBox(tab);
  dbcFind->setGeometry(62, 56, 176, 22);
  lblFindCurr = MakeLabel(tab, QString(), {242, 56, 44, 22});
  btnFlip = MakeButton<QPushButton>(tab, QStringLiteral("Fli&p"), {288, 56, 40, 48});
  lblAppend = MakeLabel(tab, QStringLiteral("Append "), {6, 82, 54, 22});
  PaintOnNavy(lblAppend, true);
  dbcbAppend = new TDBLookupComboBox(tab);
  dbcbAppend->setGeometry(62, 82, 176, 22);
  lblAppCurr = MakeLabel(tab, QString(), {242, 82, 44, 22});
}

void TfNumisel::CreateActionButtons(QWidget *tab) {
  btnUpdate = MakeButton<QPushButton>(tab, QStringLiteral("Update Data"), {334, 30, 92, 22});
  btnFindNext = MakeButton<QPushButton>(tab, QStringLiteral("&Find Next"), {334, 56, 92, 22});
  btnFindNext->setDefault(true);
  btnAppend = MakeButton<QPushButton>(tab, QStringLiteral("Appen&d"), {334, 80, 92, 22});
  btnReplaceAll = MakeButton<QPushButton>(tab, QStringLiteral("Replace &All"), {334, 104, 92, 22});
  btnClose = MakeButton<QPushButton>(tab, QStringLiteral("Cancel"), {334, 128, 92, 22});
  SpeedButton1 = MakeButton<QToolButton>(tab, QStringLiteral("Help"), {334, 152, 40, 22});
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  btnAbout = MakeButton<QPushButton>(tab, QStringLiteral("About "), {376, 152, 50, 22});
}

void TfNumisel::CreatePreview(QWidget *tab) {
  Panel1 = MakePanel(tab, {6, 108, 322, 40});
  Label4 = MakeLabel(Panel1, QStringLiteral("Found"), {4, 2, 84, 17});
  lblFoundSymbol = MakeLabel(Panel1, QString(), {90, 2, 40, 17});
  lblFoundValue = MakeLabel(Panel1, QString(), {132, 2, 186, 17});
  lblAppendWith = MakeLabel(Panel1, QStringLiteral("Replace With"), {4, 20, 84, 17});
  lblReplaceSymbol = MakeLabel(Panel1, QString(), {90, 20, 40, 17});
  lblReplaceValue = MakeLabel(Panel1, QString(), {132, 20, 186, 17});
  Label6 = MakeLabel(tab, QStringLiteral("Decimals"), {6, 152, 52, 22});
  cbbDecimals = MakeCombo(tab, {60, 152, 46, 22}, {"0", "2", "3", "6"}, true);
  lblSearch = MakeLabel(tab, QStringLiteral("Search"), {112, 152, 38, 22});
  cmbSearchDirection = MakeCombo(tab, {152, 152, 60, 22}, {"Down", "Up", "All"}, false);
  cmbSearchDirection->setGeometry(152, 152, ComboWidth(cmbSearchDirection, 60), 22);
  btnMoreLess = MakeButton<QPushButton>(tab, QStringLiteral("Less"), {270, 152, 58, 22});
  btnMoreLess->setIconSize(QSize(10, 10));
}

void TfNumisel::CreateOptionsPanel(QWidget *tab) {
  pnlMore = MakePanel(tab, {6, 180, DialogWidth - 20, 76});
  Label3 = MakeLabel(pnlMore, QStringLiteral("Result As"), {6, 4, 60, 18});
  cbxRepalseFormat = MakeCombo(
      pnlMore, {6, 22, 150, 22},
      {"Intelligent", "Number", "Exponential ", "Exponential (scientific)"}, false);
  cbxRepalseFormat->setFixedWidth(ComboWidth(cbxRepalseFormat, 150));
  lblParentheses = MakeLabel(pnlMore, QStringLiteral("Parentheses"), {0, 4, 60, 18});
  cbxParentheses = MakeCombo(pnlMore, {0, 22, 56, 22}, {"  ", "()", "[]", "{}", "<>"}, true);
  cbxParentheses->setEditText(QStringLiteral("[]"));
  // What is typed is what is kept: one character gives an opening bracket and no closing one.
  cbxParentheses->setCompleter(nullptr);
  Label2 = MakeLabel(pnlMore, QStringLiteral("Descriptor location"), {0, 4, 100, 18});
  cbxCurrPos = MakeCombo(pnlMore, {0, 22, 76, 22}, {"Default", "Before", "After"}, false);
  cbxCurrPos->setFixedWidth(ComboWidth(cbxCurrPos, 76));
  PlaceCaptionedRow(6, 4, pnlMore->width() - 6,
                    {{Label3, cbxRepalseFormat}, {lblParentheses, cbxParentheses}, {Label2, cbxCurrPos}});
  btnFormat = MakeButton<QPushButton>(pnlMore, QStringLiteral("Formatting"), {6, 50, 80, 22});
  btnFormat->setFixedWidth(std::max(80, btnFormat->sizeHint().width()));
  pnlMore->hide();
}

void TfNumisel::CreateFreeModePanel(QWidget *tab) {
  pnlFreeMode = MakePanel(tab, {6, 0, DialogWidth - 20, 28});
  lblInfo = MakeLabel(pnlFreeMode, QString(), {4, 4, 250, 20});
  cbxUseSymbol = new QCheckBox(QStringLiteral("Use Currency &Symbol"), pnlFreeMode);
  cbxUseSymbol->setGeometry(258, 4, 150, 20);
  lblFormat = MakeLabel(pnlFreeMode, QStringLiteral("Format"), {258, 4, 40, 20});
  lblFormat->hide();
  cbxNumberFormat = MakeCombo(pnlFreeMode, {300, 4, 100, 20}, {"9,999.9", "9.999,9"}, false);
  cbxNumberFormat->hide();
  pnlFreeMode->hide();
}

void TfNumisel::NameControls() {
  // Named as designed, so the dialog's controls can be found from outside the library.
  const std::pair<QWidget *, const char *> names[] = {
      {memFreeText, "memFreeText"},   {TabControl1, "TabControl1"},     {btnMode, "btnMode"},
      {lblMode, "lblMode"},           {btnUpdate, "btnUpdate"},         {Label1, "Label1"},
      {dbcFind, "dbcFind"},           {lblFindCurr, "lblFindCurr"},     {btnFlip, "btnFlip"},
      {lblAppend, "lblAppend"},       {dbcbAppend, "dbcbAppend"},       {lblAppCurr, "lblAppCurr"},
      {btnFindNext, "btnFindNext"},   {btnAppend, "btnAppend"},         {btnReplaceAll, "btnReplaceAll"},
      {btnClose, "btnClose"},         {SpeedButton1, "SpeedButton1"},   {btnAbout, "btnAbout"},
      {Label6, "Label6"},             {cbbDecimals, "cbbDecimals"},     {lblSearch, "lblSearch"},
      {cmbSearchDirection, "cmbSearchDirection"}, {Panel1, "Panel1"},   {Label4, "Label4"},
      {lblAppendWith, "lblAppendWith"}, {lblFoundSymbol, "lblFoundSymbol"},
      {lblFoundValue, "lblFoundValue"}, {lblReplaceSymbol, "lblReplaceSymbol"},
      {lblReplaceValue, "lblReplaceValue"}, {btnMoreLess, "btnMoreLess"}, {pnlMore, "pnlMore"},
      {Label3, "Label3"},             {cbxRepalseFormat, "cbxRepalseFormat"},
      {lblParentheses, "lblParentheses"}, {cbxParentheses, "cbxParentheses"}, {Label2, "Label2"},
      {cbxCurrPos, "cbxCurrPos"},     {btnFormat, "btnFormat"},         {pnlFreeMode, "pnlFreeMode"},
      {lblInfo, "lblInfo"},           {cbxUseSymbol, "cbxUseSymbol"},   {lblFormat, "lblFormat"},
      {cbxNumberFormat, "cbxNumberFormat"}};
  for (const auto &[control, name] : names)
    control->setObjectName(QString::fromLatin1(name));
  setTabOrder(dbcFind, dbcbAppend);
  setTabOrder(dbcbAppend, btnFindNext);
  setTabOrder(btnFindNext, btnAppend);
  setTabOrder(btnAppend, btnReplaceAll);
  setTabOrder(btnReplaceAll, btnClose);
}

void TfNumisel::ConnectHandlers() {
  dbcFind->OnEnter = Guarded([this] { dbcFindEnter(); });
  dbcFind->OnClick = Guarded([this] { dbcFindClick(); });
  dbcbAppend->OnEnter = Guarded([this] { dbcbAppendEnter(); });
  dbcbAppend->OnClick = Guarded([this] { dbcbAppendClick(); });
  dbcFind->installEventFilter(this);
  dbcbAppend->installEventFilter(this);
  connect(TabControl1->Tabs, &QTabBar::currentChanged, this, Guarded([this] { TabControl1Change(); }));
  SetOnKeyPress(cbbDecimals, [this](char32_t &key) { cbbDecimalsKeyPress(key); });
  connect(cbbDecimals, &QComboBox::currentTextChanged, this, Guarded([this] { cbbDecimalsChange(); }));
  connect(cbxParentheses, &QComboBox::currentTextChanged, this, Guarded([this] { cbxParenthesesChange(); }));
  const std::pair<QComboBox *, void (TfNumisel::*)()> lists[] = {
      {cmbSearchDirection, &TfNumisel::cmbSearchDirectionChange},
      {cbxRepalseFormat, &TfNumisel::cbxRepalseFormatChange},
      {cbxCurrPos, &TfNumisel::cbxCurrPosChange},
      {cbxNumberFormat, &TfNumisel::cbxNumberFormatChange}};
  for (const auto &[list, handler] : lists)
    connect(list, &QComboBox::activated, this, Guarded([this, h = handler] { (this->*h)(); }));
  const std::pair<QAbstractButton *, void (TfNumisel::*)()> clicks[] = {
      {btnFlip, &TfNumisel::btnFlipClick},           {btnMode, &TfNumisel::btnModeClick},
      {btnUpdate, &TfNumisel::btnUpdateClick},       {btnFindNext, &TfNumisel::btnFindNextClick},
      {btnAppend, &TfNumisel::btnAppendClick},       {btnReplaceAll, &TfNumisel::btnReplaceAllClick},
      {btnClose, &TfNumisel::btnCloseClick},         {SpeedButton1, &TfNumisel::SpeedButton1Click},
      {btnAbout, &TfNumisel::btnAboutClick},         {btnMoreLess, &TfNumisel::btnMoreLessClick},
      {btnFormat, &TfNumisel::btnFormatClick},       {cbxUseSymbol, &TfNumisel::cbxUseSymbolClick}};
  for (const auto &[button, handler] : clicks)
    connect(button, &QAbstractButton::clicked, this, Guarded([this, h = handler] { (this->*h)(); }));
  // Esc closes the dialog as Cancel does (the dialog's own reject); F1 opens its help topic.
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          Guarded([this] { SpeedButton1Click(); }));
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

bool TfNumisel::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyRelease && watched == dbcFind)
    Application().Guard([this] { dbcFindKeyUp(); });
  else if (event->type() == QEvent::KeyRelease && watched == dbcbAppend)
    Application().Guard([this] { dbcbAppendKeyUp(); });
  return QDialog::eventFilter(watched, event);
}

void TfNumisel::showEvent(QShowEvent *event) {
  if (!event->spontaneous())
    Application().Guard([this] { FormShow(); });
  QDialog::showEvent(event);
}

bool TfNumisel::Connect(const TVariant &app) {
  if (!Work.Engine.Connect(app)) {
    ShowMessage(Format("Can't Connect to MS Word. %s Exiting %s!", {"\r\n\r\n", "Valutrix"}));
    close();
    return false;
  }
  WordApplication = app;
  return true;
}

void TfNumisel::Prepare() {
  move(280, 47);
  Work.FreeIndex = 0;
  Work.Engine.FreeMode = false;
  TBusyCursor busy;
  // The handlers ApplySettings runs leave the document alone while the settings come in.
  FreeMode = true;
  Work.FreeMode = true;
  dbcFind->SetListSource(&DataModule->dsDAT, "Name", "Name");
  dbcbAppend->SetListSource(&DataModule->dsDAT, "Name", "Name");
  DataModule->OnSettings = [this](TDMConfigRec &settings) { ApplySettings(settings); };
  DataModule->LoadData();
  ShowModeName(DataModule->ModeDisplayName);
  Work.PrepareEngines();
  cbbDecimalsChange();
  btnMoreLessClick();
  cmbSearchDirection->setCurrentIndex(0);
  cmbSearchDirectionChange();
}

void TfNumisel::ShowDialog() {
  try {
    ShowModal(*this);
  } catch (...) {
    // The dialog shows its own errors; nothing escapes to the host from here.
  }
  FrontWindow = nullptr;
}

void TfNumisel::ShowModeName(const std::string &displayName) {
  lblMode->setText(QString::fromStdString(displayName + "  "));
  const std::string unit = DataModule->cdsCFG.Active() ? DataModule->cdsCFG.FieldByName("Unit").AsString() : "";
  cbxUseSymbol->setText(QString::fromStdString(Format("Use %s &Symbol", {unit})));
  cbxUseSymbol->setFixedWidth(std::max(150, cbxUseSymbol->sizeHint().width()));
  cbxUseSymbol->move(pnlFreeMode->width() - 4 - cbxUseSymbol->width(), 4);
}

void TfNumisel::ApplySettings(const TDMConfigRec &settings) {
  Work.ApplySettings(settings);
  TabControl1->Tabs->setCurrentIndex(settings.DefaultAction == 1 ? 1 : 0);
  TabControl1Change();
  cbbDecimals->setEditText(QString::number(settings.Decimals));
  cbxNumberFormat->setCurrentIndex(settings.SeparatorStyle);
  cbxNumberFormatChange();
  cbxParentheses->setEditText(QString::fromStdString(settings.Parentheses));
  cbxParenthesesChange();
  Style.SetFlags(settings.StyleFlags);
  cbxCurrPosChange();
  LocateUnit(dbcFind, settings.SearchUnit);
  dbcFindClick();
  LocateUnit(dbcbAppend, settings.ReplaceUnit);
  dbcbAppendClick();
}

void TfNumisel::LocateUnit(TDBLookupComboBox *box, const std::string &name) {
  ::LocateUnit(*DataModule, name);
  box->SetText(CurrentUnit(*DataModule).Name);
}

void TfNumisel::FormShow() {
  if (DataModule && DataModule->InstallKind == "Single")
    DataModule->RefreshData();
  FreeMode = Work.Engine.DetectFreeMode();
  Work.SetFreeMode(FreeMode);
  if (FreeMode) {
    FreeCount = 0;
    CollectFreeNumbers();
    FreeCount = static_cast<int>(Work.FreeItems.size());
  }
  cbxNumberFormat->setEnabled(!FreeMode);
  cmbSearchDirection->setVisible(!FreeMode);
  lblSearch->setVisible(!FreeMode);
  cbxUseSymbolClick();
  UpdateModeLayout();
  FrontWindow = this;
  Work.Convert.SetAmountText("");
  UpdateLabels();
}

void TfNumisel::CollectFreeNumbers() {
  memFreeText->clear();
  if (Work.Engine.InTable) {
    // A table's cells come through the clipboard, one row to a line with its cells apart.
    Work.Engine.CopySelection();
    memFreeText->setPlainText(QString::fromStdString(ClipboardText()));
    ClearClipboard();
  } else {
    memFreeText->setPlainText(QString::fromStdString(Work.Engine.SelectionText()));
  }
  Work.CollectFreeNumbers(memFreeText->toPlainText().toStdString());
}

void TfNumisel::UpdateModeLayout() {
  lblInfo->setVisible(FreeMode);
  pnlFreeMode->setVisible(FreeMode);
  if (FreeMode) {
    lblInfo->setText(QStringLiteral("%1 Lines Selected Containing %2 Numeric Values")
                         .arg(memFreeText->document()->blockCount())
                         .arg(FreeCount));
    lblInfo->adjustSize();
    setWindowTitle(FreeModeCaption);
  } else {
    setWindowTitle(DialogCaption);
  }
  UpdateHeight();
}

void TfNumisel::UpdateHeight() {
  const bool open = btnMoreLess->text().trimmed() != QStringLiteral("More");
  const int outer = FreeMode ? (open ? FreeOpenHeight : FreeClosedHeight)
                             : (open ? NormalOpenHeight : NormalClosedHeight);
  // The heights are the window's with its frame; the frame is known once the window is shown.
  const int frame = isVisible() ? frameGeometry().height() - height() : 0;
  setFixedHeight(outer - frame);
  TabControl1->setFixedHeight(outer - (FreeMode ? 32 : 35));
  pnlFreeMode->move(pnlFreeMode->x(), TabControl1->height() - pnlFreeMode->height() - 4);
}

void TfNumisel::UpdateLabels() {
  lblFoundValue->setText(QString::fromStdString(Work.Convert.AmountText()));
  lblReplaceValue->setText(QString::fromStdString(Work.Convert.ResultText()));
  lblFoundSymbol->setFont(lblFindCurr->font());
  lblFoundSymbol->setText(lblFindCurr->text());
  lblReplaceSymbol->setFont(lblAppCurr->font());
  lblReplaceSymbol->setText(lblAppCurr->text());
}

template <class F> void TfNumisel::RunAction(bool releaseFront, F body) {
  // However the action ends, also when the host fails at its first call, the timer keeps the
  // dialog in front again.
  struct TFrontBack {
    TfNumisel &Dialog;
    bool Release;
    ~TFrontBack() {
      if (Release)
        Dialog.FrontWindow = &Dialog;
    }
  } frontBack{*this, releaseFront};
  if (releaseFront)
    FrontWindow = nullptr;
  Work.Engine.BeginOperation();
  try {
    body();
  } catch (...) {
    // The first error is the one the user is shown; ending the pass may fail the same way.
    try {
      Work.Engine.EndOperation();
    } catch (...) {
    }
    UpdateLabels();
    throw;
  }
  Work.Engine.EndOperation();
  UpdateLabels();
}

void TfNumisel::btnFindNextClick() {
  RunAction(true, [this] { NextAmount(); });
}

void TfNumisel::btnAppendClick() {
  RunAction(true, [this] {
    Work.AppendBody();
    UpdateLabels();
  });
}

void TfNumisel::btnReplaceAllClick() {
  RunAction(false, [this] { Work.AppendAll(); });
}

void TfNumisel::NextAmount() {
  Work.NextAmount();
  UpdateLabels();
}

void TfNumisel::dbcFindEnter() { ::LocateUnit(*DataModule, dbcFind->Text()); }

void TfNumisel::dbcbAppendEnter() { ::LocateUnit(*DataModule, dbcbAppend->Text()); }

void TfNumisel::dbcFindClick() {
  const TUnitChoice unit = CurrentUnit(*DataModule);
  if (unit.Text == Work.Convert.FromSymbol())
    return;
  ShowSymbol(lblFindCurr, unit.Text, unit.TextBased ? TextSymbolFont : unit.Font);
  Work.ChooseFindUnit(unit);
  UpdateLabels();
}

void TfNumisel::dbcbAppendClick() {
  const TUnitChoice unit = CurrentUnit(*DataModule);
  ShowSymbol(lblAppCurr, unit.Text, unit.TextBased ? TextSymbolFont : unit.Font);
  // The symbol font written into the document is the one the label then carries.
  TUnitChoice shown = unit;
  shown.Font = lblAppCurr->font().family().toStdString();
  Work.ChooseReplaceUnit(shown);
  UpdateLabels();
}

void TfNumisel::btnFlipClick() {
  const std::string findName = dbcFind->Text();
  LocateUnit(dbcFind, dbcbAppend->Text());
  dbcFindClick();
  LocateUnit(dbcbAppend, findName);
  dbcbAppendClick();
}

void TfNumisel::TabControl1Change() {
  const bool append = TabControl1->Tabs->currentIndex() == 0;
  lblAppend->setText(append ? QStringLiteral("Append ") : QStringLiteral("Replace "));
  lblAppendWith->setText(append ? QStringLiteral("Append With") : QStringLiteral("Replace With"));
  btnAppend->setText(append ? QStringLiteral("Appen&d") : QStringLiteral("&Replace"));
  btnReplaceAll->setText(append ? QStringLiteral("Append &All") : QStringLiteral("Replace &All"));
  Work.AppendMode = append;
  cbxParentheses->setVisible(append);
  lblParentheses->setVisible(append);
}

void TfNumisel::cbbDecimalsChange() {
  Work.SetDecimalsText(cbbDecimals->currentText().toStdString());
  UpdateLabels();
}

void TfNumisel::cbbDecimalsKeyPress(char32_t &key) {
  if (!(key >= U'0' && key <= U'9') && key != 8)
    key = 0;
}

void TfNumisel::cmbSearchDirectionChange() { Work.SetSearchDirection(cmbSearchDirection->currentIndex()); }

void TfNumisel::cbxRepalseFormatChange() {
  Work.SetResultStyle(cbxRepalseFormat->currentIndex());
  UpdateLabels();
}

void TfNumisel::cbxParenthesesChange() {
  const QString text = cbxParentheses->currentText();
  const std::string kept = Work.SetParentheses(text.toStdString());
  if (QString::fromStdString(kept) != text) {
    const QSignalBlocker quiet(cbxParentheses);
    cbxParentheses->setEditText(QString::fromStdString(kept));
  }
}

void TfNumisel::cbxCurrPosChange() { Work.SetDescriptorLocation(cbxCurrPos->currentIndex()); }

void TfNumisel::cbxUseSymbolClick() { Work.SetUseSymbol(cbxUseSymbol->isChecked()); }

void TfNumisel::cbxNumberFormatChange() {
  // A mode without a stored style keeps the separators in force.
  const int index = cbxNumberFormat->currentIndex();
  if (index != 0 && index != 1)
    return;
  Work.SetSeparatorStyle(index);
  if (!FreeMode)
    UpdateLabels();
}

void TfNumisel::btnMoreLessClick() {
  const bool open = btnMoreLess->text().trimmed() != QStringLiteral("More");
  btnMoreLess->setText(open ? QStringLiteral("More   ") : QStringLiteral("Less   "));
  btnMoreLess->setIcon(style()->standardIcon(open ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
  // As wide as caption and glyph need, its right edge under the preview's.
  btnMoreLess->setFixedWidth(std::max(58, btnMoreLess->sizeHint().width()));
  btnMoreLess->move(Panel1->geometry().right() + 1 - btnMoreLess->width(), btnMoreLess->y());
  pnlMore->setVisible(!open);
  UpdateHeight();
}

void TfNumisel::btnFormatClick() {
  FrontWindow = nullptr;
  EditTextStyle(Style);
  Work.Style = InsertStyleFromFlags(Style.Flags());
  Work.Engine.Style = Work.Style;
  FrontWindow = this;
}

void TfNumisel::btnModeClick() {
  TBusyCursor busy;
  FrontWindow = ModeSelector.get();
  try {
    ModeSelector->Categories = &DataModule->cdsCat;
    std::string displayName, fileName;
    ModeSelector->ShowSelector(false, displayName, fileName);
    SetCurrentModeFile(fileName);
    DataModule->LoadModeData();
    ShowModeName(displayName);
  } catch (...) {
    FrontWindow = this;
    throw;
  }
  FrontWindow = this;
}

void TfNumisel::btnUpdateClick() {
  TBusyCursor busy;
  DataModule->RefreshData();
}

void TfNumisel::btnCloseClick() { close(); }

void TfNumisel::SpeedButton1Click() { ShowHelpContext(HelpContext); }

void TfNumisel::btnAboutClick() {
  auto about = std::make_unique<TfAboutUS>(this);
  about->VersionFile = "AmtWord.so";
  about->lblTytle->setText(QStringLiteral("Valutrix Word"));
  about->PlaceTitleLabels();
  FrontWindow = about.get();
  try {
    ShowModal(*about);
  } catch (...) {
    FrontWindow = this;
    throw;
  }
  FrontWindow = this;
}

void TfNumisel::Timer1Timer() {
  if (FrontWindow && FrontWindow->isVisible() && QGuiApplication::applicationState() == Qt::ApplicationActive)
    FrontWindow->raise();
}

} // namespace wordaddin
