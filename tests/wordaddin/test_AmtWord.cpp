// The word-processor add-in as the document host meets it: AmtWord.so registered in a test classes
// registry, its Converter created by programmatic identifier, the Application of a document host
// holding a small document put into it, and Run showing the dialog in its own loop inside this
// process. The test answers the dialog and its message boxes as a user does, with key presses
// and clicks on the window that comes up.
#include "AutomationHost.h"
#include "MarkedText.h"
#include "com/ObjectCreation.h"
#include "com/OleErrors.h"
#include "com/OleObject.h"
#include "com/TypeLibFile.h"
#include "com/TypeLibText.h"

#include "QtTestUi.h"
#include "shared/zelWin.h"

#include "../sheetaddin/AddinFixture.h"
#include "../sheetaddin/ModalWindows.h"
#include "../support/ClassesScope.h"
#include "../support/Keyboard.h"
#include "../support/Raises.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::string Library = AMTWORD_LIBRARY;
const char *const ClassGuid = "4524D672-B140-4758-A848-084242DABE90";
const std::string EndQuestion =
    "Valutrix has reached the end of the document. Do you want to continue searching at the begining?";

// Answers the box by its keyboard: Enter for its default button, Esc for No or Cancel.
void AnswerBox(const std::string &expected, Qt::Key key, std::string *shown = nullptr) {
  WhenModalOf<QMessageBox>([=](QMessageBox &box) {
    EXPECT_EQ(expected, box.text().toStdString());
    if (shown)
      *shown = box.text().toStdString();
    keyboard::Activate(box);
    keyboard::Press(key);
  });
}

// Notes any modal window that comes up while it lives and closes it at once, so a window that
// should not have come cannot stop the test.
class ModalWatch {
public:
  ModalWatch() {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (QWidget *modal = QApplication::activeModalWidget()) {
        Shown.push_back(modal->windowTitle().toStdString());
        modal->close();
      }
    });
    FTimer.start(10);
  }
  std::vector<std::string> Shown;

private:
  QTimer FTimer;
};

// Nothing was shown while the watch ran, and nothing the call left to the event loop shows: a
// window put off to it would open now, and a modal one would be caught by the watch.
void ExpectNothingShown(const ModalWatch &watch) {
  QCoreApplication::processEvents();
  EXPECT_EQ(std::vector<std::string>(), watch.Shown);
  EXPECT_EQ(nullptr, QApplication::activeModalWidget());
  for (QWidget *window : QApplication::topLevelWidgets())
    EXPECT_FALSE(window->isVisible()) << window->metaObject()->className() << " shown";
}

// Moves the focus with Tab to control, as a user at the keyboard does.
void TabTo(QWidget *control) {
  for (int i = 0; i < 40 && QApplication::focusWidget() != control; ++i)
    keyboard::Press(Qt::Key_Tab);
  ASSERT_EQ(control, QApplication::focusWidget()) << control->objectName().toStdString() << " not reached";
}

// Presses a button of the dialog with the keyboard: Tab to it, then Enter.
void PressButton(QWidget &dialog, const char *name) {
  QPushButton *button = Control<QPushButton>(dialog, name);
  ASSERT_NE(nullptr, button);
  TabTo(button);
  keyboard::Press(Qt::Key_Return);
}

struct AmtWordTest : ::testing::Test {
  AddinDataFolder Folder;
  std::string ClassesFile = Folder.Folder.File("classes");
  ClassesScope Classes{ClassesFile};
  std::unique_ptr<AutomationHost> Host;
  TOleObject Converter; // after the host: let go first, while the document is still there

  void SetUp() override {
    EnsureTestApplication();
    RegisterServerLibrary(Library);
    Host = std::make_unique<AutomationHost>("A IR£ 100. B IR£ 20. C 30 IR£. D IR£ 4.\r");
    Converter = TOleObject(CreateOleObject("AmtWord.Converter"));
  }
  void PutApplication() { Converter.Put("WordApplication", TVariant(Host->App.Dispatch())); }
  std::string Document() { return MarkedText(Host->Doc); }
  std::string Selected() const { return Host->Sel().Get("Text").AsString(); }
};

