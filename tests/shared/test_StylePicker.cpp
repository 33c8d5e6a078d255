/*
 * Checks the text style byte and the dialog that edits it. TTextStyleFlags maps bits 0x01 to 0x40
 * onto seven styles and keeps the whole byte. TfStylePicker shows five of those styles as check
 * boxes and keeps the strike-out and small-caps boxes hidden. EditTextStyle opens the picker on
 * the object's byte. Before each call, the tests register a callback with ui.ExpectDialog; the
 * callback ticks or unticks boxes, presses OK or Cancel and returns the dialog's result, after
 * which the object's byte is compared.
 */
#include "shared/StylePicker.h"

#include "dataset/ClientDataSet.h"
#include "qt/ModalDriver.h"
#include "QtTestUi.h"

#include <gtest/gtest.h>

#include "../support/Keyboard.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>

#include <cstdio>
#include <vector>

namespace {

std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// The visible boxes, by caption, that are ticked.
std::vector<std::string> TickedBoxes(const TfStylePicker &d) {
  std::vector<std::string> ticked;
  for (QCheckBox *box : {d.CheckBox1, d.CheckBox2, d.CheckBox3, d.CheckBox4, d.CheckBox7})
    if (box->isChecked())
      ticked.push_back(box->text().toStdString());
  return ticked;
}

// Searches every child check box, hidden ones too. On a miss it records a test failure and returns
// null, so the caller skips the click.
QCheckBox *BoxCaptioned(TfStylePicker &d, const std::string &caption) {
  for (QCheckBox *box : d.findChildren<QCheckBox *>())
    if (box->text().toStdString() == caption)
      return box;
  ADD_FAILURE() << "no box captioned " << caption;
  return nullptr;
}

TEST(TextStyleFlags, NewObjectHasEveryStyleOff) {
  const TTextStyleFlags style;
  EXPECT_EQ(0, style.Flags());
  EXPECT_FALSE(style.Bold() || style.Italic() || style.Underline() || style.Superscript() ||
               style.Subscript() || style.StrikeOut() || style.SmallCaps());
}

TEST(TextStyleFlags, SetFlagsSetsEachStyleFromItsBit) {
  struct Case {
    std::uint8_t Flags;
    bool Bold, Italic, Underline, Superscript, StrikeOut, SmallCaps, Subscript;
  };
  const Case cases[] = {
      {0x01, true, false, false, false, false, false, false},
      {0x02, false, true, false, false, false, false, false},
      {0x04, false, false, true, false, false, false, false},
      {0x08, false, false, false, true, false, false, false},
      {0x10, false, false, false, false, true, false, false},
      {0x20, false, false, false, false, false, true, false},
      {0x40, false, false, false, false, false, false, true},
      {0x48, false, false, false, true, false, false, true}, // both kept in the byte
      {0x80, false, false, false, false, false, false, false},
      {0xFF, true, true, true, true, true, true, true},
      {0x00, false, false, false, false, false, false, false},
  };
  TTextStyleFlags style;
  // With 0x7F set first, the case table starts from all seven styles on, and 0x80 alone turns them
  // all off while Flags still returns 0x80.
  style.SetFlags(0x7F); // every case must clear what the one before set
  for (const Case &c : cases) {
    SCOPED_TRACE(Hex(c.Flags));
    style.SetFlags(c.Flags);
    EXPECT_EQ(c.Flags, style.Flags());
    EXPECT_EQ(c.Bold, style.Bold());
    EXPECT_EQ(c.Italic, style.Italic());
    EXPECT_EQ(c.Underline, style.Underline());
    EXPECT_EQ(c.Superscript, style.Superscript());
    EXPECT_EQ(c.StrikeOut, style.StrikeOut());
    EXPECT_EQ(c.SmallCaps, style.SmallCaps());
    EXPECT_EQ(c.Subscript, style.Subscript());
  }
}

TEST(StylePickerForm, ShowsFiveStylesAndKeepsTwoHidden) {
  TQtTestUi ui;
  TfStylePicker picker;
  EXPECT_EQ("Format Options", picker.windowTitle().toStdString());
  struct Case {
    QCheckBox *Box;
    const char *Caption;
    bool Visible;
  };
  const Case cases[] = {
      {picker.CheckBox1, "Bold", true},        {picker.CheckBox2, "Italic", true},
      {picker.CheckBox3, "Underline", true},   {picker.CheckBox4, "Superscript", true},
      {picker.CheckBox7, "Subscript", true},   {picker.CheckBox5, "Strike Out", false},
      {picker.CheckBox6, "Samll Caps", false},
  };
  // Visibility is checked after show(), since isVisible is false for every widget of a window
  // never shown; the two hidden boxes must stay hidden even then.
  picker.show();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Caption);
    EXPECT_EQ(c.Caption, c.Box->text().toStdString());
    EXPECT_EQ(c.Visible, c.Box->isVisible());
    EXPECT_FALSE(c.Box->isChecked());
  }
  EXPECT_LT(picker.CheckBox7->x(), picker.Bevel1->x()) << "the offered styles stand on the left";
  EXPECT_GT(picker.CheckBox5->x(), picker.Bevel1->x());
  EXPECT_EQ("OK", picker.BitBtn1->text().toStdString());
  EXPECT_TRUE(picker.BitBtn1->isDefault());
  EXPECT_EQ("Cancel", picker.BitBtn2->text().toStdString());
}

