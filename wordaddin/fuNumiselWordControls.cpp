// The controls of the word add-in's dialog, where they stand and what they are called, and the
// wiring of their events to the dialog's handlers.
#include "wordaddin/fuNumiselWord.h"

#include "qt/Application.h"
#include "qt/DBControls.h"
#include "shared/FormControls.h"
#include "qt/KeyPressFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace wordaddin {

namespace {

QComboBox *MakeCombo(QWidget *parent, QRect place, const QStringList &items, bool editable) {
  auto *combo = new QComboBox(parent);
  combo->setEditable(editable);
  // With an editable box, pressing Enter would otherwise append the typed text to the list;
  // NoInsert keeps the list at the given items. Typing 4 into Decimals leaves 4 as the edit text,
  // and the list stays 0, 2, 3, 6.
  if (editable)
    combo->setInsertPolicy(QComboBox::NoInsert);
  combo->addItems(items);
  combo->setGeometry(place);
  return combo;
}

// The frame draws the outline; the panel is a plain container whose children are placed by
// absolute geometry, as every control in this file is.
QFrame *MakePanel(QWidget *parent, QRect place) {
  auto *panel = new QFrame(parent);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setGeometry(place);
  return panel;
}

// What an open drop-down's arrow and frame take beside the widest item.
int ComboWidth(QComboBox *combo, int least) {
  // The larger of the two is returned, so the designed width is a floor. Search direction asks for
  // at least 60: a hint of 72 gives 72, and a hint of 50 gives 60.
  return std::max(least, combo->sizeHint().width());
}

} // namespace

// The tab bar is a child of the frame and only switches captions. Its base line is turned off
// because the frame's own outline already bounds the body under the tabs.
TTabControl::TTabControl(QWidget *parent) : QFrame(parent), Tabs(new QTabBar(this)) {
  setFrameShape(QFrame::StyledPanel);
  Tabs->setDrawBase(false);
}

void TTabControl::resizeEvent(QResizeEvent *event) {
  // No layout manages the tab bar, so each resize stretches it again with a 2-pixel inset on each
  // side. The 432-wide control gets a 428-wide bar at x 2, as tall as the bar's own hint.
  Tabs->setGeometry(2, 2, width() - 4, Tabs->sizeHint().height());
  QFrame::resizeEvent(event);
}

void TfNumisel::CreateControls() {
  // The memo is never shown. CollectFreeNumbers fills it with the selection's text, and
  // FreeLineCount counts its blocks for the free-mode info line.
  memFreeText = new QPlainTextEdit(this);
  memFreeText->setLineWrapMode(QPlainTextEdit::NoWrap);
  memFreeText->hide();
  TabControl1 = new TTabControl(this);
  // The start size is 432 wide (440 − 8) and 178 high (213 − 35). That matches what UpdateHeight
  // gives for normal mode with the options closed, and UpdateHeight resets it whenever the mode or
  // the More/Less state changes.
  TabControl1->setGeometry(4, 4, DialogWidth - 8, NormalClosedHeight - 35);
  TabControl1->Tabs->addTab(QStringLiteral("Append"));
  TabControl1->Tabs->addTab(QStringLiteral("Replace"));
  CreateUnitRows(TabControl1);
  CreateActionButtons(TabControl1);
  CreatePreview(TabControl1);
  CreateOptionsPanel(TabControl1);
  CreateFreeModePanel(TabControl1);
  Timer1 = new QTimer(this);
  // Every 500 ms Timer1Timer raises FrontWindow while the application is active. The constructor
  // starts the timer and the destructor stops it.
  Timer1->setInterval(500);
}

