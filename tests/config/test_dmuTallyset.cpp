/*
 * Tests for the data module of the configuration program. Record checks run when a unit is stored:
 * they show an information box for the first missing item, send the focus to its editor through
 * OnFocusEditor, and abort the store so the record stays in insert or edit. A scoped guard
 * detaches these checks and must put them back even when an exception unwinds. Other tests cover
 * loading units and modes in sorted order, refusing files that are not unit tables, and which
 * actions send the "unsaved" notice. Further tests cover the server installation's search for data
 * files, which loops through the missing-data dialog until both files are found, and how the
 * program folder is derived.
 */
#include "config/dmuTallyset.h"

#include "qt/Application.h"
#include "qt/DBControls.h"
#include "qt/ModalDriver.h"
#include "QtTestUi.h"
#include "TallysetTestData.h"
#include "config/fuCantFindData.h"

#include <gtest/gtest.h>

#include "../support/Keyboard.h"
#include "../support/Raises.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace {

using namespace configtest;
using config::TdmTallyset;
using config::TfCantFindData;
using config::TUnitEditor;

// Turns an editor enum into the label recorded in Focused. Any value outside the four cases gives
// "?".
const char *EditorName(TUnitEditor editor) {
  switch (editor) {
  case TUnitEditor::Name:
    return "name editor";
  case TUnitEditor::Value:
    return "value editor";
  case TUnitEditor::Text:
    return "symbol text editor";
  case TUnitEditor::Font:
    return "font list";
  }
  return "?";
}

// The expected box: information type with only an OK button.
TMessageRequest Information(const std::string &text) {
  return {text, TMsgDlgType::mtInformation, mbOK, 0};
}

// A data module with a one-unit table open, as the window has it after opening a mode; it records
// where the record checks send the focus and every "unsaved" notice.
class UnitRecordChecks : public ::testing::Test {
protected:
  // The table starts with one stored unit, "Euro", with value 1.0 and text "E". Every case below
  // therefore expects a record count of 1 after cancelling, or 2 after storing.
  void SetUp() override {
    WriteUnits(Folder.File("Currency.dat"), {{"Euro", 1.0, "E"}});
    Dm.LoadUnits(Folder.File("Currency.dat"));
    Dm.OnFocusEditor = [this](TUnitEditor editor) { Focused.push_back(EditorName(editor)); };
  }

  // A missing value clears the field instead of writing 0. This keeps "no value" apart from "value
  // 0", which the checks report with different messages.
  void Fill(const std::string &name, std::optional<double> value, const std::string &text, bool textBased,
            const std::string &font) {
    TClientDataSet &units = Dm.cdsData;
    units.FieldByName("Name").SetAsString(name);
    if (value)
      units.FieldByName("Value").SetAsFloat(*value);
    else
      units.FieldByName("Value").Clear();
    units.FieldByName("Text").SetAsString(text);
    units.FieldByName("Text_Based").SetAsBoolean(textBased);
    units.FieldByName("Font").SetAsString(font);
  }

  TQtTestUi Ui;
  TempFolder Folder;
  TdmTallyset Dm;
  std::vector<std::string> Focused;
};

