#include "wordaddin/fuNumiselWord.h"

#include "qt/Application.h"
#include "qt/DBControls.h"
#include "shared/InstallFolder.h"
#include "qt/ModalDriver.h"
#include "shared/dmuNumisel.h"
#include "shared/frmCatSelectU.h"
#include "shared/fuAboutUS.h"
#include "sysutils/Format.h"
#include "ui/UiPorts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace wordaddin {

namespace {

const QString DialogCaption = QStringLiteral("Valutrix");
const QString FreeModeCaption = QStringLiteral("Valutrix (Free Number Selection Mode)");
// The font of symbols that are plain text; symbol-font units name their own.
const char *const TextSymbolFont = "MS Sans Serif";

void ShowSymbol(QLabel *label, const std::string &text, const std::string &font) {
  QFont f = label->font();
  f.setFamily(QString::fromStdString(font));
  label->setFont(f);
  label->setText(QString::fromStdString(text));
}

} // namespace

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
  DisconnectControls(*this);
  Timer1->stop();
  if (DataModule)
    DataModule->OnSettings = nullptr;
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
  const std::string unit =
      DataModule->cdsCFG.Active() ? DataModule->cdsCFG.FieldByName("Unit").AsString() : "";
  cbxUseSymbol->setText(QString::fromStdString(Format("Use %s &Symbol", {unit})));
  cbxUseSymbol->setFixedWidth(std::max(150, cbxUseSymbol->sizeHint().width()));
  cbxUseSymbol->move(pnlFreeMode->width() - 4 - cbxUseSymbol->width(), 4);
  PlaceInfoLine();
}

// The memo's lines as the user counts them: a selection ending with its paragraph's mark, or the
// rows of a table each ending with a line break, have no empty line after the last.
int TfNumisel::FreeLineCount() const {
  const QTextDocument *text = memFreeText->document();
  const int blocks = text->blockCount();
  return text->lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

// The info line takes the panel's width up to the symbol box, whose caption names the mode's
// unit, and breaks onto a second line when a long selection's counts make it wider than that.
void TfNumisel::PlaceInfoLine() {
  lblInfo->setGeometry(4, 1, cbxUseSymbol->x() - 8, pnlFreeMode->height() - 2);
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
  std::string text;
  if (Work.Engine.InTable) {
    // A table's cells come through the clipboard, one row to a line with its cells apart.
    Work.Engine.CopySelection();
    text = ClipboardText();
    ClearClipboard();
  } else {
    text = Work.Engine.SelectionText();
  }
  // The numbers are read from the text as the document gives it: the memo turns paragraph ends
  // into line feeds, which the reader passes over inside a number, and would join the number
  // ending one paragraph to the one starting the next.
  memFreeText->setPlainText(QString::fromStdString(text));
  Work.CollectFreeNumbers(text);
}

void TfNumisel::UpdateModeLayout() {
  lblInfo->setVisible(FreeMode);
  pnlFreeMode->setVisible(FreeMode);
  if (FreeMode) {
    lblInfo->setText(
        QStringLiteral("%1 Lines Selected Containing %2 Numeric Values").arg(FreeLineCount()).arg(FreeCount));
    PlaceInfoLine();
    setWindowTitle(FreeModeCaption);
  } else {
    setWindowTitle(DialogCaption);
  }
  UpdateHeight();
}

void TfNumisel::UpdateHeight() {
  const bool open = btnMoreLess->text().trimmed() != QStringLiteral("More");
  const int outer =
      FreeMode ? (open ? FreeOpenHeight : FreeClosedHeight) : (open ? NormalOpenHeight : NormalClosedHeight);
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

void TfNumisel::dbcFindEnter() {
  ::LocateUnit(*DataModule, dbcFind->Text());
}

void TfNumisel::dbcbAppendEnter() {
  ::LocateUnit(*DataModule, dbcbAppend->Text());
}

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

void TfNumisel::cmbSearchDirectionChange() {
  Work.SetSearchDirection(cmbSearchDirection->currentIndex());
}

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

void TfNumisel::cbxCurrPosChange() {
  Work.SetDescriptorLocation(cbxCurrPos->currentIndex());
}

void TfNumisel::cbxUseSymbolClick() {
  Work.SetUseSymbol(cbxUseSymbol->isChecked());
}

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

void TfNumisel::btnCloseClick() {
  close();
}

void TfNumisel::SpeedButton1Click() {
  ShowHelpContext(HelpContext);
}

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
