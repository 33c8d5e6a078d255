// The spreadsheet add-in as the spreadsheet's side meets it: NsServer.so registered in a test
// classes registry, its Converter created by programmatic identifier and called late-bound by
// name. Its dialogs run in their own loops inside this process; the test answers them as a user
// does, with key presses and clicks on the modal window that comes up.
#include "com/ObjectCreation.h"
#include "com/OleErrors.h"
#include "com/OleObject.h"
#include "com/TypeLibFile.h"

#include "QtTestUi.h"
#include "shared/zelWin.h"

#include "../support/ClassesScope.h"
#include "../support/Keyboard.h"
#include "../support/Raises.h"
#include "AddinFixture.h"
#include "ModalWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// The server library under test, named by the build; it is registered, read for its type library
// and checked for its version below.
const std::string Library = NSSERVER_LIBRARY;

// Members are built in declaration order, so Folder must stay above ClassesFile, whose registry
// file lives inside that folder; ClassesScope then keeps class registrations in this file for the
// one test.
struct NsServerTest : ::testing::Test {
  AddinDataFolder Folder;
  std::string ClassesFile = Folder.Folder.File("classes");
  ClassesScope Classes{ClassesFile};
  TOleObject Converter;

  // The order matters: the application must exist before any dialog can run, and creating by
  // programmatic identifier only succeeds once the library is registered, as the unregistering
  // test shows by the EOleSysError afterwards.
  void SetUp() override {
    EnsureTestApplication();
    RegisterServerLibrary(Library);
    Converter = TOleObject(CreateOleObject("NsServer.Converter"));
  }

  // The options dialog: the "To" unit picked from its list, OK pressed with Enter.
  static void PickTarget(const QString &to) {
    // The answer is queued before the call that opens the dialog, because that call blocks in the
    // dialog's own loop until it closes.
    WhenModal([to](QWidget &d) {
      EXPECT_EQ("Valutrix XL", d.windowTitle().toStdString());
      keyboard::Activate(d);
      // Controls are found by object name, since only a QWidget reaches the test through the
      // late-bound object.
      keyboard::Choose(Control<QComboBox>(d, "dbcbAppend"), to);
      // Focus goes to OK so that Enter presses it rather than acting on the list just used.
      Control<QPushButton>(d, "btnClose")->setFocus();
      keyboard::Press(Qt::Key_Return);
    });
  }
};

TEST_F(NsServerTest, TypeLibraryMembersInTableOrder) {
  struct Case {
    const char *Name;
    DISPID DispId;
    TMemberKind Kind;
    std::size_t Args;
    bool NoFail;
  };
  using K = TMemberKind;
  // Listed in the type library's table order, which is not DISPID order: IsValidConvertFormat (14)
  // comes before InsetRowColDialog (12).
  const Case cases[] = {
      {"ShowOptions", 1, K::PropertyGet, 0, true},   {"ShowOptions", 1, K::PropertyPut, 1, true},
      {"UpdateFromServer", 2, K::Method, 0, false},  {"Load", 3, K::Method, 0, false},
      {"SelectCurrency", 4, K::Method, 0, false},    {"ConvertIt", 5, K::Method, 1, false},
      {"CurrSymbol", 6, K::PropertyGet, 0, false},   {"GetExcelFormat", 7, K::Method, 1, false},
      {"Canceled", 8, K::PropertyGet, 0, true},      {"ConvertMode", 9, K::PropertyGet, 0, true},
      {"ConvertMode", 9, K::PropertyPut, 1, true},   {"Reload", 10, K::Method, 0, false},
      {"ConvertDependencies", 11, K::PropertyGet, 0, true},
      {"IsValidConvertFormat", 14, K::Method, 1, false},
      {"InsetRowColDialog", 12, K::Method, 0, false},
  };
  const TTypeLibrary library = ReadTypeLibraryFile(Library);
  EXPECT_EQ("NsServer", library.Name);
  EXPECT_EQ("NsServer Library", library.HelpText);
  const TInterfaceDesc *converter = library.FindInterface("IConverter");
  ASSERT_NE(nullptr, converter);
  EXPECT_TRUE(converter->Dual);
  // The count is asserted first, so indexing Members[i] in the loop stays in range.
  ASSERT_EQ(std::size(cases), converter->Members.size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case &c = cases[i];
    const TMemberDesc &m = converter->Members[i];
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Name, m.Name);
    EXPECT_EQ(c.DispId, m.DispId);
    EXPECT_EQ(c.Kind, m.Kind);
    EXPECT_EQ(c.Args, m.ArgCount());
    EXPECT_EQ(c.NoFail, m.NoFail);
  }
  const TClassDesc *cls = library.FindClass("Converter");
  ASSERT_NE(nullptr, cls);
  EXPECT_EQ("IConverter", cls->DefaultInterface);
  // The library, interface and class GUIDs must be pairwise distinct.
  EXPECT_NE(library.Guid, cls->Guid);
  EXPECT_NE(converter->Guid, cls->Guid);
  EXPECT_NE(library.Guid, converter->Guid);
}