TEST_F(UnitRecordChecks, RefusesTheFirstMissingItemAndKeepsTheRecordInEdit) {
  struct Case {
    const char *Name;
    std::optional<double> Value;
    const char *Text;
    bool TextBased;
    const char *Font;
    const char *Message; // nullptr: the record is stored
    const char *Editor;
  };
  // The cases follow the order of the checks: name, value, text, font. A name, text or font made
  // only of spaces counts as missing. Text is required even when the unit is not text based. A
  // font is asked for only when the unit is not text based. Only a value of exactly 0 is refused,
  // so -3 passes.
  const Case cases[] = {
      {"", std::nullopt, "", true, "", "You have to enter a name !", "name editor"},
      {"   ", 2, "G", true, "", "You have to enter a name !", "name editor"},
      {"Gold", std::nullopt, "", true, "", "You have to enter a value !", "value editor"},
      {"Gold", 0, "G", true, "", "You have to enter a value other then 0 !", "value editor"},
      {"Gold", 2, "", false, "", "You have to enter a text !", "symbol text editor"},
      {"Gold", 2, "  ", true, "", "You have to enter a text !", "symbol text editor"},
      {"Gold", 2, "G", false, "", "You have to enter a font !", "font list"},
      {"Gold", 2, "G", false, "   ", "You have to enter a font !", "font list"},
      {"Gold", -3, "G", true, "", nullptr, ""},
      {"Gold", 2, "G", true, "", nullptr, ""},
      {"Gold", 0.5, "\xC3\xA9", false, "Markface", nullptr, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string("name '") + c.Name + "' text '" + c.Text + "' font '" + c.Font +
                 "' text based " + (c.TextBased ? "yes" : "no"));
    Focused.clear();
    // Each case appends a new record to the one-unit table, which puts it in insert state.
    Dm.cdsData.Append();
    Fill(c.Name, c.Value, c.Text, c.TextBased, c.Font);
    if (c.Message) {
      // The message must be expected before Post, because the check shows it modally during Post.
      Ui.ExpectMessage(Information(c.Message), mrOk);
      EXPECT_THROW(Dm.cdsData.Post(), EAbort);
      EXPECT_EQ(TDataSetState::dsInsert, Dm.cdsData.State());
      EXPECT_EQ(c.Name, Dm.cdsData.FieldByName("Name").AsString()) << "the user's input stays";
      EXPECT_EQ(std::vector<std::string>{c.Editor}, Focused);
      // Cancel drops the refused record, so the next case starts again from the single stored
      // unit.
      Dm.cdsData.Cancel();
      EXPECT_EQ(1, Dm.cdsData.RecordCount());
    } else {
      Dm.cdsData.Post();
      EXPECT_EQ(TDataSetState::dsBrowse, Dm.cdsData.State());
      EXPECT_EQ(2, Dm.cdsData.RecordCount());
      EXPECT_TRUE(Focused.empty());
      // Delete removes the record just stored, which is the current one, and restores the one-unit
      // table.
      Dm.cdsData.Delete();
    }
    // Verify fails if an expected message was not shown.
    Ui.Verify();
  }
}

// The user fixes one thing at a time: each store attempt names only the next missing item.
TEST_F(UnitRecordChecks, ReportsTheNameFirstAndTheValueAfterTheNameIsGiven) {
  // The new record lacks both a name and a value, yet only the name is reported.
  Dm.cdsData.Append();
  Ui.ExpectInformation("You have to enter a name !");
  EXPECT_THROW(Dm.cdsData.Post(), EAbort);
  Dm.cdsData.FieldByName("Name").SetAsString("Gold");
  Ui.ExpectInformation("You have to enter a value !");
  EXPECT_THROW(Dm.cdsData.Post(), EAbort);
  // Focused collects both attempts, in order.
  EXPECT_EQ((std::vector<std::string>{"name editor", "value editor"}), Focused);
  EXPECT_EQ(TDataSetState::dsInsert, Dm.cdsData.State());
}

// Under the window's guard the refusal ends the operation with the one information box only.
TEST_F(UnitRecordChecks, RefusalIsSilentUnderTheGuard) {
  Dm.cdsData.Edit();
  Dm.cdsData.FieldByName("Value").SetAsFloat(0);
  Ui.ExpectInformation("You have to enter a value other then 0 !");
  bool finished = false;
  // The EAbort from the refused Post ends the guarded work before finished is set. The guard shows
  // nothing more for it.
  Application().Guard([&] {
    Dm.cdsData.Post();
    finished = true;
  });
  EXPECT_FALSE(finished);
  EXPECT_EQ(TDataSetState::dsEdit, Dm.cdsData.State());
  EXPECT_EQ(1u, Ui.MessagesShown.size()) << "no error box follows the information";
}

// Adding a still empty unit and rewriting every value store records that would not pass; the
// checks are back afterwards, also when the work failed.
TEST_F(UnitRecordChecks, DetachedChecksComeBackAlsoAfterAFailure) {
  {
    // Inside this scope the checks do not run, so the unit "Gold" with no value is stored.
    TdmTallyset::TBeforePostDetached detached(Dm);
    Dm.cdsData.Append();
    Dm.cdsData.FieldByName("Name").SetAsString("Gold");
    Dm.cdsData.Post();
  }
  EXPECT_EQ(2, Dm.cdsData.RecordCount()) << "the empty unit was stored without a message";
  // Raises checks both the exception type and its message.
  EXPECT_TRUE(Raises<Exception>(
      [&] {
        TdmTallyset::TBeforePostDetached detached(Dm);
        { TdmTallyset::TBeforePostDetached nested(Dm); }
        EXPECT_FALSE(Dm.cdsData.BeforePost) << "a nested guard leaves the checks detached";
        throw Exception("disk full");
      },
      "disk full"));
  // After the exception has unwound both guards, the checks are back, so editing "Gold" and
  // storing it is refused for its missing value.
  ASSERT_TRUE(Dm.cdsData.Locate("Name", TVarValue("Gold")));
  Dm.cdsData.Edit();
  Ui.ExpectInformation("You have to enter a value !");
  EXPECT_THROW(Dm.cdsData.Post(), EAbort);
}