void TfNumisel::CreateUnitRows(QWidget *tab) {
  btnMode = MakeButton<QToolButton>(tab, QStringLiteral("&Mode"), {6, 30, 50, 22});
  // The Mode and Help tool buttons take no keyboard focus, so Tab passes over them and clicking
  // them leaves focus where it was.
  btnMode->setFocusPolicy(Qt::NoFocus);
  lblMode = MakeLabel(tab, QString(), {60, 30, 268, 22});
  lblMode->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  PaintOnNavy(lblMode, false);
  Label1 = MakeLabel(tab, QStringLiteral("Find "), {6, 56, 54, 22});
  PaintOnNavy(Label1, true);
  dbcFind = new TDBLookupComboBox(tab);
  dbcFind->setGeometry(62, 56, 176, 22);
  lblFindCurr = MakeLabel(tab, QString(), {242, 56, 44, 22});
  // Flip is 48 high so it spans both unit rows: the Find row at 56 and the Append row at 82, each
  // 22 high, end at 104.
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
  // As the default button, Find Next runs when Enter is pressed anywhere in the dialog that does
  // not consume the key itself.
  btnFindNext->setDefault(true);
  btnAppend = MakeButton<QPushButton>(tab, QStringLiteral("Appen&d"), {334, 80, 92, 22});
  // This caption and lblAppend's are only starting texts. TabControl1Change rewrites
  // Append/Replace captions on every tab change, and ApplySettings calls it while settings load.
  btnReplaceAll = MakeButton<QPushButton>(tab, QStringLiteral("Replace &All"), {334, 104, 92, 22});
  btnClose = MakeButton<QPushButton>(tab, QStringLiteral("Cancel"), {334, 128, 92, 22});
  SpeedButton1 = MakeButton<QToolButton>(tab, QStringLiteral("Help"), {334, 152, 40, 22});
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  btnAbout = MakeButton<QPushButton>(tab, QStringLiteral("About "), {376, 152, 50, 22});
}

void TfNumisel::CreatePreview(QWidget *tab) {
  // The preview holds two 17-high rows, at 2 and 20, inside 40 pixels: Found, and Append/Replace
  // With. UpdateLabels copies the unit labels' font and text into the symbol column at x 90.
  Panel1 = MakePanel(tab, {6, 108, 322, 40});
  Label4 = MakeLabel(Panel1, QStringLiteral("Found"), {4, 2, 84, 17});
  lblFoundSymbol = MakeLabel(Panel1, QString(), {90, 2, 40, 17});
  lblFoundValue = MakeLabel(Panel1, QString(), {132, 2, 186, 17});
  lblAppendWith = MakeLabel(Panel1, QStringLiteral("Replace With"), {4, 20, 84, 17});
  lblReplaceSymbol = MakeLabel(Panel1, QString(), {90, 20, 40, 17});
  lblReplaceValue = MakeLabel(Panel1, QString(), {132, 20, 186, 17});
  Label6 = MakeLabel(tab, QStringLiteral("Decimals"), {6, 152, 52, 22});
  // Typed keys are limited by DigitsOnlyKeyPress (set in ConnectHandlers). Each text change goes
  // to Work.SetDecimalsText, so a value typed outside the list, such as 4, is also used.
  cbbDecimals = MakeCombo(tab, {60, 152, 46, 22}, {"0", "2", "3", "6"}, true);
  lblSearch = MakeLabel(tab, QStringLiteral("Search"), {112, 152, 38, 22});
  cmbSearchDirection = MakeCombo(tab, {152, 152, 60, 22}, {"Down", "Up", "All"}, false);
  // The width is set again after the items exist, because the size hint depends on the widest
  // item.
  cmbSearchDirection->setGeometry(152, 152, ComboWidth(cmbSearchDirection, 60), 22);
  // The button starts as Less with pnlMore hidden. Prepare then calls btnMoreLessClick, which sees
  // a caption other than More and switches to More, keeping the panel hidden. The dialog therefore
  // opens closed with captions and state in agreement.
  btnMoreLess = MakeButton<QPushButton>(tab, QStringLiteral("Less"), {270, 152, 58, 22});
  btnMoreLess->setIconSize(QSize(10, 10));
}

void TfNumisel::CreateOptionsPanel(QWidget *tab) {
  // The options panel is 420 wide (440 − 20) and starts at y 180, just below the Decimals row,
  // which ends at 174 (152 + 22).
  pnlMore = MakePanel(tab, {6, 180, DialogWidth - 20, 76});
  Label3 = MakeLabel(pnlMore, QStringLiteral("Result As"), {6, 4, 60, 18});
  cbxRepalseFormat = MakeCombo(pnlMore, {6, 22, 150, 22},
                               {"Intelligent", "Number", "Exponential ", "Exponential (scientific)"}, false);
  // The width covers the longest item, Exponential (scientific), with 150 as the least.
  cbxRepalseFormat->setFixedWidth(ComboWidth(cbxRepalseFormat, 150));
  lblParentheses = MakeLabel(pnlMore, QStringLiteral("Parentheses"), {0, 4, 60, 18});
  cbxParentheses = MakeCombo(pnlMore, {0, 22, 56, 22}, {"  ", "()", "[]", "{}", "<>"}, true);
  // This is only the text before any settings load; ApplySettings writes the stored Parentheses
  // value over it.
  cbxParentheses->setEditText(QStringLiteral("[]"));
  // What is typed is what is kept: one character gives an opening bracket and no closing one.
  cbxParentheses->setCompleter(nullptr);
  Label2 = MakeLabel(pnlMore, QStringLiteral("Descriptor location"), {0, 4, 100, 18});
  cbxCurrPos = MakeCombo(pnlMore, {0, 22, 76, 22}, {"Default", "Before", "After"}, false);
  cbxCurrPos->setFixedWidth(ComboWidth(cbxCurrPos, 76));
  // The three caption and box pairs go to PlaceCaptionedRow with left 6, top 4, and a right limit
  // of 414 for the 420-wide panel.
  PlaceCaptionedRow(6, 4, pnlMore->width() - 6,
                    {{Label3, cbxRepalseFormat}, {lblParentheses, cbxParentheses}, {Label2, cbxCurrPos}});
  btnFormat = MakeButton<QPushButton>(pnlMore, QStringLiteral("Formatting"), {6, 50, 80, 22});
  // The Formatting button is at least 80 wide, wider if its caption needs it.
  btnFormat->setFixedWidth(std::max(80, btnFormat->sizeHint().width()));
  pnlMore->hide();
}

