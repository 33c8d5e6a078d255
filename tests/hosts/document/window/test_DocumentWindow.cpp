// The window Document driven as a user drives it: keys sent to the focused widget, menus through
// their actions, boxes answered through the scripted user; and an add-in stood in for by calls by
// name on the Application object the window hands out.
#include "document/window/DocumentWindow.h"

#include "DocxTestFiles.h"
#include "QtTestUi.h"
#include "com/OleObject.h"

#include <gtest/gtest.h>

#include "../../../support/ClassesScope.h"
#include "../../../support/Keyboard.h"
#include "../../../support/RegistryScope.h"
#include "../../../support/TempFolder.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <filesystem>

using namespace document;
using keyboard::Press;

namespace {

// Converts to std::string so EXPECT_EQ can compare against string literals and print a readable
// value when a check fails.
std::string Str(const QString &text) {
  return text.toStdString();
}

// Each test gets its own copy of prices.docx in a temporary folder, registry and class scopes
// built on that folder, and a shown window with the copy open and the view focused.
class DocumentWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The window opens the copy, never the fixture itself, so a test that saves changes only its
    // own file.
    std::filesystem::copy_file(DocumentFixture("prices.docx"), File);
    TempFolder::Write(Folder.File("classes"), "");
    Window = std::make_unique<DocumentWindow>();
    Window->show();
    ASSERT_TRUE(Window->OpenFile(File));
    keyboard::Activate(*Window);
    // Press sends keys to whichever widget has focus, so SetUp waits for the view to take focus.
    // qWaitFor runs the event loop until the condition holds, and a timeout fails SetUp before any
    // test body runs.
    Window->View()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Window->View(); }));
  }
  // Runs before the fixture's members are destroyed, so the window goes while Ui, the registry and
  // the class scopes still exist.
  void TearDown() override { Window.reset(); }

  // The document's own range as "start,end"; for example, five Shift+Right presses from the start
  // give "0,5".
  std::string Selection() {
    return std::to_string(Window->GetDocument().Start()) + "," + std::to_string(Window->GetDocument().End());
  }
  std::string Status() { return Str(Window->Position()->text()); }
  // What the view selects, in the document's positions as the add-in reads them.
  std::string ViewSelection() {
    // Goes through the automation object the window hands out rather than the view, so it checks
    // the positions an add-in would read.
    TOleObject sel = TOleObject(Window->ApplicationObject()).Object("Selection");
    return sel.Get("Start").AsString() + "," + sel.Get("End").AsString();
  }

  TQtTestUi Ui; // first: the application and the ports
  TempFolder Folder;
  // Members are built in declaration order, so Folder exists before these scopes and File take
  // paths from it.
  RegistryScope Registry{Folder.File("machine"), Folder.File("user")};
  ClassesScope Classes{Folder.File("classes")};
  std::string File = Folder.File("prices.docx");
  // Declared last, so among the members it is also the first destroyed.
  std::unique_ptr<DocumentWindow> Window;
};

} // namespace