// Loading the tables the window opens, in a copy of the shared packets.
class DataModuleFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // Copies of the shared packets, including a truncated one that cannot be read.
    CopyPackets(Folder.Path(), {"Valutrix.sin", "Categories.Dat", "Categories.Cfg", "Currency.dat",
                                "Currency.cfg", "Length.dat", "Length.cfg", "broken-truncated-row.dat"});
    // Each notice records the saved flag it was sent with.
    Dm.OnSetSaved = [this](bool saved) { Notices.push_back(saved); };
  }

  TQtTestUi Ui;
  TempFolder Folder;
  TdmTallyset Dm;
  std::vector<bool> Notices;
};

TEST_F(DataModuleFiles, UnitsAreListedByNameThenSymbolWhateverTheCase) {
  Dm.LoadUnits(Folder.File("Length.dat"));
  // The sort ignores case. A case-sensitive sort would put "Foot", "Kilometre" and "Yard" before
  // "inch" and "metre".
  const std::vector<TUnitValue> expected = {{"Foot", 3.280839895013123},
                                            {"inch", 39.37007874015748},
                                            {"Kilometre", 0.001},
                                            {"metre", 1.0},
                                            {"Yard", 1.0936132983377078}};
  EXPECT_EQ(expected, UnitValues(Dm.cdsData));
  // The window opens another mode without resetting first when a switch failed half-way.
  Dm.LoadUnits(Folder.File("Currency.dat"));
  EXPECT_EQ("Name", Dm.cdsData.IndexName());
  Dm.cdsData.First();
  EXPECT_EQ("Austrian Schilling", Dm.cdsData.FieldByName("Name").AsString());
}

TEST_F(DataModuleFiles, ModesAreListedByDisplayName) {
  Dm.LoadCategories(Folder.File("Categories.Dat"));
  std::vector<std::string> names;
  for (Dm.cdsCategories.First(); !Dm.cdsCategories.Eof(); Dm.cdsCategories.Next())
    names.push_back(Dm.cdsCategories.FieldByName("DisplayName").AsString());
  EXPECT_EQ((std::vector<std::string>{"Currencies", "lengths"}), names);
}

TEST_F(DataModuleFiles, AFileThatIsNoUnitTableIsRefused) {
  struct Case {
    const char *File;
    const char *Message;
  };
  // Settings files have no "Name" field. The message starts with the file name.
  const Case cases[] = {
      {"Currency.cfg", "Currency.cfg: not a unit table: field \"Name\" is missing"},
      {"Categories.Cfg", "Categories.Cfg: not a unit table: field \"Name\" is missing"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.File);
    EXPECT_TRUE(Raises<EDatabaseError>([&] { Dm.LoadUnits(Folder.File(c.File)); }, c.Message));
    // A refused file leaves the units table closed.
    EXPECT_FALSE(Dm.cdsData.Active());
  }
  // A unit table whose value is text: the checks and the base change could not work on it.
  TClientDataSet wrong;
  // Here "Name" exists but "Value" is a string field, so the table is refused on its field kind.
  wrong.FieldDefs().Add("Name", TFieldType::ftString, 40);
  wrong.FieldDefs().Add("Value", TFieldType::ftString, 20);
  wrong.CreateDataSet();
  wrong.SaveToFile(Folder.File("Wrong.dat"));
  EXPECT_TRUE(Raises<EDatabaseError>([&] { Dm.LoadUnits(Folder.File("Wrong.dat")); },
                                     "Wrong.dat: not a unit table: field \"Value\" is of kind string"));
  // A truncated packet and a missing file give their own exception types, not EDatabaseError.
  EXPECT_THROW(Dm.LoadUnits(Folder.File("broken-truncated-row.dat")), EDataPacketError);
  EXPECT_THROW(Dm.LoadUnits(Folder.File("Missing.dat")), EFOpenError);
}