// Registration wrote both the programmatic identifier and the class id into the test's classes
// file; unregistering removes the identifier, after which creation fails.
TEST_F(NsServerTest, RegisteredUnderItsProgrammaticIdentifierAndRemoved) {
  const std::string classes = TempFolder::Read(ClassesFile);
  EXPECT_NE(std::string::npos, classes.find("NsServer.Converter")) << classes;
  EXPECT_NE(std::string::npos, classes.find("2EA6939B-F18B-4559-B0A3-396C5B2F30CC")) << classes;
  UnregisterServerLibrary(Library);
  EXPECT_EQ(std::string::npos, TempFolder::Read(ClassesFile).find("NsServer.Converter"));
  EXPECT_THROW(CreateOleObject("NsServer.Converter"), EOleSysError);
}

TEST_F(NsServerTest, CarriesTheProductsVersion) {
  EXPECT_EQ(VALUTRIX_PRODUCT_VERSION, GetFileVersionText(Library));
}

TEST_F(NsServerTest, PropertiesStoreWhatTheyAreGiven) {
  EXPECT_EQ(TVariant(true), Converter.Get("ShowOptions"));
  EXPECT_EQ(TVariant(false), Converter.Get("Canceled"));
  EXPECT_EQ(TVariant(true), Converter.Get("ConvertDependencies"));
  EXPECT_EQ(TVariant(std::int32_t(0)), Converter.Get("ConvertMode"));
  struct Case {
    std::int32_t Written;
    std::int32_t Read;
  };
  // ConvertMode is kept as one byte, so the written value is read back modulo 256: 300 gives 44,
  // -1 gives 255, 256 gives 0.
  const Case modes[] = {{2, 2}, {300, 44}, {-1, 255}, {256, 0}};
  for (const Case &c : modes) {
    SCOPED_TRACE(c.Written);
    Converter.Put("ConvertMode", c.Written);
    EXPECT_EQ(TVariant(c.Read), Converter.Get("ConvertMode"));
  }
  // Any nonzero integer is stored as true, and true reads back as -1.
  Converter.Put("ShowOptions", std::int32_t(5));
  EXPECT_EQ(-1, Converter.Get("ShowOptions").AsInt());
  Converter.Put("ShowOptions", false);
  EXPECT_EQ(TVariant(false), Converter.Get("ShowOptions"));
}

TEST_F(NsServerTest, LoadFailureReachesTheCallerWithItsMessage) {
  std::filesystem::remove(Folder.Data + "/Currency.dat");
  for (const char *method : {"Load", "UpdateFromServer"}) {
    SCOPED_TRACE(method);
    // The checks run only on the exception Caught returns; both methods must carry the data
    // module's load message and the object's programmatic identifier as the source.
    if (const auto e = Caught<EOleException>([&] { Converter.Call(method); })) {
      EXPECT_NE(std::string::npos, std::string(e->what()).find("Cannot open local data :")) << e->what();
      EXPECT_EQ("NsServer.Converter", e->Source());
    }
  }
}