TEST_F(AmtWordTest, TypeLibraryMembersInTableOrder) {
  struct Case {
    const char *Name;
    DISPID DispId;
    TMemberKind Kind;
    std::size_t Args;
  };
  using K = TMemberKind;
  const Case cases[] = {{"Run", 1, K::Method, 0},
                        {"WordApplication", 2, K::PropertyGet, 0},
                        {"WordApplication", 2, K::PropertyPut, 1}};
  const TTypeLibrary library = ReadTypeLibraryFile(Library);
  EXPECT_EQ("AmtWord", library.Name);
  EXPECT_EQ("AmtWord Library", library.HelpText);
  const TInterfaceDesc *converter = library.FindInterface("IConverter");
  ASSERT_NE(nullptr, converter);
  EXPECT_TRUE(converter->Dual);
  EXPECT_EQ("Dispatch interface for Converter Object", converter->HelpText);
  ASSERT_EQ(std::size(cases), converter->Members.size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case &c = cases[i];
    const TMemberDesc &m = converter->Members[i];
    SCOPED_TRACE(std::to_string(i) + " " + c.Name);
    EXPECT_EQ(c.Name, m.Name);
    EXPECT_EQ(c.DispId, m.DispId);
    EXPECT_EQ(c.Kind, m.Kind);
    EXPECT_EQ(c.Args, m.ArgCount());
  }
  const TClassDesc *cls = library.FindClass("Converter");
  ASSERT_NE(nullptr, cls);
  EXPECT_EQ("Converter Object", cls->HelpText);
  EXPECT_EQ("IConverter", cls->DefaultInterface);
  // No identifier is shared with the other add-in's library, nor inside this one.
  std::ifstream sheetFile(NSSERVER_TYPELIB);
  std::stringstream sheetText;
  sheetText << sheetFile.rdbuf();
  const TTypeLibrary sheet = ParseTypeLibrary(sheetText.str());
  const TInterfaceDesc *sheetInterface = sheet.FindInterface("IConverter");
  const TClassDesc *sheetClass = sheet.FindClass("Converter");
  ASSERT_TRUE(sheetInterface && sheetClass);
  const TGUID ours[] = {library.Guid, converter->Guid, cls->Guid};
  const TGUID theirs[] = {sheet.Guid, sheetInterface->Guid, sheetClass->Guid};
  for (std::size_t i = 0; i < std::size(ours); ++i) {
    for (const TGUID &other : theirs)
      EXPECT_NE(ours[i], other) << i;
    for (std::size_t j = i + 1; j < std::size(ours); ++j)
      EXPECT_NE(ours[i], ours[j]) << i << " " << j;
  }
}

TEST_F(AmtWordTest, RegisteredUnderItsProgrammaticIdentifierAndRemoved) {
  const std::string classes = TempFolder::Read(ClassesFile);
  const std::string expected[] = {"AmtWord.Converter",
                                  ClassGuid,
                                  "Apartment",
                                  "Converter Object",
                                  "B8E20ABB-E658-43B7-87FC-25E38E2369D4",
                                  std::filesystem::path(Library).filename()};
  for (const std::string &text : expected)
    EXPECT_NE(std::string::npos, classes.find(text)) << text << " in\n" << classes;
  Converter = TOleObject();
  UnregisterServerLibrary(Library);
  EXPECT_EQ(std::string::npos, TempFolder::Read(ClassesFile).find("AmtWord.Converter"));
  EXPECT_THROW(CreateOleObject("AmtWord.Converter"), EOleSysError);
}

TEST_F(AmtWordTest, CarriesItsOwnVersion) {
  EXPECT_EQ("4.1.0.0", GetFileVersionText(Library));
}

TEST_F(AmtWordTest, BeforeAnyPutTheApplicationIsEmptyAndRunShowsNothing) {
  EXPECT_TRUE(Converter.Get("WordApplication").IsEmpty());
  ModalWatch watch;
  EXPECT_NO_THROW(Converter.Call("Run"));
  ExpectNothingShown(watch);
}