// The notice enables "Save Settings": the initialisation record, the units and the settings are
// saved; listing or switching modes is not a change.
TEST_F(DataModuleFiles, StateChangesMarkUnsavedExceptTheModeList) {
  struct Case {
    const char *What;
    std::function<void(TdmTallyset &, TempFolder &)> Act;
    bool MarksUnsaved;
  };
  // The cases share one data module and run in order. Later cases act on tables that earlier cases
  // loaded: cdsInit, the units and the settings, and the mode list.
  const Case cases[] = {
      {"loading the initialisation record",
       [](TdmTallyset &dm, TempFolder &f) { dm.cdsInit.LoadFromFile(f.File("Valutrix.sin")); }, true},
      {"editing the initialisation record", [](TdmTallyset &dm, TempFolder &) { dm.cdsInit.Edit(); }, true},
      {"loading the units", [](TdmTallyset &dm, TempFolder &f) { dm.LoadUnits(f.File("Currency.dat")); },
       true},
      {"cancelling a unit edit",
       [](TdmTallyset &dm, TempFolder &) {
         // Editing and cancelling without any change still sends the notice.
         dm.cdsData.Edit();
         dm.cdsData.Cancel();
       },
       true},
      {"loading the settings",
       [](TdmTallyset &dm, TempFolder &f) { dm.cdsSettings.LoadFromFile(f.File("Currency.cfg")); }, true},
      {"storing the settings",
       [](TdmTallyset &dm, TempFolder &) {
         dm.cdsSettings.Edit();
         dm.cdsSettings.Post();
       },
       true},
      {"loading the mode list",
       [](TdmTallyset &dm, TempFolder &f) { dm.LoadCategories(f.File("Categories.Dat")); }, false},
      {"editing and storing the mode list",
       [](TdmTallyset &dm, TempFolder &) {
         dm.cdsCategories.Edit();
         dm.cdsCategories.FieldByName("Default").SetAsBoolean(true);
         dm.cdsCategories.Post();
       },
       false},
      {"loading the categories configuration",
       [](TdmTallyset &dm, TempFolder &f) { dm.cdsCategoriesCfg.LoadFromFile(f.File("Categories.Cfg")); },
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    Notices.clear();
    c.Act(Dm, Folder);
    if (c.MarksUnsaved) {
      ASSERT_FALSE(Notices.empty());
      // Every notice sent is "not saved", never "saved".
      EXPECT_EQ(std::vector<bool>(Notices.size(), false), Notices) << "only ever \"not saved\"";
    } else {
      EXPECT_TRUE(Notices.empty());
    }
  }
}

// The window asks only in a server installation, each time it opens a mode.
class FindingDataFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // The installation is a server installation whose ServerPath points to Half. Half holds
    // Currency.dat but not Currency.cfg, so a search that starts there fails.
    CopyPackets(ProgramFolder, {"Valutrix.sin"});
    CopyPackets(Good, {"Currency.dat", "Currency.cfg"});
    CopyPackets(Half, {"Currency.dat"});
    // The question as the window asks it: its missing-data dialog.
    Dm.OnAskDataFolder = [this] {
      TfCantFindData dialog(Dm);
      return ShowModal(dialog) == mrOk;
    };
    Dm.cdsInit.LoadFromFile(SinFile());
    Dm.cdsInit.Edit();
    Dm.cdsInit.FieldByName("InstallType").SetAsString("Server");
    Dm.cdsInit.FieldByName("ServerPath").SetAsString(Half.string());
    Dm.cdsInit.Post();
    Dm.cdsInit.SaveToFile(SinFile());
  }

  std::string SinFile() const { return (ProgramFolder / "Valutrix.sin").string(); }
  std::string SavedServerPath() const {
    TClientDataSet sin;
    sin.LoadFromFile(SinFile());
    return sin.FieldByName("ServerPath").AsString();
  }
  // dataPath goes in as the folder to try first and comes back as the folder where both files were
  // found.
  bool Find(std::string &dataPath) {
    return Dm.FindDataFiles(ProgramFolder.string(), "/Currency.dat", dataPath, "/Currency.cfg");
  }
  // The missing-data dialog: it shows path in bold; the user types typed and presses OK.
  void ExpectDialogTyping(const std::string &shown, const std::string &typed) {
    Ui.ExpectDialog<TfCantFindData>([=](TfCantFindData &d) {
      keyboard::Activate(d);
      EXPECT_EQ(shown, d.DBText1->text().toStdString());
      EXPECT_EQ(shown, d.DBEdit1->text().toStdString());
      // When the typed text equals the shown path, the field is left alone and OK is pressed as it
      // is.
      if (typed != shown) {
        d.DBEdit1->selectAll();
        QTest::keyClicks(d.DBEdit1, QString::fromStdString(typed));
      }
      keyboard::Click(d.BitBtn1);
      return static_cast<TModalResult>(d.result());
    });
  }

  TQtTestUi Ui;
  TempFolder Folder;
  fs::path ProgramFolder = fs::path(Folder.Path()) / "program";
  fs::path Good = fs::path(Folder.Path()) / "good";
  fs::path Half = fs::path(Folder.Path()) / "half"; // holds the units but not the settings
  TdmTallyset Dm;
};