TEST_F(DocumentWindowTest, ShowsTheDocumentAsAReaderSeesIt) {
  QString shown = Window->View()->toPlainText();
  EXPECT_TRUE(shown.startsWith("Price list 1998\nThe basic licence costs IR£ 100 per seat."))
      << Str(shown.left(80));
  EXPECT_TRUE(shown.contains("Licence")) << "the table's cells";
  EXPECT_EQ(Str(Window->windowTitle()), "prices.docx - Document");
  EXPECT_EQ(Status(), "Line 1, Column 1");
  // The exponent of "1.5x10" + "9" is raised, the bold amount bold.
  QTextCursor at(Window->View()->document());
  // QTextCursor::charFormat reports the character before the cursor. "1.5x10" is six characters,
  // so offset 7 puts the cursor just after the "9" and reads that digit's format.
  int nine = shown.indexOf("1.5x109") + 7;
  at.setPosition(nine);
  EXPECT_EQ(at.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
  // Offset 2 puts the cursor after "IR", so the format read is the "R"'s: the currency sign is
  // part of the bold amount.
  at.setPosition(shown.indexOf("IR£ 45.00") + 2);
  EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(DocumentWindowTest, KeysSelectTheDocumentsSelectionAndTheStatusBarFollows) {
  struct Step {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Times;
    const char *Selection, *Status;
  } const steps[] = {
      {Qt::Key_Right, Qt::ShiftModifier, 5, "0,5", "Line 1, Column 1"},
      {Qt::Key_Left, Qt::ShiftModifier, 2, "0,3", "Line 1, Column 1"},
      {Qt::Key_Right, Qt::NoModifier, 1, "3,3", "Line 1, Column 4"},
      {Qt::Key_Down, Qt::NoModifier, 1, nullptr, "Line 2, Column "}, // where depends on the font
      {Qt::Key_Home, Qt::NoModifier, 1, "16,16", "Line 2, Column 1"},
      {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 2, "16,26", "Line 2, Column 1"},
  };
  for (const Step &s : steps) {
    for (int i = 0; i < s.Times; ++i)
      Press(s.Key, s.Modifiers);
    if (!s.Selection) {
      EXPECT_EQ(Status().substr(0, std::string(s.Status).size()), s.Status) << "after key " << s.Key;
      continue;
    }
    EXPECT_EQ(Selection(), s.Selection) << "after key " << s.Key;
    EXPECT_EQ(ViewSelection(), s.Selection) << "the add-in's Selection, after key " << s.Key;
    EXPECT_EQ(Status(), s.Status) << "after key " << s.Key;
  }
  // The range is still 16,26 from the last step, so the copy holds exactly "The basic ".
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Ui.Clipboard, "The basic ");
  Press(Qt::Key_A, Qt::ControlModifier);
  // Select all spans from 0 to the story's size.
  EXPECT_EQ(Selection(), "0," + std::to_string(Window->GetDocument().GetStory().Size()));
  // Typing is not offered: a letter changes nothing.
  Press(Qt::Key_X);
  // The view is read-only to typing, so the story must not be marked modified.
  EXPECT_FALSE(Window->GetDocument().GetStory().Modified());
}

TEST_F(DocumentWindowTest, TheLauncherShowsTheErrorOfAnUnknownAddIn) {
  // The classes file written in SetUp is empty, so the launcher's add-in cannot be found and its
  // error is expected in one message box.
  Ui.ExpectError("Invalid class string");
  Window->LaunchAction()->trigger();
  Ui.Verify();
  EXPECT_EQ(Ui.MessagesShown.size(), 1u);
}

TEST_F(DocumentWindowTest, AnAddInActionIsOneUndoStepAndTheViewFollowsIt) {
  TOleObject app(Window->ApplicationObject());
  // What one add-in action does, before control returns to the event loop.
  auto action = [&] {
    TOleObject sel = app.Object("Selection");
    sel.Object("Find").Call("Execute", {}, {{"FindText", "IR£ 45.00"}, {"Wrap", std::int32_t(0)}});
    sel.Call("InsertAfter", {" (€ 57.14)"});
    app.Object("Selection").Object("Font").Put("Italic", true);
    app.Object("Selection").Object("Find").Call("Execute", {}, {{"FindText", "Thank you"}});
  };
  // A zero timer runs the action on the next pass of the event loop. qWaitFor then spins the loop
  // until the view shows the inserted text.
  QTimer::singleShot(0, Window.get(), action);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window->View()->toPlainText().contains("(€ 57.14)"); }))
      << Window->GetDocument().TextOf({0, 500});
  EXPECT_EQ(Str(Window->View()->textCursor().selectedText()), "Thank you"); // the view follows
  // The "*" after the file name marks unsaved changes.
  EXPECT_EQ(Str(Window->windowTitle()), "prices.docx* - Document");
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(Window->View()->toPlainText().contains("57.14"));
  // One Ctrl+Z removed both the insertion and the italic. Nothing left to undo proves the calls
  // were merged into one step.
  EXPECT_FALSE(Window->GetDocument().GetStory().CanUndo()) << "the whole action was one step";
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(Window->View()->toPlainText().contains("(€ 57.14)"));
  // Closing asks about the changes; No lets them go, and the add-in's objects answer an error.
  Ui.ExpectConfirmation("Save changes to prices.docx?", mrNo);
  EXPECT_TRUE(Window->close());
  Ui.Verify();
  // Once the window has closed without saving, the Application object still held by the test
  // raises EOleSysError instead of reaching the document.
  EXPECT_THROW(app.Object("Selection"), EOleSysError);
}