// The From unit stays on the mode's default, Irish Pound, so 100 becomes 248.34 Deutsche Mark and
// 1,000 becomes 2,483.39.
TEST_F(NsServerTest, ConvertsCellsWithTheUnitsChosenInTheDialog) {
  Converter.Call("Load");
  PickTarget("Deutsche Mark");
  EXPECT_EQ("248.34", Converter.Call("ConvertIt", {"100"}).AsString());
  EXPECT_EQ(TVariant(false), Converter.Get("Canceled"));
  EXPECT_EQ("DM", Converter.Get("CurrSymbol").AsString());
  Converter.Put("ShowOptions", false);
  struct Case {
    const char *Method;
    const char *Argument;
    TVariant Expected;
  };
  // Formats get the target's sign as [$DM] wherever a currency sign stood, with literal text such
  // as the minus kept in quotes; ratios are not valid conversion formats.
  const Case cases[] = {
      {"ConvertIt", "1,000", "2,483.39"},
      {"ConvertIt", "Converted", "Converted"},
      {"GetExcelFormat", "\"-$\"#,##0.00", "\"-\"[$DM]#,##0.00"},
      {"GetExcelFormat", "[$IR\xC2\xA3-1809] #,##0", "[$DM] #,##0"},
      {"GetExcelFormat", "General", "General"},
      {"IsValidConvertFormat", "0.00%", false},
      {"IsValidConvertFormat", "0.00", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Method) + " " + c.Argument);
    EXPECT_EQ(c.Expected, Converter.Call(c.Method, {c.Argument}));
  }
  // Another object has its own frame: nothing chosen there yet.
  TOleObject other(CreateOleObject("NsServer.Converter"));
  EXPECT_EQ("", other.Get("CurrSymbol").AsString());
}

// Cancel makes ConvertIt return an empty text, and the frame's Canceled value reads as true
// through the interface.
TEST_F(NsServerTest, CancelledDialogGivesAnEmptyText) {
  Converter.Call("Load");
  WhenModal([](QWidget &d) {
    keyboard::Activate(d);
    keyboard::Click(Control<QPushButton>(d, "BitBtn2"));
  });
  EXPECT_EQ("", Converter.Call("ConvertIt", {"100"}).AsString());
  EXPECT_EQ(TVariant(true), Converter.Get("Canceled"));
}

// Before Load the options dialog cannot show its units, so a message box comes up instead; the
// handler records its text and closes it with Enter, and ConvertIt returns the text unchanged.
TEST_F(NsServerTest, ConvertBeforeLoadShowsTheErrorAndKeepsTheText) {
  std::string shown;
  WhenModal([&](QWidget &box) {
    auto *message = qobject_cast<QMessageBox *>(&box);
    ASSERT_NE(nullptr, message) << box.metaObject()->className();
    shown = message->text().toStdString();
    keyboard::Activate(box);
    keyboard::Press(Qt::Key_Return);
  });
  EXPECT_EQ("100", Converter.Call("ConvertIt", {"100"}).AsString());
  EXPECT_EQ("The unit table is not open: load the data first.", shown);
}

TEST_F(NsServerTest, AboutShowsTheLibrarysVersion) {
  Converter.Call("Load");
  std::string title, version;
  WhenModal([&](QWidget &options) {
    keyboard::Activate(options);
    // The About handler is queued inside the options handler, so it waits for the box that BitBtn1
    // opens; BitBtn2 then cancels the options dialog and SelectCurrency returns.
    WhenModal([&](QWidget &about) {
      // The box's labels as shown: its title, and the version line.
      for (const QLabel *label : about.findChildren<QLabel *>()) {
        const std::string text = label->text().toStdString();
        if (text.starts_with("Valutrix"))
          title = text;
        if (text.starts_with("Version"))
          version = text;
      }
      keyboard::Activate(about);
      keyboard::Press(Qt::Key_Return);
    });
    keyboard::Click(Control<QPushButton>(options, "BitBtn1"));
    keyboard::Click(Control<QPushButton>(options, "BitBtn2"));
  });
  Converter.Call("SelectCurrency");
  EXPECT_EQ("Valutrix XL", title);
  EXPECT_EQ(std::string("Version ") + VALUTRIX_PRODUCT_VERSION, version);
}

TEST_F(NsServerTest, InsertQuestionAnsweredByKeyboard) {
  struct Case {
    int Tabs; // from Yes, the default, to the button pressed with Space
    bool Expected;
  };
  // Zero tabs leave Space on Yes, giving true; one tab moves to No, giving false.
  const Case cases[] = {{0, true}, {1, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Tabs);
    WhenModal([c](QWidget &d) {
      EXPECT_EQ("Insert Row/Column", d.windowTitle().toStdString());
      keyboard::Activate(d);
      keyboard::Tab(c.Tabs);
      keyboard::Press(Qt::Key_Space);
    });
    EXPECT_EQ(TVariant(c.Expected), Converter.Call("InsetRowColDialog"));
  }
}

} // namespace
