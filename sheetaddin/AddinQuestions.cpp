/*
 * Builds both questions on one base dialog. The constructor lays out two word-wrapped texts and
 * three buttons from a fixed client size. Each subclass then sets its texts and calls FitTexts,
 * which grows the labels and the dialog to fit. Yes and No end the modal run with mrYes or mrNo,
 * and Help shows the question's topic without closing. AskYes creates, shows and frees one
 * question per call.
 */
#include "sheetaddin/AddinQuestions.h"

#include "shared/FormControls.h"
#include "shared/InstallFolder.h"
#include "qt/ModalDriver.h"
#include "ui/UiPorts.h"

#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {

QLabel *MakeStaticText(QWidget *parent, const QString &text, QRect place) {
  QLabel *label = MakeLabel(parent, text, place);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(16);
  label->setFont(font);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// Shows a question created for this call and frees it, also when an error passes.
template <class T> bool AskYes(QWidget *owner) {
  auto question = std::make_unique<T>(owner);
  // Only mrYes gives true, so a dialog closed any other way counts as No. The unique_ptr frees it
  // whether ShowModal returns or throws.
  return ShowModal(*question) == mrYes;
}

} // namespace

TAddinQuestion::TAddinQuestion(QWidget *owner, const QString &caption, QSize clientSize, int helpTopic)
    : QDialog(owner), HelpTopic(helpTopic) {
  setWindowTitle(caption);
  // A dialog border without the title bar's buttons: the question is answered with its own.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(clientSize);
  const int w = clientSize.width();
  // The buttons sit 33 pixels above the bottom edge. For 361 by 163 this gives bottom 130, a first
  // text 90 high at y 8, a second text at y 102, and buttons at x 50, 143 and 235.
  const int bottom = clientSize.height() - 33;
  StaticText1 = MakeStaticText(this, QString(), {8, 8, w - 16, bottom - 40});
  StaticText2 = MakeStaticText(this, QString(), {8, bottom - 28, w - 16, 22});
  BitBtn1 = MakeButton<QPushButton>(this, QStringLiteral("&Yes"), {w / 2 - 130, bottom, 75, 25});
  BitBtn2 = MakeButton<QPushButton>(this, QStringLiteral("&No"), {w / 2 - 37, bottom, 75, 25});
  BitBtn3 = MakeButton<QPushButton>(this, QStringLiteral("&Help"), {w / 2 + 55, bottom, 75, 25});
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  FormCreate();
}

void TAddinQuestion::FitTexts() {
  const int textWidth = width() - 16;
  // The laid-out height is kept as a minimum, so a short text never makes the dialog smaller than
  // its design. heightForWidth gives the wrapped height at this width.
  const int h1 = std::max(StaticText1->height(), StaticText1->heightForWidth(textWidth));
  const int h2 = std::max(StaticText2->height(), StaticText2->heightForWidth(textWidth));
  StaticText1->setGeometry(8, 8, textWidth, h1);
  StaticText2->setGeometry(8, 8 + h1 + 4, textWidth, h2);
  // The buttons go 6 pixels under the second text. Adding 33 restores the same bottom margin the
  // constructor used.
  const int bottom = 8 + h1 + 4 + h2 + 6;
  for (QPushButton *button : {BitBtn1, BitBtn2, BitBtn3})
    button->move(button->x(), bottom);
  setFixedSize(width(), bottom + 33);
}

void TAddinQuestion::FormCreate() { HelpFile = GetInstallFolder() + "/VALUTRIX.HLP"; }

void TAddinQuestion::BitBtn3Click() { ShowHelpContext(HelpTopic); }

TfrmConvertDependencies::TfrmConvertDependencies(QWidget *owner)
    : TAddinQuestion(owner, QStringLiteral("Convert Dependencies"), {361, 163}, 109000) {
  StaticText1->setText(QStringLiteral(
      "If you wish to convert the selected cells only, please ensure that the dependent cells are adjusted "
      "manually later, as otherwise incorrect values may be calculated/displayed.  "));
  StaticText2->setText(QStringLiteral("Do you wish to convert the selected cells only?"));
  FitTexts();
}

TfrmInsetRowColDialog::TfrmInsetRowColDialog(QWidget *owner)
    : TAddinQuestion(owner, QStringLiteral("Insert Row/Column"), {360, 165}, 111000) {
  StaticText1->setText(QStringLiteral(
      "You are about to insert an additional row/column in your spreadsheet.  This may cause the relevant "
      "cell references in formulae elsewhere in the sheet to change.  Such changes may introduce errors in "
      "formulae calculations."));
  StaticText2->setText(QStringLiteral("Do you wish to continue?"));
  FitTexts();
}

bool AskConvertSelectedOnly(QWidget *owner) { return AskYes<TfrmConvertDependencies>(owner); }

// No owner window is given, so the dialog has no parent.
bool AskInsertRowCol() { return AskYes<TfrmInsetRowColDialog>(nullptr); }