TEST_F(FindingDataFiles, FolderWithBothFilesNeedsNoQuestion) {
  // Good holds both files, so no dialog is expected and the call returns at once.
  std::string dataPath = Good.string();
  EXPECT_TRUE(Find(dataPath));
  EXPECT_EQ(Good.string(), dataPath);
  EXPECT_EQ(Half.string(), SavedServerPath()) << "nothing was written";
}

// OK with a folder that still lacks a file asks again, showing the folder typed last; the loop
// ends when both files are found, and the next start reads the folder that was found.
TEST_F(FindingDataFiles, AsksUntilBothFilesAreFound) {
  const std::string missing = (fs::path(Folder.Path()) / "nowhere").string();
  // Three rounds: OK on Half unchanged, still lacking the settings file; then a folder that does
  // not exist; then Good. Each dialog shows the folder given in the round before.
  ExpectDialogTyping(Half.string(), Half.string());
  ExpectDialogTyping(Half.string(), missing);
  ExpectDialogTyping(missing, Good.string());
  std::string dataPath = Half.string();
  EXPECT_TRUE(Find(dataPath));
  EXPECT_EQ(Good.string(), dataPath);
  // The folder that was found is written to Valutrix.sin, and cdsInit is left in browse state.
  EXPECT_EQ(Good.string(), SavedServerPath());
  EXPECT_EQ(TDataSetState::dsBrowse, Dm.cdsInit.State());
}

TEST_F(FindingDataFiles, GivingUpReturnsFalseAndKeepsNothingTyped) {
  Ui.ExpectDialog<TfCantFindData>([](TfCantFindData &d) {
    keyboard::Activate(d);
    d.DBEdit1->selectAll();
    QTest::keyClicks(d.DBEdit1, "/somewhere/else");
    // BitBtn2 cancels the dialog after the user has typed a folder.
    keyboard::Click(d.BitBtn2);
    return static_cast<TModalResult>(d.result());
  });
  std::string dataPath = Half.string();
  EXPECT_FALSE(Find(dataPath));
  // The path variable, the init record and the file all keep Half.
  EXPECT_EQ(Half.string(), dataPath);
  EXPECT_EQ(TDataSetState::dsBrowse, Dm.cdsInit.State());
  EXPECT_EQ(Half.string(), Dm.cdsInit.FieldByName("ServerPath").AsString());
  EXPECT_EQ(Half.string(), SavedServerPath());
}

// An empty folder is no folder: the files are not looked for in the root folder.
TEST_F(FindingDataFiles, EmptyPathIsNeverFound) {
  // With an empty dataPath the dialog is still shown, here answered with Cancel, and Find returns
  // false.
  CopyPackets(Folder.Path(), {"Currency.dat", "Currency.cfg"});
  Ui.ExpectDialog<TfCantFindData>(mrCancel);
  std::string dataPath;
  EXPECT_FALSE(Find(dataPath));
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
  // On Linux, /proc/self/exe links to the running executable.
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(exe.parent_path().string(), config::GetProgramFolder());
}

TEST(ProgramFolder, TakesCharactersOffTheEndUpToTheLastSeparator) {
  struct Case {
    const char *Exe;
    const char *Folder;
  };
  // A trailing separator is taken off, so "/opt/valutrix/" gives "/opt/valutrix". The root
  // separator is kept, so "/Configuration" gives "/". An empty path gives an empty folder.
  const Case cases[] = {
      {"/opt/valutrix/Configuration", "/opt/valutrix"},
      {"/opt/valutrix/", "/opt/valutrix"},
      {"/Configuration", "/"},
      {"Configuration", "C"},
      {"", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Exe);
    EXPECT_EQ(c.Folder, config::ProgramFolderOf(c.Exe));
  }
}

} // namespace