// The user opens the dialog on a byte, sees some boxes ticked, clicks some boxes and presses a
// button; the object then holds the byte the dialog gave back.
TEST(EditTextStyle, OpensOnTheByteAndStoresWhatTheUserTicked) {
  struct Case {
    const char *Name;
    std::uint8_t Start;
    std::vector<std::string> TickedAtOpen;
    std::vector<std::string> Clicks;
    bool PressOK;
    std::vector<std::string> TickedAtClose;
    std::uint8_t Result;
  };
  // Superscript and subscript exclude each other in the dialog: 0x48 opens with only Subscript
  // ticked and OK stores 0x40, while Cancel leaves 0x48 untouched. OK keeps the hidden bits 0x10
  // and 0x20 but drops 0x80, so 0x81 becomes 0x01.
  const Case cases[] = {
      {"bold and underline kept", 0x05, {"Bold", "Underline"}, {}, true, {"Bold", "Underline"}, 0x05},
      {"hidden styles survive", 0x30, {}, {}, true, {}, 0x30},
      {"both scripts open as subscript", 0x48, {"Subscript"}, {}, true, {"Subscript"}, 0x40},
      {"superscript unticks subscript", 0x40, {"Subscript"}, {"Superscript"}, true, {"Superscript"}, 0x08},
      {"subscript unticks superscript",
       0x09,
       {"Bold", "Superscript"},
       {"Subscript"},
       true,
       {"Bold", "Subscript"},
       0x41},
      {"unticking changes nothing else",
       0x0B,
       {"Bold", "Italic", "Superscript"},
       {"Superscript"},
       true,
       {"Bold", "Italic"},
       0x03},
      {"ticking from nothing", 0x00, {}, {"Italic", "Underline"}, true, {"Italic", "Underline"}, 0x06},
      {"bit 0x80 is dropped", 0x81, {"Bold"}, {}, true, {"Bold"}, 0x01},
      {"cancel after ticking",
       0x05,
       {"Bold", "Underline"},
       {"Italic", "Superscript"},
       false,
       {"Bold", "Italic", "Underline", "Superscript"},
       0x05},
      {"cancel on both scripts", 0x48, {"Subscript"}, {}, false, {"Subscript"}, 0x48},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets its own TQtTestUi and style, and the dialog handler is registered before
    // EditTextStyle, which opens the dialog.
    TQtTestUi ui;
    TTextStyleFlags style;
    style.SetFlags(c.Start);
    // The "Format Options" dialog: click the boxes of the case, press OK or Cancel.
    ui.ExpectDialog<TfStylePicker>([&](TfStylePicker &d) {
      keyboard::Activate(d);
      EXPECT_EQ("Format Options", d.windowTitle().toStdString());
      EXPECT_EQ(c.TickedAtOpen, TickedBoxes(d));
      for (const std::string &caption : c.Clicks)
        if (QCheckBox *box = BoxCaptioned(d, caption))
          keyboard::Click(box);
      EXPECT_EQ(c.TickedAtClose, TickedBoxes(d));
      keyboard::Click(c.PressOK ? d.BitBtn1 : d.BitBtn2);
      // The dialog's own result after the button click becomes the modal result that EditTextStyle
      // sees.
      return static_cast<TModalResult>(d.result());
    });
    EditTextStyle(style);
    // Comparing hex texts makes a failed case print readable byte values.
    EXPECT_EQ(Hex(c.Result), Hex(style.Flags()));
    // The accessors must agree with the byte, which checks the superscript and subscript bits
    // after the exclusion rule.
    EXPECT_EQ((c.Result & fsSuperscript) != 0, style.Superscript());
    EXPECT_EQ((c.Result & fsSubscript) != 0, style.Subscript());
  }
}