TEST_F(AmtWordTest, RunShowsTheDialogOverTheDocumentAndWorksThroughIt) {
  PutApplication();
  EXPECT_EQ(TVariant(Host->App.Dispatch()), Converter.Get("WordApplication"));
  std::string asked;
  WhenModal([&](QWidget &d) {
    EXPECT_EQ("Valutrix", d.windowTitle().toStdString());
    keyboard::Activate(d);
    Control<QWidget>(d, "dbcFind")->setFocus();
    keyboard::Press(Qt::Key_Return); // Enter presses Find Next, the default button
    EXPECT_EQ("IR£ 100", Selected());
    PressButton(d, "btnAppend");
    EXPECT_EQ("IR£ 20", Selected());
    // The Replace tab, clicked: the same button now replaces.
    QTabBar *tabs = d.findChild<QTabBar *>();
    ASSERT_NE(nullptr, tabs);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    PressButton(d, "btnAppend");
    EXPECT_EQ("30 IR£", Selected());
    // Replace All goes to the end and asks; Esc answers No.
    AnswerBox(EndQuestion, Qt::Key_Escape, &asked);
    PressButton(d, "btnReplaceAll");
    keyboard::Activate(d);
    keyboard::Press(Qt::Key_Escape);
  });
  EXPECT_NO_THROW(Converter.Call("Run"));
  EXPECT_EQ(EndQuestion, asked);
  EXPECT_EQ("A IR£ 100(€ 126.97). B € 25.39. C 38.09 €. D € 5.08.", Document());
  // Run again: the same dialog, as it was left.
  std::string button;
  WhenModal([&](QWidget &d) {
    button = Control<QPushButton>(d, "btnAppend")->text().toStdString();
    keyboard::Activate(d);
    keyboard::Press(Qt::Key_Escape);
  });
  Converter.Call("Run");
  EXPECT_EQ("&Replace", button);
}

TEST_F(AmtWordTest, ReleaseGivesTheHostItsSmartCutAndPasteBack) {
  struct Case {
    bool Before;
    int Puts;
    bool AfterRelease;
  } const cases[] = {{true, 1, true}, {false, 1, false}, {true, 2, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.Before) + " after " + std::to_string(c.Puts) + " puts");
    Converter = TOleObject(CreateOleObject("AmtWord.Converter"));
    Host->Doc.SetSmartCutPaste(c.Before);
    for (int i = 0; i < c.Puts; ++i) {
      PutApplication();
      EXPECT_FALSE(Host->Doc.SmartCutPaste());
    }
    Converter = TOleObject();
    EXPECT_EQ(c.AfterRelease, Host->Doc.SmartCutPaste());
  }
}

TEST_F(AmtWordTest, APutOfAnotherObjectIsRefusedInAMessageAndRunShowsNothing) {
  std::string shown;
  // The box shows the line breaks of the message as the window system writes them.
  AnswerBox("Can't Connect to MS Word. \n\n Exiting Valutrix!", Qt::Key_Return, &shown);
  EXPECT_NO_THROW(Converter.Put("WordApplication", std::int32_t(5)));
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(TVariant(std::int32_t(5)), Converter.Get("WordApplication"));
  ModalWatch watch;
  EXPECT_NO_THROW(Converter.Call("Run"));
  ExpectNothingShown(watch);
}

TEST_F(AmtWordTest, ADataLoadErrorIsTheFailureOfThePut) {
  std::filesystem::remove(Folder.Data + "/Currency.dat");
  if (const auto e = Caught<EOleException>([&] { PutApplication(); })) {
    EXPECT_NE(std::string::npos, std::string(e->what()).find("Cannot open local data :")) << e->what();
    EXPECT_EQ("AmtWord.Converter", e->Source());
    EXPECT_EQ(E_UNEXPECTED, e->ErrorCode());
  }
  // The object lives on: a second put, with the data back, works.
  CopyPackets(Folder.Data, {"Currency.dat"});
  EXPECT_NO_THROW(PutApplication());
}

} // namespace