TEST_F(DocumentWindowTest, SaveWritesTheEditsAndTheRecentFilesRemember) {
  TOleObject app(Window->ApplicationObject());
  // These calls run directly, not from a timer, so Refresh is needed before the view shows the
  // change.
  TOleObject sel = app.Object("Selection");
  sel.Object("Find").Call("Execute", {}, {{"FindText", "1998"}});
  sel.Call("InsertAfter", {"!"});
  Window->Refresh();
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Str(Window->windowTitle()), "prices.docx - Document");
  auto reread = DocumentFile::Open(File);
  Document &d = reread->GetDocument();
  // "Price list 1998!" is 16 characters and the paragraph mark "\r" makes 17, so the saved
  // paragraph reads back whole.
  EXPECT_EQ(d.TextOf({0, 17}), "Price list 1998!\r");
  // Cancel keeps the window and its document.
  sel.Call("InsertAfter", {"?"});
  Window->Refresh();
  Ui.ExpectConfirmation("Save changes to prices.docx?", mrCancel);
  // Cancel makes close return false and leaves the document open.
  EXPECT_FALSE(Window->close());
  Ui.Verify();
  EXPECT_TRUE(Window->HasDocument());
  // The menu bar's first QMenu child is taken as the File menu. The recent-files submenu is the
  // one whose action text contains "Recent", and its first entry is the saved file's absolute
  // path.
  QMenu *file = Window->menuBar()->findChildren<QMenu *>().value(0);
  ASSERT_NE(file, nullptr);
  QMenu *recent = nullptr;
  for (QAction *a : file->actions())
    if (a->menu() && a->text().contains("Recent"))
      recent = a->menu();
  ASSERT_NE(recent, nullptr);
  ASSERT_FALSE(recent->actions().isEmpty());
  EXPECT_EQ(Str(recent->actions().first()->text()), std::filesystem::absolute(File).string());
}

TEST_F(DocumentWindowTest, TheViewShowsWhatTheAddInSelectsInParagraphsAndCells) {
  TOleObject app(Window->ApplicationObject());
  // The texts cover plain paragraphs and table cells, so the mapping between document positions
  // and view positions is checked in both kinds of place.
  const char *const texts[] = {"1998", "Licence", "IR£ 21.00", "Training 2", "IR£ 73.50", "Thank you"};
  for (const char *text : texts) {
    app.Object("Selection")
        .Object("Find")
        .Call("Execute", {}, {{"FindText", text}, {"Wrap", std::int32_t(1)}, {"MatchCase", true}});
    ASSERT_EQ(app.Object("Selection").Get("Text").AsString(), text);
    // The view follows at the next return to the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Str(Window->View()->textCursor().selectedText()) == text; }))
        << text << ": the view shows " << Str(Window->View()->textCursor().selectedText());
    // And back: the view's selection, handed to the document, is the same range.
    std::string before = Selection();
    // Reassigning the view's own cursor hands its range back to the document, which must come out
    // as the same start and end.
    Window->View()->setTextCursor(Window->View()->textCursor());
    EXPECT_EQ(Selection(), before) << text;
  }
}

TEST_F(DocumentWindowTest, AClickPutsTheInsertionPointAndShiftClickExtendsIt) {
  QTextEdit *view = Window->View();
  QString shown = view->toPlainText();
  // Turns a position in the view's text into the centre of the cursor rectangle there, so the
  // click lands on that character.
  auto pointAt = [&](int pos) {
    QTextCursor c(view->document());
    c.setPosition(pos);
    return view->cursorRect(c).center();
  };
  int licence = shown.indexOf("basic");
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(licence));
  EXPECT_EQ(Selection(), "20,20");
  EXPECT_EQ(Status(), "Line 2, Column 5");
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointAt(licence + 5));
  // Shift-click extends from the insertion point to 20 + 5 = 25, exactly covering "basic".
  EXPECT_EQ(Selection(), "20,25");
  EXPECT_EQ(TOleObject(Window->ApplicationObject()).Object("Selection").Get("Text"), TVariant("basic"));
}

TEST_F(DocumentWindowTest, AFileThatCannotBeReadIsRefusedAndTheOpenOneStays) {
  std::string bad = Folder.File("bad.docx");
  // The content is not a zip package, so opening it must fail with that reason.
  TempFolder::Write(bad, "not a zip at all");
  Ui.ExpectError("Cannot open \"" + bad + "\": not a zip package");
  EXPECT_FALSE(Window->OpenFile(bad));
  Ui.Verify();
  // The refused file must not replace the open one: the file name and the view's text are both
  // unchanged.
  EXPECT_EQ(Window->FileName(), File);
  EXPECT_TRUE(Window->View()->toPlainText().startsWith("Price list 1998"));
}