void TfNumisel::CreateFreeModePanel(QWidget *tab) {
  // The y of 0 is temporary: UpdateHeight moves the panel to 4 pixels above the tab control's
  // bottom. In free mode with options closed, the control is 211 high (243 − 32), so the panel
  // sits at 211 − 28 − 4 = 179.
  pnlFreeMode = MakePanel(tab, {6, 0, DialogWidth - 20, 28});
  lblInfo = MakeLabel(pnlFreeMode, QString(), {4, 1, 250, 26});
  lblInfo->setWordWrap(true);
  cbxUseSymbol = new QCheckBox(QStringLiteral("Use Currency &Symbol"), pnlFreeMode);
  // ShowModeName resizes this box to its unit-named caption and right-aligns it: at 150 wide it
  // lands at x 266 (420 − 4 − 150). PlaceInfoLine then narrows the info label to end before it.
  cbxUseSymbol->setGeometry(258, 4, 150, 20);
  lblFormat = MakeLabel(pnlFreeMode, QStringLiteral("Format"), {258, 4, 40, 20});
  lblFormat->hide();
  // The two items give indices 0 and 1, the only ones cbxNumberFormatChange passes to
  // Work.SetSeparatorStyle.
  cbxNumberFormat = MakeCombo(pnlFreeMode, {300, 4, 100, 20}, {"9,999.9", "9.999,9"}, false);
  cbxNumberFormat->hide();
  // The panel stays hidden until UpdateModeLayout shows it in free mode.
  pnlFreeMode->hide();
}

void TfNumisel::NameControls() {
  // Named as designed, so the dialog's controls can be found from outside the library.
  const std::pair<QWidget *, const char *> names[] = {{memFreeText, "memFreeText"},
                                                      {TabControl1, "TabControl1"},
                                                      {btnMode, "btnMode"},
                                                      {lblMode, "lblMode"},
                                                      {btnUpdate, "btnUpdate"},
                                                      {Label1, "Label1"},
                                                      {dbcFind, "dbcFind"},
                                                      {lblFindCurr, "lblFindCurr"},
                                                      {btnFlip, "btnFlip"},
                                                      {lblAppend, "lblAppend"},
                                                      {dbcbAppend, "dbcbAppend"},
                                                      {lblAppCurr, "lblAppCurr"},
                                                      {btnFindNext, "btnFindNext"},
                                                      {btnAppend, "btnAppend"},
                                                      {btnReplaceAll, "btnReplaceAll"},
                                                      {btnClose, "btnClose"},
                                                      {SpeedButton1, "SpeedButton1"},
                                                      {btnAbout, "btnAbout"},
                                                      {Label6, "Label6"},
                                                      {cbbDecimals, "cbbDecimals"},
                                                      {lblSearch, "lblSearch"},
                                                      {cmbSearchDirection, "cmbSearchDirection"},
                                                      {Panel1, "Panel1"},
                                                      {Label4, "Label4"},
                                                      {lblAppendWith, "lblAppendWith"},
                                                      {lblFoundSymbol, "lblFoundSymbol"},
                                                      {lblFoundValue, "lblFoundValue"},
                                                      {lblReplaceSymbol, "lblReplaceSymbol"},
                                                      {lblReplaceValue, "lblReplaceValue"},
                                                      {btnMoreLess, "btnMoreLess"},
                                                      {pnlMore, "pnlMore"},
                                                      {Label3, "Label3"},
                                                      {cbxRepalseFormat, "cbxRepalseFormat"},
                                                      {lblParentheses, "lblParentheses"},
                                                      {cbxParentheses, "cbxParentheses"},
                                                      {Label2, "Label2"},
                                                      {cbxCurrPos, "cbxCurrPos"},
                                                      {btnFormat, "btnFormat"},
                                                      {pnlFreeMode, "pnlFreeMode"},
                                                      {lblInfo, "lblInfo"},
                                                      {cbxUseSymbol, "cbxUseSymbol"},
                                                      {lblFormat, "lblFormat"},
                                                      {cbxNumberFormat, "cbxNumberFormat"}};
  // Every pointer in the table must already exist, so the constructor calls CreateControls before
  // this.
  for (const auto &[control, name] : names)
    control->setObjectName(QString::fromLatin1(name));
  // The chain puts the two unit boxes first, then the action buttons in the order they stand.
  // Widgets outside the chain keep their creation order around it.
  setTabOrder(dbcFind, dbcbAppend);
  setTabOrder(dbcbAppend, btnFindNext);
  setTabOrder(btnFindNext, btnAppend);
  setTabOrder(btnAppend, btnReplaceAll);
  setTabOrder(btnReplaceAll, btnClose);
}

