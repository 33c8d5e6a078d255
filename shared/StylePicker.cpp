/*
 * Runs the Format Options dialog over a style byte. EditTextStyle ticks each box from a
 * TTextStyleFlags and runs the dialog modally. On OK, CollectFlags rebuilds the byte from every
 * box through the BoxBits table, and SetFlags spreads it back into the booleans. The superscript
 * and subscript handlers are wired to toggled, so ticking one unticks the other whether a user or
 * code ticks it.
 */
#include "shared/StylePicker.h"

#include "qt/Application.h"
#include "shared/FormControls.h"
#include "qt/ModalDriver.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>

namespace {

// Each box of the dialog and the bit it stands for, in the order CollectFlags reads them.
struct TBoxBit {
  // A pointer to member, so one static table serves any dialog object; CollectFlags reads it
  // through this.
  QCheckBox *TfStylePicker::*Box;
  std::uint8_t Bit;
};
// Seven boxes, one bit each. A box counts in the byte only when it is listed here.
constexpr TBoxBit BoxBits[] = {
    {&TfStylePicker::CheckBox1, fsBold},      {&TfStylePicker::CheckBox2, fsItalic},
    {&TfStylePicker::CheckBox3, fsUnderline}, {&TfStylePicker::CheckBox4, fsSuperscript},
    {&TfStylePicker::CheckBox5, fsStrikeOut}, {&TfStylePicker::CheckBox6, fsSmallCaps},
    {&TfStylePicker::CheckBox7, fsSubscript},
};

QCheckBox *MakeBox(QWidget *parent, const char *caption, int x, int y) {
  auto *box = new QCheckBox(QString::fromLatin1(caption), parent);
  // Every box has the same 97 by 17 size; only its place differs.
  box->setGeometry(x, y, 97, 17);
  return box;
}

} // namespace

void TTextStyleFlags::SetFlags(std::uint8_t flags) {
  if (flags == FFlags)
    return;
  FBold = (flags & fsBold) != 0;
  FItalic = (flags & fsItalic) != 0;
  FUnderline = (flags & fsUnderline) != 0;
  FSuperscript = (flags & fsSuperscript) != 0;
  FStrikeOut = (flags & fsStrikeOut) != 0;
  FSmallCaps = (flags & fsSmallCaps) != 0;
  FSubscript = (flags & fsSubscript) != 0;
  FFlags = flags;
}

// The boxes of the left column start at 16 and stand 24 pixels apart. Strike-out and small
// capitals go right of the bevel.
TfStylePicker::TfStylePicker(QWidget *owner)
    : QDialog(owner), CheckBox1(MakeBox(this, "Bold", 16, 12)), CheckBox2(MakeBox(this, "Italic", 16, 36)),
      CheckBox3(MakeBox(this, "Underline", 16, 60)), CheckBox4(MakeBox(this, "Superscript", 16, 84)),
      CheckBox7(MakeBox(this, "Subscript", 16, 108)), Bevel1(new QFrame(this)),
      CheckBox5(MakeBox(this, "Strike Out", 136, 12)), CheckBox6(MakeBox(this, "Samll Caps", 136, 36)),
      BitBtn1(MakeButton<QPushButton>(this, "OK", {36, 140, 75, 25})),
      BitBtn2(MakeButton<QPushButton>(this, "Cancel", {124, 140, 75, 25})) {
  setWindowTitle(QStringLiteral("Format Options"));
  setFixedSize(236, 177);
  Bevel1->setFrameShape(QFrame::VLine);
  Bevel1->setFrameShadow(QFrame::Raised);
  Bevel1->setGeometry(120, 8, 4, 120);
  // The dialog keeps these two styles in the byte without offering them.
  CheckBox5->setVisible(false);
  CheckBox6->setVisible(false);
  // As the default button, OK is the one Enter presses.
  BitBtn1->setDefault(true);

  // toggled, not clicked: ticking a box from code runs its handler as a user's click does.
  connect(CheckBox4, &QCheckBox::toggled, this, Guarded([this] { CheckBox4Click(); }));
  connect(CheckBox7, &QCheckBox::toggled, this, Guarded([this] { CheckBox7Click(); }));
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { done(mrCancel); }));
}

// Starts from 0, so a bit with no box, such as 0x80, never survives an edit.
void TfStylePicker::CollectFlags() {
  std::uint8_t flags = 0;
  for (const TBoxBit &boxBit : BoxBits)
    if ((this->*boxBit.Box)->isChecked())
      flags |= boxBit.Bit;
  ResultFlags = flags;
}

// ResultFlags is set only here, so after Cancel it keeps its initial 0.
void TfStylePicker::BitBtn1Click() {
  CollectFlags();
  done(mrOk);
}

// Unticking CheckBox7 fires its own toggled handler, which finds it unticked and stops, so the
// pair cannot loop.
void TfStylePicker::CheckBox4Click() {
  if (CheckBox4->isChecked())
    CheckBox7->setChecked(false);
}

void TfStylePicker::CheckBox7Click() {
  if (CheckBox7->isChecked())
    CheckBox4->setChecked(false);
}

void EditTextStyle(TTextStyleFlags &style) {
  // The dialog lives on the stack, and its boxes, as its children, go with it.
  TfStylePicker picker;
  // Superscript before Subscript: a byte holding both opens with Subscript alone ticked.
  picker.CheckBox1->setChecked(style.Bold());
  picker.CheckBox2->setChecked(style.Italic());
  picker.CheckBox3->setChecked(style.Underline());
  picker.CheckBox4->setChecked(style.Superscript());
  picker.CheckBox5->setChecked(style.StrikeOut());
  picker.CheckBox6->setChecked(style.SmallCaps());
  picker.CheckBox7->setChecked(style.Subscript());
  // Only OK calls SetFlags. The byte then becomes exactly the ticked boxes, never with superscript
  // and subscript both set.
  if (ShowModal(picker) == mrOk)
    style.SetFlags(picker.ResultFlags);
}
