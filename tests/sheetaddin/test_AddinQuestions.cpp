// The add-in's two questions: their texts and sizes, Yes and No by click and by keyboard, Help.
#include "sheetaddin/AddinQuestions.h"

#include "QtTestUi.h"

#include "../support/Keyboard.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <functional>

namespace {

using keyboard::Click;
using keyboard::Press;

struct Question {
  const char *Caption;
  QSize Size;
  const char *Text1;
  const char *Text2;
  int HelpTopic;
  std::function<bool()> Ask;
};

const Question Questions[] = {
    {"Convert Dependencies", {361, 163},
     "If you wish to convert the selected cells only, please ensure that the dependent cells are adjusted "
     "manually later, as otherwise incorrect values may be calculated/displayed.  ",
     "Do you wish to convert the selected cells only?", 109000, [] { return AskConvertSelectedOnly(nullptr); }},
    {"Insert Row/Column", {360, 165},
     "You are about to insert an additional row/column in your spreadsheet.  This may cause the relevant cell "
     "references in formulae elsewhere in the sheet to change.  Such changes may introduce errors in formulae "
     "calculations.",
     "Do you wish to continue?", 111000, [] { return AskInsertRowCol(); }},
};

// The user's answer to whichever question comes: actions on its dialog, then its result.
void Answer(TQtTestUi &ui, const Question &q, std::function<void(TAddinQuestion &)> actions) {
  auto answer = [actions](TAddinQuestion &d) {
    keyboard::Activate(d);
    actions(d);
    return static_cast<TModalResult>(d.result());
  };
  if (q.HelpTopic == 109000)
    ui.ExpectDialog<TfrmConvertDependencies>([answer](TfrmConvertDependencies &d) { return answer(d); });
  else
    ui.ExpectDialog<TfrmInsetRowColDialog>([answer](TfrmInsetRowColDialog &d) { return answer(d); });
}

TEST(AddinQuestions, TextsSizesAndHelp) {
  TQtTestUi ui;
  for (const Question &q : Questions) {
    SCOPED_TRACE(q.Caption);
    Answer(ui, q, [&](TAddinQuestion &d) {
      EXPECT_EQ(q.Caption, d.windowTitle().toStdString());
      // The width is the dialog's own; it grows taller only as far as its texts need with the font
      // in use, so that no line of the question is cut off.
      EXPECT_EQ(q.Size.width(), d.width());
      EXPECT_LE(q.Size.height(), d.height());
      EXPECT_GE(d.StaticText2->y(), d.StaticText1->geometry().bottom());
      EXPECT_GE(d.BitBtn1->y(), d.StaticText2->geometry().bottom());
      EXPECT_EQ(q.Text1, d.StaticText1->text().toStdString());
      EXPECT_EQ(q.Text2, d.StaticText2->text().toStdString());
      EXPECT_EQ("Arial", d.StaticText1->font().family().toStdString());
      EXPECT_EQ(16, d.StaticText2->font().pixelSize());
      Click(d.BitBtn3);
      EXPECT_TRUE(d.isVisible()); // Help leaves the question open
      Click(d.BitBtn2);
    });
    EXPECT_FALSE(q.Ask());
    ASSERT_FALSE(ui.HelpShown.empty());
    EXPECT_EQ(q.HelpTopic, ui.HelpShown.back());
  }
  ui.Verify();
}

TEST(AddinQuestions, OnlyYesAnswersYes) {
  struct Case {
    const char *Title;
    std::function<void(TAddinQuestion &)> Actions;
    bool Expected;
  };
  const Case cases[] = {
      {"Yes clicked", [](TAddinQuestion &d) { Click(d.BitBtn1); }, true},
      {"No clicked", [](TAddinQuestion &d) { Click(d.BitBtn2); }, false},
      {"Enter on the default Yes", [](TAddinQuestion &) { Press(Qt::Key_Return); }, true},
      {"Tab to No, then Space", [](TAddinQuestion &) { Press(Qt::Key_Tab); Press(Qt::Key_Space); }, false},
      {"Esc", [](TAddinQuestion &) { Press(Qt::Key_Escape); }, false},
  };
  TQtTestUi ui;
  for (const Question &q : Questions)
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(q.Caption) + ": " + c.Title);
      Answer(ui, q, c.Actions);
      EXPECT_EQ(c.Expected, q.Ask());
    }
  ui.Verify();
}

} // namespace