void TfNumisel::ConnectHandlers() {
  // Each handler is wrapped by Guarded, just as eventFilter and showEvent wrap theirs in
  // Application().Guard.
  dbcFind->OnEnter = Guarded([this] { dbcFindEnter(); });
  dbcFind->OnClick = Guarded([this] { dbcFindClick(); });
  dbcbAppend->OnEnter = Guarded([this] { dbcbAppendEnter(); });
  dbcbAppend->OnClick = Guarded([this] { dbcbAppendClick(); });
  // eventFilter turns a key release in either unit box into its KeyUp handler, which reruns the
  // Click handler. Typing a unit name therefore updates its symbol label and the preview.
  dbcFind->installEventFilter(this);
  dbcbAppend->installEventFilter(this);
  connect(TabControl1->Tabs, &QTabBar::currentChanged, this, Guarded([this] { TabControl1Change(); }));
  SetOnKeyPress(cbbDecimals, DigitsOnlyKeyPress);
  // currentTextChanged fires on each keystroke in the editable box as well as on a pick from the
  // list, so Work always has the text as shown.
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
      {btnFlip, &TfNumisel::btnFlipClick},     {btnMode, &TfNumisel::btnModeClick},
      {btnUpdate, &TfNumisel::btnUpdateClick}, {btnFindNext, &TfNumisel::btnFindNextClick},
      {btnAppend, &TfNumisel::btnAppendClick}, {btnReplaceAll, &TfNumisel::btnReplaceAllClick},
      {btnClose, &TfNumisel::btnCloseClick},   {SpeedButton1, &TfNumisel::SpeedButton1Click},
      {btnAbout, &TfNumisel::btnAboutClick},   {btnMoreLess, &TfNumisel::btnMoreLessClick},
      {btnFormat, &TfNumisel::btnFormatClick}, {cbxUseSymbol, &TfNumisel::cbxUseSymbolClick}};
  for (const auto &[button, handler] : clicks)
    connect(button, &QAbstractButton::clicked, this, Guarded([this, h = handler] { (this->*h)(); }));
  // Esc closes the dialog as Cancel does (the dialog's own reject); F1 opens its help topic.
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          Guarded([this] { SpeedButton1Click(); }));
  // Ctrl+Tab and Ctrl+Shift+Tab turn the tabs from any control, as in every tabbed dialog.
  const std::pair<QKeySequence::StandardKey, int> turns[] = {{QKeySequence::NextChild, 1},
                                                             {QKeySequence::PreviousChild, -1}};
  for (const auto &[keys, step] : turns)
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [this, step = step] {
      QTabBar *tabs = TabControl1->Tabs;
      // Adding the count keeps the sum non-negative, since % can return a negative result in C++.
      // With two tabs, stepping back from 0 gives (0 − 1 + 2) % 2 = 1. The index change emits
      // currentChanged, which runs TabControl1Change through the connection above.
      tabs->setCurrentIndex((tabs->currentIndex() + step + tabs->count()) % tabs->count());
    });
  // The timeout is not wrapped by Guarded; Timer1Timer only calls raise on FrontWindow when that
  // window is visible.
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

} // namespace wordaddin
