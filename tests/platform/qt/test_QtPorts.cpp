/*
 * Checks the Qt side of the program's ports. BuildMessageBox turns a message request into a
 * QMessageBox along with a way to map its buttons to modal results. The help button calls the UI's
 * ShowHelp without closing the box, and does so inside the error guard. The clipboard, cursor and
 * help ports reach the matching QGuiApplication, QApplication and help window state. Tests that
 * click help install a TQtTestUi, which records the help contexts it is asked for and the errors
 * it expects. The other tests only call EnsureTestApplication before touching any widget.
 */
#include "qt/Application.h"
#include "sysutils/Exceptions.h"
#include "qt/HelpWindow.h"
#include "qt/QtPorts.h"
#include "QtTestUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTextBrowser>

namespace {

TEST(QtPorts, MessageBoxHasTheKindsCaptionIconAndButtons) {
  EnsureTestApplication();
  // Each row gives one message kind: the request's type and buttons, and the caption, icon, set of
  // results and escape result that the built box must show.
  struct Case {
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    const char *Caption;
    QMessageBox::Icon Icon;
    std::vector<TModalResult> Results; // in the order of the box's buttons
    TModalResult Escape;
  };
  const Case cases[] = {
      {TMsgDlgType::mtConfirmation, mbYesNo, "Confirm", QMessageBox::Question, {mrYes, mrNo}, mrNo},
      {TMsgDlgType::mtWarning, mbYesNoCancel, "Warning", QMessageBox::Warning,
       {mrYes, mrNo, mrCancel}, mrCancel},
      {TMsgDlgType::mtError, mbOK, "Error", QMessageBox::Critical, {mrOk}, mrOk},
      {TMsgDlgType::mtInformation, mbOK, "Information", QMessageBox::Information, {mrOk}, mrOk},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Caption);
    // The text uses CR LF breaks, so the text check shows they come out as single LF breaks. The
    // trailing field is the help context, which the help tests below pass to ShowHelp.
    const TBuiltMessageBox built = BuildMessageBox({"Line one\r\nLine two", c.Type, c.Buttons, 0});
    EXPECT_EQ(c.Caption, built.Box->windowTitle().toStdString());
    EXPECT_EQ(c.Icon, built.Box->icon());
    EXPECT_EQ("Line one\nLine two", built.Box->text().toStdString());
    std::vector<TModalResult> results;
    for (QAbstractButton *b : built.Box->buttons())
      results.push_back(built.ResultOf(b, c.Buttons));
    // Both lists are sorted, so the check compares only the set of results and does not depend on
    // the order in which the box hands back its buttons.
    std::sort(results.begin(), results.end());
    std::vector<TModalResult> expected = c.Results;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, results);
    // Both the escape button and closing with no clicked button (nullptr) must give the row's
    // escape result, for example mrNo for a Yes/No confirmation.
    EXPECT_EQ(c.Escape, built.ResultOf(built.Box->escapeButton(), c.Buttons));
    EXPECT_EQ(c.Escape, built.ResultOf(nullptr, c.Buttons)) << "closed without a choice";
  }
}

// Adding mbHelp gives the box an extra &Help button. Clicking it must pass the request's context
// to the UI's ShowHelp while the box stays visible.
TEST(QtPorts, HelpButtonOpensTheTopicAndKeepsTheBoxOpen) {
  // The test UI records in HelpShown each help context it is asked to show, and the check below
  // reads it.
  TQtTestUi ui;
  const TBuiltMessageBox built =
      BuildMessageBox({"Save?", TMsgDlgType::mtWarning, mbYesNoCancel | mbHelp, 4000});
  // The help button is found by its text, including the ampersand that marks its shortcut.
  QAbstractButton *help = nullptr;
  for (QAbstractButton *b : built.Box->buttons())
    if (b->text() == "&Help")
      help = b;
  ASSERT_NE(nullptr, help);
  // The box is shown first, so the visibility check after the click can tell that the click did
  // not hide it.
  built.Box->show();
  help->click();
  EXPECT_EQ(std::vector<int>{4000}, ui.HelpShown);
  EXPECT_TRUE(built.Box->isVisible());
  // Whatever clickedButton reports after the help click, it must map to mrCancel, so the help
  // button never counts as Yes or No.
  EXPECT_EQ(mrCancel, built.ResultOf(built.Box->clickedButton(), mbYesNoCancel | mbHelp));
}

// Help that cannot be shown is an error like any other: its message in an error box, the
// message box still open, the program running.
TEST(QtPorts, HelpButtonRunsInsideTheErrorGuard) {
  // This UI's help always fails, with an Exception whose text names the context it was asked for.
  struct TNoHelpUi : TQtTestUi {
    void ShowHelp(int context) override {
      throw Exception("Help topic " + std::to_string(context) + " cannot be shown");
    }
  } ui;
  // Registers the exact message the error box must show; the 4000 passed below is the context the
  // thrown text is built from.
  ui.ExpectError("Help topic 4000 cannot be shown");
  const TBuiltMessageBox built =
      BuildMessageBox({"Save?", TMsgDlgType::mtWarning, mbYesNoCancel | mbHelp, 4000});
  QAbstractButton *help = nullptr;
  for (QAbstractButton *b : built.Box->buttons())
    if (b->text() == "&Help")
      help = b;
  ASSERT_NE(nullptr, help);
  built.Box->show();
  // The exception must not escape the click, because the error guard takes it and reports it
  // through the UI.
  EXPECT_NO_THROW(help->click());
  EXPECT_TRUE(built.Box->isVisible());
}

// The text ends in non-ASCII bytes, so both reads check that the port converts to and from QString
// without changing them.
TEST(QtPorts, ClipboardAndCursorGoToQt) {
  EnsureTestApplication();
  TQtClipboardPort clipboard;
  clipboard.SetClipboardText("1.234,50 \xE2\x82\xAC");
  EXPECT_EQ("1.234,50 \xE2\x82\xAC", QGuiApplication::clipboard()->text().toStdString());
  EXPECT_EQ("1.234,50 \xE2\x82\xAC", clipboard.GetClipboardText());
  // After ClearClipboard the port reads back an empty string, not the earlier text.
  clipboard.ClearClipboard();
  EXPECT_EQ("", clipboard.GetClipboardText());

  TQtCursorPort cursor;
  // BeginBusy sets the application's override cursor to the wait shape. EndBusy must remove it
  // again, so that no override remains.
  cursor.BeginBusy();
  ASSERT_NE(nullptr, QApplication::overrideCursor());
  EXPECT_EQ(Qt::WaitCursor, QApplication::overrideCursor()->shape());
  cursor.EndBusy();
  EXPECT_EQ(nullptr, QApplication::overrideCursor());
}

// The first ShowHelp opens the port's help window at the topic, and a second call points that
// window at the new context.
TEST(QtPorts, HelpPortOpensTheWindowAtTheTopic) {
  EnsureTestApplication();
  // The help file path is global application state, so the test clears it again at the end.
  Application().HelpFile = std::string(VALUTRIX_HELP_SOURCE_DIR) + "/../VALUTRIX.HLP";
  TQtHelpPort help;
  help.ShowHelp(3000);
  ASSERT_NE(nullptr, help.Window());
  EXPECT_TRUE(help.Window()->isVisible());
  EXPECT_EQ(3000, help.Window()->Context());
  // The browser must hold the topic's text, checked here by one word from it.
  EXPECT_TRUE(help.Window()->Browser()->toPlainText().contains("Sumwise"));
  help.ShowHelp(4000);
  EXPECT_EQ(4000, help.Window()->Context());
  Application().HelpFile.clear();
}

} // namespace
