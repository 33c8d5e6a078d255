// The add-in in the document host's window, end to end: a document open in the window, Tools ▸
// "Valutrix..." opened from the keyboard, the add-in library created by its programmatic
// identifier from a test classes registry, its dialog driven with keys; the window shows what the
// add-in selects and writes, and Undo in the window takes the conversion back.
#include "DocxTestFiles.h"
#include "QtTestUi.h"
#include "com/ObjectCreation.h"
#include "document/window/DocumentWindow.h"

#include "../sheetaddin/AddinFixture.h"
#include "../sheetaddin/ModalWindows.h"
#include "../support/ClassesScope.h"
#include "../support/Keyboard.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <filesystem>

namespace {

const std::string Library = AMTWORD_LIBRARY;
const QString Written = QString::fromUtf8("IR£ 100(€ 126.97) per seat");

struct WindowAddin : ::testing::Test {
  AddinDataFolder Folder;
  ClassesScope Classes{Folder.Folder.File("classes")};
  std::string File = Folder.Folder.File("prices.docx");
  std::unique_ptr<document::DocumentWindow> Window;

  void SetUp() override {
    EnsureTestApplication();
    RegisterServerLibrary(Library);
    std::filesystem::copy_file(DocumentFixture("prices.docx"), File);
    Window = std::make_unique<document::DocumentWindow>();
    Window->show();
    ASSERT_TRUE(Window->OpenFile(File));
    keyboard::Activate(*Window);
    Window->View()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Window->View(); }));
  }
  void TearDown() override {
    // Closing asks about the changes when there are any: they are let go.
    WhenModalOf<QMessageBox>([](QMessageBox &box) { box.button(QMessageBox::No)->click(); });
    Window->close();
    Window.reset();
  }

  // Tools ▸ "Valutrix..." from the keyboard: Alt+T opens the menu on its first item, Enter takes it.
  // Returns once the dialog, answered by what the test scheduled, has been shown and is gone.
  static void RunFromToolsMenu(const bool &shown) {
    keyboard::Press(Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
        << "no Tools menu";
    keyboard::Press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown && !QApplication::activeModalWidget(); }));
  }

  QString ViewText() const { return Window->View()->toPlainText(); }
  QString ViewSelected() const { return Window->View()->textCursor().selectedText(); }
};

// Moves the focus with Tab to the named button of the dialog and presses Enter there.
void PressButton(QWidget &dialog, const char *name) {
  QPushButton *button = Control<QPushButton>(dialog, name);
  ASSERT_NE(nullptr, button);
  for (int i = 0; i < 40 && QApplication::focusWidget() != button; ++i)
    keyboard::Press(Qt::Key_Tab);
  ASSERT_EQ(button, QApplication::focusWidget()) << name;
  keyboard::Press(Qt::Key_Return);
}

TEST_F(WindowAddin, ToolsValutrixFindsAndAppendsInTheWindowAndUndoTakesItBack) {
  bool shown = false;
  WhenModal([&](QWidget &d) {
    shown = true;
    EXPECT_EQ("Valutrix", d.windowTitle().toStdString());
    keyboard::Activate(d);
    Control<QWidget>(d, "dbcFind")->setFocus();
    keyboard::Press(Qt::Key_Return); // Find Next, the default button
    EXPECT_TRUE(QTest::qWaitFor([&] { return ViewSelected() == QString::fromUtf8("IR£ 100"); }))
        << "the window shows " << ViewSelected().toStdString();
    PressButton(d, "btnAppend");
    EXPECT_TRUE(QTest::qWaitFor([&] { return ViewText().contains(Written); }))
        << ViewText().left(200).toStdString();
    // The next amount is selected in the window, the symbol written close to its number.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ViewSelected() == QString::fromUtf8("IR£1,234.50"); }))
        << "the window shows " << ViewSelected().toStdString();
    keyboard::Activate(d);
    keyboard::Press(Qt::Key_Escape);
  });
  ASSERT_NO_FATAL_FAILURE(RunFromToolsMenu(shown));
  EXPECT_TRUE(ViewText().contains(Written));
  EXPECT_EQ("prices.docx* - Document", Window->windowTitle().toStdString());
  keyboard::Activate(*Window);
  keyboard::Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(ViewText().contains(QString::fromUtf8("(€ 126.97) per seat")));
  EXPECT_TRUE(ViewText().contains(QString::fromUtf8("IR£ 100 per seat")));
}

// Replace All from the keyboard (Ctrl+Tab to the Replace tab, Alt+A) is one change to the
// window: a single Undo gives back the whole document as it was.
TEST_F(WindowAddin, ReplaceAllFromTheKeyboardIsUndoneInOneStep) {
  const QString before = ViewText();
  bool shown = false;
  WhenModal([&](QWidget &d) {
    shown = true;
    keyboard::Activate(d);
    keyboard::Press(Qt::Key_Tab, Qt::ControlModifier);
    // The pass ends with the question whether to go on from the start: no.
    bool asked = false;
    WhenModalOf<QMessageBox>([&](QMessageBox &box) {
      asked = true;
      box.button(QMessageBox::No)->click();
    });
    keyboard::Press(Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked && QApplication::activeModalWidget() == &d; }));
    keyboard::Activate(d);
    keyboard::Press(Qt::Key_Escape);
  });
  ASSERT_NO_FATAL_FAILURE(RunFromToolsMenu(shown));
  const QString replaced = ViewText();
  EXPECT_FALSE(replaced.contains(QString::fromUtf8("IR£ 100 per seat"))) << replaced.left(200).toStdString();
  EXPECT_TRUE(replaced.contains(QString::fromUtf8("€ 126.97 per seat"))) << replaced.left(200).toStdString();
  keyboard::Activate(*Window);
  keyboard::Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(before.toStdString(), ViewText().toStdString());
}

} // namespace