TEST(EditTextStyle, ClosingWithEscapeIsCancel) {
  TQtTestUi ui;
  TTextStyleFlags style;
  style.SetFlags(0x05);
  ui.ExpectDialog<TfStylePicker>([](TfStylePicker &d) {
    keyboard::Activate(d);
    keyboard::Click(d.CheckBox2);
    keyboard::Press(Qt::Key_Escape);
    // Escape rejects the dialog; a rejected result is turned into mrCancel, and any other result
    // is passed on.
    return static_cast<TModalResult>(d.result() == QDialog::Rejected ? mrCancel : d.result());
  });
  EditTextStyle(style);
  // Italic was ticked before Escape but is not stored.
  EXPECT_EQ(0x05, style.Flags());
  EXPECT_FALSE(style.Italic());
}

// The round trip the configuration window makes: the picker opens on the byte of a settings row
// and OK writes the ticked styles back into it.
TEST(EditTextStyle, EditsTheBytesOfASettingsRow) {
  TQtTestUi ui;
  TClientDataSet cfg;
  cfg.FieldDefs().Add("Bytes", TFieldType::ftString, 5);
  cfg.CreateDataSet();
  cfg.Append();
  // The row starts at 0x09, bold and superscript, written as its text form.
  cfg.FieldByName("Bytes").SetAsString(StyleFlagsToBytesText(fsBold | fsSuperscript));
  cfg.Post();

  TTextStyleFlags style;
  style.SetFlags(StyleFlagsFromBytesText(cfg.FieldByName("Bytes").AsString()));
  // The style picker: Bold and Superscript are ticked; untick Bold, tick Italic, press OK.
  ui.ExpectDialog<TfStylePicker>([](TfStylePicker &d) {
    keyboard::Activate(d);
    EXPECT_EQ((std::vector<std::string>{"Bold", "Superscript"}), TickedBoxes(d));
    // CheckBox1 unticks Bold and CheckBox2 ticks Italic, so OK leaves 0x0A.
    keyboard::Click(d.CheckBox1);
    keyboard::Click(d.CheckBox2);
    keyboard::Click(d.BitBtn1);
    return static_cast<TModalResult>(d.result());
  });
  EditTextStyle(style);
  // The row is edited and posted again, so the new byte's text replaces the old one in the field.
  cfg.Edit();
  cfg.FieldByName("Bytes").SetAsString(StyleFlagsToBytesText(style.Flags()));
  cfg.Post();
  EXPECT_EQ("\x0A", cfg.FieldByName("Bytes").AsString()); // Italic | Superscript
}

} // namespace
