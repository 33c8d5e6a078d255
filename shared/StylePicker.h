#pragma once
// The text style of converted amounts written into a document: one flags byte, one bit per style,
// kept in a mode's settings (field Bytes) and edited in the "Format Options" dialog.
//
//   TTextStyleFlags style;
//   style.SetFlags(StyleFlagsFromBytesText(cfg.FieldByName("Bytes").AsString()));
//   EditTextStyle(style);                 // OK: style.Flags() is what the user ticked
//   cfg.FieldByName("Bytes").SetAsString(StyleFlagsToBytesText(style.Flags()));
#include "shared/StyleFlagsText.h" // StyleFlagsToBytesText, StyleFlagsFromBytesText

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QFrame;
class QPushButton;

// The bits of the flags byte. 0x80 means nothing and the dialog never sets it.
constexpr std::uint8_t fsBold = 0x01;
constexpr std::uint8_t fsItalic = 0x02;
constexpr std::uint8_t fsUnderline = 0x04;
constexpr std::uint8_t fsSuperscript = 0x08;
constexpr std::uint8_t fsStrikeOut = 0x10;
constexpr std::uint8_t fsSmallCaps = 0x20;
constexpr std::uint8_t fsSubscript = 0x40;

// The flags byte with one boolean per style. The booleans change only through SetFlags, so they
// always agree with the byte; a new object has every style off.
class TTextStyleFlags {
public:
  // Takes flags; nothing happens when the byte is the one already held.
  void SetFlags(std::uint8_t flags);

  std::uint8_t Flags() const { return FFlags; }
  bool Bold() const { return FBold; }
  bool Italic() const { return FItalic; }
  bool Underline() const { return FUnderline; }
  bool Superscript() const { return FSuperscript; }
  bool Subscript() const { return FSubscript; }
  bool StrikeOut() const { return FStrikeOut; }
  bool SmallCaps() const { return FSmallCaps; }

private:
  std::uint8_t FFlags = 0;
  bool FBold = false;
  bool FItalic = false;
  bool FUnderline = false;
  bool FSuperscript = false;
  bool FSubscript = false;
  bool FStrikeOut = false;
  bool FSmallCaps = false;
};

// The "Format Options" dialog. Superscript and subscript exclude each other here (ticking one
// unticks the other), though not in the byte; strike-out and small capitals are kept in hidden
// boxes so that a byte holding them survives an edit.
class TfStylePicker : public QDialog {
  Q_OBJECT
public:
  explicit TfStylePicker(QWidget *owner = nullptr);

  // ResultFlags := the bits of every ticked box, hidden ones included.
  void CollectFlags();
  void BitBtn1Click();   // OK
  void CheckBox4Click(); // Superscript
  void CheckBox7Click(); // Subscript

  QCheckBox *CheckBox1; // "Bold"
  QCheckBox *CheckBox2; // "Italic"
  QCheckBox *CheckBox3; // "Underline"
  QCheckBox *CheckBox4; // "Superscript"
  QCheckBox *CheckBox7; // "Subscript"
  QFrame *Bevel1;
  QCheckBox *CheckBox5; // "Strike Out", hidden
  QCheckBox *CheckBox6; // "Samll Caps", hidden
  QPushButton *BitBtn1; // OK
  QPushButton *BitBtn2; // Cancel
  std::uint8_t ResultFlags = 0;
};

// Runs the dialog for style: the boxes start from its booleans; OK stores the ticked styles,
// Cancel leaves style exactly as it was.
void EditTextStyle(TTextStyleFlags &style);
