/*
 * Tests the data module that loads measurement modes and their unit tables from a local data
 * folder and, in a shared installation, from a server folder first. Each test builds the folders
 * in a fresh temporary root, points the registry at files inside that root and runs under a fixed
 * clock, so load times and message texts are predictable. The fixture's module records every
 * settings record it raises through OnSettings, and tests count those records to tell LoadData,
 * LoadModeData and RefreshData apart. Failures are checked by the exact text of the load error,
 * which always names the local folder.
 */
#include "shared/dmuNumisel.h"

#include "../support/FixedClock.h"
#include "GTestReporter.h"
#include "shared/InstallFolder.h"
#include "ModeDataFiles.h"
#include "shared/UnitChoice.h"

#include "../support/RegistryScope.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include "../support/Raises.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace fs = std::filesystem;
using namespace modedata;

namespace {

// Fixture folder whose files are copied whole into the local folder; its broken packets are also
// used to damage single files.
const fs::path Packets = fs::path(VALUTRIX_SHARED_TESTDATA_DIR) / "packets";
// The module's messages separate lines with CR LF, so every expected text is built with it to
// compare byte for byte.
const std::string CRLF = "\r\n";

// Reading what the module holds ------------------------------------------------------------------

std::vector<std::string> Column(TClientDataSet &table, const char *field) {
  // Walks the table from First to Eof, so the cursor is left past the last row and any earlier
  // Locate is lost.
  std::vector<std::string> values;
  for (table.First(); !table.Eof(); table.Next())
    values.push_back(table.FieldByName(field).AsString());
  return values;
}

std::string UnitNames(TdmEuro &dm) {
  // Joins names with commas and no leading comma; an empty table gives an empty string.
  std::string names;
  for (const std::string &name : Column(dm.cdsDAT, "Name"))
    names += (names.empty() ? "" : ",") + name;
  return names;
}

// The default settings record of a mode with one change.
template <typename Change> TSettings SettingsWith(Change change) {
  // Starts from the default-constructed record, so each case below differs from the fixtures'
  // defaults in only the fields it touches.
  TSettings settings;
  change(settings);
  return settings;
}

// The moment every test of this file runs at: 14:05:09 on 12 May 1998.
const TDateTime TestMoment = EncodeDate(1998, 5, 12) + EncodeTime(14, 5, 9, 0);

// The texts of a failed load at the test's moment.
std::string LoadErrorText(const std::string &localPath) {
  // The time part comes from TestMoment through the fixed clock, so changing the moment changes
  // every expected error text.
  return "14:05:09" + CRLF + CRLF + "Error :" + CRLF + CRLF + "Cannot open local data :" + localPath + CRLF +
         CRLF + "Exiting !!";
}

template <typename Operation> void ExpectLoadError(Operation operation, const std::string &localPath) {
  // Passes when the call throws EAmtDataLoadError with exactly this text.
  EXPECT_TRUE(Raises<EAmtDataLoadError>([&] { operation(); }, LoadErrorText(localPath)));
}

std::string UsingLocalCopyText(const std::string &serverFolder) {
  // Shown as information, not thrown, when the server copy of a mode cannot be read and the local
  // one is used instead.
  return "14:05:09" + CRLF + CRLF + "Cannot update data:" + CRLF + CRLF +
         "Cannot open server data :" + serverFolder + CRLF + CRLF + "Using local copy";
}

// Every test gets a new temporary root holding the registry files, the local folder and the server
// folder.
class DataModuleTest : public ::testing::Test {
protected:
  // Members are built in declaration order, so the clock is fixed before any other member exists.
  FixedClock Clock{TestMoment};
  // The current mode file is set through a free function and outlives a module, so it is cleared
  // on both sides of each test to keep one test's mode out of the next.
  void SetUp() override { SetCurrentModeFile(""); }
  void TearDown() override { SetCurrentModeFile(""); }

  // A module on the local folder that records every settings record it hands out.
  std::unique_ptr<TdmEuro> MakeModule() {
    auto dm = std::make_unique<TdmEuro>();
    dm->LocalPath = Local;
    // Each raise appends a copy, so Settings.size() counts how many loads raised OnSettings.
    dm->OnSettings = [this](TDMConfigRec &config) { Settings.push_back(config); };
    return dm;
  }

  // A module as above whose Currency mode has these settings, with nothing recorded yet.
  std::unique_ptr<TdmEuro> MakeModuleWith(const TSettings &settings) {
    WriteSettings(Local, "Currency", settings);
    // Cleared because tests call this once per case and only the new module's records must be
    // counted.
    Settings.clear();
    return MakeModule();
  }

  // Switches modes as the mode selector leaves it: cdsCat on the mode, CurrentModeFile set.
  static void SwitchTo(TdmEuro &dm, const std::string &fileName) {
    // An assertion failure here leaves SwitchTo only, not the test; LoadModeData relies on both
    // the cdsCat row and CurrentModeFile, so both are set before it runs.
    ASSERT_TRUE(dm.cdsCat.Locate("FileName", TVarValue(fileName)));
    SetCurrentModeFile(fileName);
    dm.LoadModeData();
  }

  // Declared before the members that read FRoot, which must exist when they are initialised.
  TempFolder FRoot;
  // Registry reads go to these two files while the fixture lives; a missing file stands for a
  // missing hive.
  RegistryScope FRegistry{FRoot.File("machine.reg"), FRoot.File("user.reg")};
  const std::string Local = FRoot.File("local");
  const std::string Server = FRoot.File("server");
  std::vector<TDMConfigRec> Settings;
  // Checks the information messages a test announces with ExpectInformation once Verify is called.
  TTestUi Ui;
};

TDMConfigRec Record(std::string search, std::string replace, int decimals, int action, std::string brackets,
                    std::string kind, int style, bool pad, int searchMode, int flags) {
  // Builds the record in field order; the search mode and flags are narrowed to the byte-sized
  // fields they fill.
  return {std::move(search),
          std::move(replace),
          decimals,
          action,
          std::move(brackets),
          std::move(kind),
          style,
          pad,
          static_cast<std::uint8_t>(searchMode),
          static_cast<std::uint8_t>(flags)};
}

// Creation ---------------------------------------------------------------------------------------

TEST_F(DataModuleTest, CreationTakesTheLocalFolderFromTheRegistry) {
  struct Case {
    const char *what;
    std::optional<std::string> machine, user;
    std::string expected;
  };
  // The machine key wins over the user key; with no key the default install folder is used, and a
  // key without PATH gives an empty path.
  const Case cases[] = {
      {"no key anywhere", std::nullopt, std::nullopt, "/opt/valutrix"},
      {"the user's key", std::nullopt, "[Software\\Valutrix]\n\"PATH\"=\"/home/u/vx\"\n", "/home/u/vx"},
      {"the machine's key wins", "[Software\\Valutrix]\n\"PATH\"=\"/srv/vx\"\n",
       "[Software\\Valutrix]\n\"PATH\"=\"/home/u/vx\"\n", "/srv/vx"},
      {"a key without PATH", "[Software\\Valutrix]\n", std::nullopt, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are removed first so a key written for an earlier case cannot leak into the next.
    fs::remove(FRoot.File("machine.reg"));
    fs::remove(FRoot.File("user.reg"));
    if (c.machine)
      TempFolder::Write(FRoot.File("machine.reg"), *c.machine);
    if (c.user)
      TempFolder::Write(FRoot.File("user.reg"), *c.user);
    TdmEuro dm;
    EXPECT_EQ(dm.LocalPath, c.expected);
    EXPECT_FALSE(dm.OnSettings);
    // Before any load cdsCFG already holds defaults: Irish Pound as search unit and two digits.
    EXPECT_EQ(dm.cdsCFG.FieldByName("Search_U").AsString(), "Irish Pound");
    EXPECT_EQ(dm.cdsCFG.FieldByName("Digits_No").AsInteger(), 2);
    EXPECT_FALSE(dm.cdsCat.Active());
    EXPECT_FALSE(dm.cdsDAT.Active());
  }
}

// No LocalPath is set here, so the data can only be found through the registry entry.
TEST_F(DataModuleTest, LoadDataReadsTheFolderTheRegistryNames) {
  fs::copy(Packets, Local);
  TempFolder::Write(FRoot.File("user.reg"), "[Software\\Valutrix]\n\"PATH\"=\"" + Local + "\"\n");
  TdmEuro dm;
  dm.LoadData();
  EXPECT_EQ(dm.ModeDisplayName, "Currencies");
}

// Single-user installation -----------------------------------------------------------------------

TEST_F(DataModuleTest, LoadDataOpensTheDefaultModeOfTheFixtures) {
  fs::copy(Packets, Local);
  auto dm = MakeModule();
  dm->LoadData();
  // The fixed clock makes the load time equal TestMoment exactly.
  EXPECT_EQ(dm->LoadTime, TestMoment);
  EXPECT_EQ(dm->InstallKind, "Single");
  EXPECT_EQ(dm->ServerFolder, "");
  EXPECT_EQ(CurrentModeFile(), "Currency");
  EXPECT_EQ(dm->ModeDisplayName, "Currencies");
  EXPECT_EQ(dm->cdsCat.FieldByName("FileName").AsString(), "Currency");
  EXPECT_TRUE(dm->cdsCatCfg.Active());
  EXPECT_EQ(dm->cdsCat.IndexName(), "Name");
  EXPECT_EQ(dm->cdsDAT.IndexName(), "Name");
  // One record shows that LoadData raised OnSettings once.
  ASSERT_EQ(Settings.size(), 1u);
  EXPECT_EQ(Settings[0], Record("Irish Pound", "Euro", 2, 0, "()", "Single", 0, true, 2, 0));
  ASSERT_NE(dm->cdsDATName, nullptr);
  ASSERT_TRUE(dm->cdsDAT.Locate("Name", TVarValue("Irish Pound")));
  EXPECT_EQ(dm->cdsDATValue->AsFloat(), 0.787564);
  EXPECT_EQ(dm->cdsDATText->AsString(), "IR£");
  EXPECT_TRUE(dm->cdsDATText_Based->AsBoolean());
  EXPECT_EQ(dm->cdsDATFont->AsString(), "");
  EXPECT_EQ(dm->dsDAT.DataSet(), &dm->cdsDAT);
  EXPECT_EQ(dm->dsCFG.DataSet(), &dm->cdsCFG);
}

// The mode list has a blank, a True and a False default flag; the True row is loaded.
TEST_F(DataModuleTest, ReadersSeeModesAndUnitsInCaseInsensitiveOrder) {
  fs::create_directories(Local);
  WriteServerPath(Local, "");
  WriteModeList(Local, {{"W", "weights", TVarValue()}, {"C", "Currencies", true}, {"L", "lengths", false}});
  WriteSettings(Local, "C", {});
  // A and a share a name: their symbols decide, again regardless of case.
  WriteUnits(Local, "C", {{"b", 2, "t1"}, {"A", 1, "t2"}, {"c", 3, "t3"}, {"a", 4, "s"}});
  auto dm = MakeModule();
  dm->LoadData();
  EXPECT_EQ(Column(dm->cdsCat, "DisplayName"),
            (std::vector<std::string>{"Currencies", "lengths", "weights"}));
  // A and a tie on name and are ordered by Text, where s comes before t2, giving a, A, b, c.
  EXPECT_EQ(Column(dm->cdsDAT, "Name"), (std::vector<std::string>{"a", "A", "b", "c"}));
  EXPECT_EQ(Column(dm->cdsDAT, "Text"), (std::vector<std::string>{"s", "t2", "t1", "t3"}));
}

// The unit of the current row as the dialogs show it and the engines take it.
TEST_F(DataModuleTest, TheCurrentUnitIsTheUnitTablesCurrentRow) {
  fs::create_directories(Local);
  WriteServerPath(Local, "");
  WriteModeList(Local, {{"C", "Currencies", true}, {"E", "Empty", false}});
  WriteSettings(Local, "C", {});
  WriteSettings(Local, "E", {});
  WriteUnits(Local, "C", {{"Irish Pound", 0.787564, "IR£"}, {"Sign", 2.5, "$", "Symbol"}});
  WriteUnits(Local, "E", {});
  auto dm = MakeModule();
  // Before any load the choice is empty.
  EXPECT_EQ(CurrentUnit(*dm), TUnitChoice{}) << "nothing loaded";
  dm->LoadData();
  struct Case {
    const char *Mode, *Unit; // the unit located, none for the first row
    TUnitChoice Expected;
    const char *DisplayFont;
  };
  // Sign has a font and is not text based; Irish Pound has no font, so DisplayFont falls back to
  // MS Sans Serif; mode E has no units, so its choice is empty.
  const Case cases[] = {
      {"C", "Sign", {"Sign", "$", 2.5, false, "Symbol"}, "Symbol"},
      {"C", "Irish Pound", {"Irish Pound", "IR£", 0.787564, true, ""}, "MS Sans Serif"},
      {"E", nullptr, {}, "MS Sans Serif"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Mode) + " " + (c.Unit ? c.Unit : "(none)"));
    // The second C case stays on the loaded table and only locates a different row.
    if (CurrentModeFile() != c.Mode)
      SwitchTo(*dm, c.Mode);
    if (c.Unit) {
      ASSERT_TRUE(dm->cdsDAT.Locate("Name", TVarValue(c.Unit)));
    }
    const TUnitChoice unit = CurrentUnit(*dm);
    EXPECT_EQ(unit, c.Expected) << unit.Name << " " << unit.Text << " " << unit.Value << " " << unit.Font;
    EXPECT_EQ(unit.DisplayFont(), c.DisplayFont);
  }
  // A closed unit table gives the empty choice, like an unloaded module.
  dm->cdsDAT.Close();
  EXPECT_EQ(CurrentUnit(*dm), TUnitChoice{}) << "the table closed";
}

// With no default, alpha comes first in case-insensitive order; an order by character codes would
// put Beta and Zeta before it.
TEST_F(DataModuleTest, WithoutADefaultModeTheFirstInDisplayOrderIsLoaded) {
  fs::create_directories(Local);
  WriteServerPath(Local, "");
  // Blank, False and a True on no row at all: nothing is marked the default.
  WriteModeList(Local, {{"Z", "Zeta", TVarValue()}, {"Y", "alpha", false}, {"X", "Beta", TVarValue()}});
  for (const char *mode : {"X", "Y", "Z"}) {
    WriteSettings(Local, mode, {});
    WriteUnits(Local, mode, {{std::string("unit of ") + mode, 1, "u"}});
  }
  auto dm = MakeModule();
  dm->LoadData();
  EXPECT_EQ(CurrentModeFile(), "Y");
  EXPECT_EQ(dm->ModeDisplayName, "alpha");
  EXPECT_EQ(UnitNames(*dm), "unit of Y");
}

TEST_F(DataModuleTest, SettingsAreReadIntoTheRecord) {
  struct Case {
    const char *what;
    TSettings settings;
    TDMConfigRec expected;
  };
  // As the cases expect, the first Enums digit minus one gives the style, with -1 for zero or
  // blank, a second digit of 1 sets padding, and the third digit picks the search mode, 3 and 4
  // giving 2 and 1 giving 0. The first character's code of Bytes gives the flags, brackets take
  // the first character of LText and RText, and Append False or blank gives action 1.
  const Case cases[] = {
      {"Enums 113", {}, Record("Irish Pound", "Euro", 2, 0, "()", "Single", 0, true, 2, 0)},
      {"Enums 201", SettingsWith([](TSettings &s) { s.Enums = TVarValue(201); }),
       Record("Irish Pound", "Euro", 2, 0, "()", "Single", 1, false, 0, 0)},
      {"Enums 213", SettingsWith([](TSettings &s) { s.Enums = TVarValue(213); }),
       Record("Irish Pound", "Euro", 2, 0, "()", "Single", 1, true, 2, 0)},
      {"single-digit Enums 9", SettingsWith([](TSettings &s) { s.Enums = TVarValue(9); }),
       Record("Irish Pound", "Euro", 2, 0, "()", "Single", 8, false, 2, 0)},
      {"Enums 0", SettingsWith([](TSettings &s) { s.Enums = TVarValue(0); }),
       Record("Irish Pound", "Euro", 2, 0, "()", "Single", -1, false, 2, 0)},
      {"Enums blank", SettingsWith([](TSettings &s) { s.Enums = TVarValue(); }),
       Record("Irish Pound", "Euro", 2, 0, "()", "Single", -1, false, 2, 0)},
      {"search mode digit 4 is read as before or after",
       SettingsWith([](TSettings &s) { s.Enums = TVarValue(104); }),
       Record("Irish Pound", "Euro", 2, 0, "()", "Single", 0, false, 2, 0)},
      {"Bytes missing", SettingsWith([](TSettings &s) { s.Bytes.reset(); }),
       Record("Irish Pound", "Euro", 2, 0, "()", "Single", 0, true, 2, 0)},
      {"Bytes empty text", SettingsWith([](TSettings &s) { s.Bytes = TVarValue(""); }),
       Record("Irish Pound", "Euro", 2, 0, "()", "Single", 0, true, 2, 0)},
      {"Bytes character 5", SettingsWith([](TSettings &s) { s.Bytes = TVarValue("\x05"); }),
       Record("Irish Pound", "Euro", 2, 0, "()", "Single", 0, true, 2, 5)},
      {"Bytes first character only", SettingsWith([](TSettings &s) { s.Bytes = TVarValue("\x03Z"); }),
       Record("Irish Pound", "Euro", 2, 0, "()", "Single", 0, true, 2, 3)},
      {"Digits_No 5 unchanged", SettingsWith([](TSettings &s) { s.Digits = TVarValue(5); }),
       Record("Irish Pound", "Euro", 5, 0, "()", "Single", 0, true, 2, 0)},
      {"Digits_No blank", SettingsWith([](TSettings &s) { s.Digits = TVarValue(); }),
       Record("Irish Pound", "Euro", 0, 0, "()", "Single", 0, true, 2, 0)},
      {"LText ( with empty RText", SettingsWith([](TSettings &s) { s.RText = TVarValue(""); }),
       Record("Irish Pound", "Euro", 2, 0, "(", "Single", 0, true, 2, 0)},
      {"first characters of longer brackets", SettingsWith([](TSettings &s) {
         s.LText = TVarValue("<<");
         s.RText = TVarValue(">>");
       }),
       Record("Irish Pound", "Euro", 2, 0, "<>", "Single", 0, true, 2, 0)},
      {"both brackets blank", SettingsWith([](TSettings &s) {
         s.LText = TVarValue();
         s.RText = TVarValue();
       }),
       Record("Irish Pound", "Euro", 2, 0, "", "Single", 0, true, 2, 0)},
      {"Append False replaces", SettingsWith([](TSettings &s) { s.Append = false; }),
       Record("Irish Pound", "Euro", 2, 1, "()", "Single", 0, true, 2, 0)},
      {"Append blank replaces", SettingsWith([](TSettings &s) { s.Append = TVarValue(); }),
       Record("Irish Pound", "Euro", 2, 1, "()", "Single", 0, true, 2, 0)},
      {"units blank", SettingsWith([](TSettings &s) {
         s.SearchU = TVarValue();
         s.ReplaceU = TVarValue();
       }),
       Record("", "", 2, 0, "()", "Single", 0, true, 2, 0)},
  };
  // Written once; each case only rewrites the Currency settings file through MakeModuleWith.
  WriteDataFolder(Local);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto dm = MakeModuleWith(c.settings);
    dm->LoadData();
    // Each case uses a fresh module with Settings cleared, so exactly one record is expected.
    ASSERT_EQ(Settings.size(), 1u);
    EXPECT_EQ(Settings[0], c.expected);
  }
}

TEST_F(DataModuleTest, SettingsFilesThatCannotBeReadAreLoadErrors) {
  struct Case {
    const char *what;
    TSettings settings;
  };
  // A negative Enums fails because its first character is a sign; the last case stores Enums as
  // text so a non-digit can be placed third.
  const Case cases[] = {
      {"no LText", SettingsWith([](TSettings &s) { s.LText.reset(); })},
      {"no RText", SettingsWith([](TSettings &s) { s.RText.reset(); })},
      {"no Enums", SettingsWith([](TSettings &s) { s.Enums.reset(); })},
      {"negative Enums: first character is a sign",
       SettingsWith([](TSettings &s) { s.Enums = TVarValue(-13); })},
      {"third Enums character not a digit", SettingsWith([](TSettings &s) {
         s.EnumsType = TFieldType::ftString;
         s.Enums = TVarValue("11x");
       })},
  };
  WriteDataFolder(Local);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto dm = MakeModuleWith(c.settings);
    ExpectLoadError([&] { dm->LoadData(); }, Local);
    // A failed load raises no settings record.
    EXPECT_TRUE(Settings.empty());
  }
}

// A damage done to a data folder: one of its files replaced by a broken packet.
std::function<void(const std::string &folder)> Overwrite(const std::string &file, const std::string &packet) {
  // The closure captures both names by value, so it stays usable after the call that made it
  // returns.
  return [file, packet](const std::string &folder) {
    // Overwrites an existing fixture file; without overwrite_existing copy_file would throw
    // because the file is there.
    fs::copy_file(Packets / packet, folder + "/" + file, fs::copy_options::overwrite_existing);
  };
}

TEST_F(DataModuleTest, MissingOrUnusableLocalFilesAreLoadErrors) {
  struct Case {
    const char *what;
    std::function<void(const std::string &folder)> damage;
  };
  // Covers missing files, broken packets, tables missing a needed field and an empty mode list.
  const Case cases[] = {
      {"no Categories.Cfg", [](const std::string &f) { fs::remove(f + "/Categories.Cfg"); }},
      {"damaged Categories.Cfg", Overwrite("Categories.Cfg", "broken-signature.dat")},
      {"Categories.Cfg without ServerPath",
       [](const std::string &f) {
         WriteTable(f + "/Categories.Cfg", {{"Other", TFieldType::ftString, 5}}, {{"x"}});
       }},
      {"no Categories.Dat", [](const std::string &f) { fs::remove(f + "/Categories.Dat"); }},
      {"no unit file", [](const std::string &f) { fs::remove(f + "/Currency.dat"); }},
      {"no settings file", [](const std::string &f) { fs::remove(f + "/Currency.cfg"); }},
      {"truncated unit file", Overwrite("Currency.dat", "broken-truncated-row.dat")},
      {"unit file without Font",
       [](const std::string &f) {
         WriteTable(f + "/Currency.dat",
                    {{"Name", TFieldType::ftString, 40},
                     {"Value", TFieldType::ftCurrency},
                     {"Text_Based", TFieldType::ftBoolean},
                     {"Text", TFieldType::ftString, 14},
                     {"Preceding", TFieldType::ftBoolean}},
                    {{"Euro", 1.0, true, "E", true}});
       }},
      {"an empty mode list", [](const std::string &f) { WriteModeList(f, {}); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilt for every case because each damage changes the folder.
    fs::remove_all(Local);
    WriteDataFolder(Local);
    c.damage(Local);
    auto dm = MakeModule();
    ExpectLoadError([&] { dm->LoadData(); }, Local);
    // The unit field pointers stay null when a load fails.
    EXPECT_EQ(dm->cdsDATName, nullptr);
    EXPECT_TRUE(Settings.empty());
  }
}

// A mode file name from Categories.Dat becomes part of a path only when it names a file of the
// folder itself. "../x" points at files that do exist, beside the local folder.
// Dots inside a name are part of a plain file name: such a mode is the default like any other.
TEST_F(DataModuleTest, ADefaultModeWithDotsInItsNameLoads) {
  fs::create_directories(Local);
  WriteServerPath(Local, "");
  WriteModeList(Local, {{"Rates..1999", "Rates of 1999", true}, {"...", "Dots", false}});
  for (const char *mode : {"Rates..1999", "..."}) {
    WriteSettings(Local, mode, {});
    WriteUnits(Local, mode, {{std::string("unit of ") + mode, 1, "u"}});
  }
  auto dm = MakeModule();
  dm->LoadData();
  EXPECT_EQ(CurrentModeFile(), "Rates..1999");
  EXPECT_EQ(dm->ModeDisplayName, "Rates of 1999");
  EXPECT_EQ(UnitNames(*dm), "unit of Rates..1999");
  SwitchTo(*dm, "...");
  EXPECT_EQ(UnitNames(*dm), "unit of ...");
}

// A settings and unit file for x exist in the root beside the local folder, so a joined ../x would
// load; the load error shows the name was refused instead.
TEST_F(DataModuleTest, UnsafeModeFileNamesAreRefusedNotJoined) {
  WriteDataFolder(Local);
  WriteSettings(FRoot.Path(), "x", {});
  WriteUnits(FRoot.Path(), "x", {{"Outside", 1, "o"}});
  const char *const names[] = {"", "../x", "..", ".", "sub/x", "sub\\x", "x\x01", "x\ty", "/etc/x"};
  for (const char *name : names) {
    SCOPED_TRACE(name);
    WriteModeList(Local, {{name, "Bad", true}});
    auto dm = MakeModule();
    ExpectLoadError([&] { dm->LoadData(); }, Local);
    EXPECT_TRUE(Settings.empty());
  }
}

// A mode switch keeps LoadTime and ModeDisplayName from the last LoadData but raises OnSettings
// again with the new mode's record.
TEST_F(DataModuleTest, SwitchingModesLoadsTheChosenModeAndRaisesOnSettings) {
  WriteDataFolder(Local);
  auto dm = MakeModule();
  dm->LoadData();
  const TDateTime loadTime = dm->LoadTime;
  SwitchTo(*dm, "Length");
  EXPECT_EQ(dm->LoadTime, loadTime);
  EXPECT_EQ(dm->ModeDisplayName, "Currencies"); // the mode chosen by the last LoadData
  EXPECT_EQ(UnitNames(*dm), "Foot,metre");
  ASSERT_EQ(Settings.size(), 2u);
  EXPECT_EQ(Settings[1], Record("Foot", "metre", 2, 0, "()", "Single", 1, true, 2, 0));
  // Moves to the first unit row so the field pointer reads the first name in index order.
  dm->cdsDAT.First();
  EXPECT_EQ(dm->cdsDATName->AsString(), "Foot");
}

// The mode list now spells the mode LENGTH, and the clock moves an hour ahead (1/24 of a day) to
// prove RefreshData stamps a new LoadTime.
TEST_F(DataModuleTest, RefreshDataReloadsTablesWithoutRaisingOnSettings) {
  WriteDataFolder(Local);
  auto dm = MakeModule();
  dm->LoadData();
  SwitchTo(*dm, "Length");
  ASSERT_EQ(Settings.size(), 2u);
  WriteUnits(Local, "Length", {{"Yard", 1.09361, "yd"}, {"metre", 1, "m"}});
  // The mode is found again regardless of case, wherever the new list has it.
  WriteModeList(Local, {{"Currency", "Currencies", true}, {"LENGTH", "Lengths", false}});
  Clock.Set(TestMoment + 1.0 / 24);
  dm->RefreshData();
  EXPECT_EQ(dm->LoadTime, TestMoment + 1.0 / 24);
  // Restored so later checks of message times use the usual moment.
  Clock.Set(TestMoment);
  // Still two records: RefreshData reloads tables without raising OnSettings.
  EXPECT_EQ(Settings.size(), 2u);
  EXPECT_EQ(UnitNames(*dm), "metre,Yard");
  EXPECT_EQ(dm->cdsCat.FieldByName("FileName").AsString(), "LENGTH");
  // The cdsCat row takes the new spelling while CurrentModeFile keeps the one it had.
  EXPECT_EQ(CurrentModeFile(), "Length");
  EXPECT_EQ(dm->cdsDAT.IndexName(), "Name");
}

// A mode load and a refresh that cannot read a file fail with the same text naming the local
// folder.
TEST_F(DataModuleTest, RefreshAndModeLoadsFailWithTheSameText) {
  WriteDataFolder(Local);
  auto dm = MakeModule();
  dm->LoadData();
  fs::remove(Local + "/Length.dat");
  ASSERT_TRUE(dm->cdsCat.Locate("FileName", TVarValue("Length")));
  SetCurrentModeFile("Length");
  ExpectLoadError([&] { dm->LoadModeData(); }, Local);
  ExpectLoadError([&] { dm->RefreshData(); }, Local);
  fs::remove(Local + "/Categories.Dat");
  SetCurrentModeFile("Currency");
  // Without Categories.Dat the refresh fails even though the current mode's own files are intact.
  ExpectLoadError([&] { dm->RefreshData(); }, Local);
}

// Shared installation ----------------------------------------------------------------------------

class ServerInstallationTest : public DataModuleTest {
protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    // The server's own Categories.Cfg names the server: it is copied over the local one.
    WriteDataFolder(Server, Server, " (server)");
    // The suffixes mark whether a unit came from the server or the local copy; both Categories.Cfg
    // files name the server folder.
    WriteDataFolder(Local, Server, " (local)");
  }
  std::string Read(const std::string &path) { return TempFolder::Read(path); }
};

TEST_F(ServerInstallationTest, LoadDataCopiesTheModeListAndTheDefaultModeFromTheServer) {
  WriteModeList(
      Server, {{"Currency", "Currencies", true}, {"Length", "Lengths", false}, {"Weight", "Weights", false}});
  auto dm = MakeModule();
  dm->LoadData();
  EXPECT_EQ(dm->InstallKind, "Server");
  EXPECT_EQ(dm->ServerFolder, Server);
  EXPECT_EQ(Settings.at(0).InstallKind, "Server");
  for (const char *file : {"Categories.Dat", "Categories.Cfg", "Currency.cfg", "Currency.dat"})
    EXPECT_EQ(Read(Local + "/" + file), Read(Server + "/" + file)) << file;
  // Only the default mode is copied at load; Length still holds its local contents.
  EXPECT_NE(Read(Local + "/Length.dat"), Read(Server + "/Length.dat"));
  EXPECT_EQ(Column(dm->cdsCat, "FileName"), (std::vector<std::string>{"Currency", "Length", "Weight"}));
  EXPECT_EQ(UnitNames(*dm), "Euro (server),Irish Pound");
  ASSERT_TRUE(dm->cdsCat.Locate("FileName", TVarValue("Currency")));
  // Compared as text of the date and time; the stamp in memory marks that the mode was fetched in
  // this load.
  EXPECT_EQ(DateTimeToStr(dm->cdsCat.FieldByName("LastUpdated").AsDateTime()), DateTimeToStr(dm->LoadTime));
  // The stamp stays in memory: the copied mode list keeps its blank LastUpdated.
  TClientDataSet saved;
  saved.LoadFromFile(Local + "/Categories.Dat");
  EXPECT_TRUE(saved.FieldByName("LastUpdated").IsNull());
}

// A mode is copied from the server once per load of the mode list; later server changes wait for
// the next refresh.
TEST_F(ServerInstallationTest, AModeIsFetchedOnlyTheFirstTimeAfterEachLoadOfTheModeList) {
  auto dm = MakeModule();
  dm->LoadData();
  SwitchTo(*dm, "Length");
  EXPECT_EQ(Read(Local + "/Length.dat"), Read(Server + "/Length.dat"));
  // Later changes on the server are not fetched again within this load of the mode list.
  WriteUnits(Server, "Currency", {{"Euro (changed)", 1, "E"}});
  WriteUnits(Server, "Length", {{"Yard (changed)", 1, "yd"}});
  SwitchTo(*dm, "Currency");
  EXPECT_EQ(UnitNames(*dm), "Euro (server),Irish Pound");
  SwitchTo(*dm, "Length");
  EXPECT_EQ(UnitNames(*dm), "Foot,metre (server)");
  // A refresh reloads the mode list, so the current mode is fetched again, and the other one the
  // next time it is opened.
  dm->RefreshData();
  EXPECT_EQ(UnitNames(*dm), "Yard (changed)");
  SwitchTo(*dm, "Currency");
  EXPECT_EQ(UnitNames(*dm), "Euro (changed)");
}

// With the server's Length.cfg gone the switch shows the information message and loads the local
// files.
TEST_F(ServerInstallationTest, UnreadableServerModeFilesFallBackToTheLocalCopy) {
  auto dm = MakeModule();
  dm->LoadData();
  fs::remove(Server + "/Length.cfg");
  for (int attempt = 1; attempt <= 2; ++attempt) {
    // The cdsCat row is left in browse state and its LastUpdated stays null, so the next switch
    // asks the server again.
    SCOPED_TRACE(attempt); // LastUpdated stays unchanged, so every switch tries the server again
    Ui.ExpectInformation(UsingLocalCopyText(Server));
    SwitchTo(*dm, "Length");
    Ui.Verify();
    EXPECT_EQ(UnitNames(*dm), "Foot,metre (local)");
    EXPECT_EQ(Settings.back().SearchUnit, "Foot");
    EXPECT_EQ(dm->cdsCat.State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(dm->cdsCat.FieldByName("LastUpdated").IsNull());
    SwitchTo(*dm, "Currency");
  }
}

TEST_F(ServerInstallationTest, AnUnreadableServerModeListIsALoadErrorNamingTheLocalFolder) {
  struct Case {
    const char *what;
    std::function<void()> damage;
  };
  // A ServerPath of blanks counts as a server name, so the module looks for a server folder and
  // fails.
  const Case cases[] = {
      {"server folder gone", [this] { fs::remove_all(Server); }},
      {"no Categories.Dat on the server", [this] { fs::remove(Server + "/Categories.Dat"); }},
      {"a ServerPath of blanks names a server", [this] { WriteServerPath(Local, "  "); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    c.damage();
    auto dm = MakeModule();
    ExpectLoadError([&] { dm->LoadData(); }, Local);
  }
}

// An unusable name set by a caller is refused before any copy is tried: a load error, and no
// "Using local copy" message.
TEST_F(ServerInstallationTest, AnUnsafeModeNameIsRefusedBeforeTheServerIsAsked) {
  // Names set directly by a caller are checked like names from the mode list, before the server is
  // asked, so no information message is expected.
  auto dm = MakeModule();
  dm->LoadData();
  for (const char *name : {"../server/Length", "", "Length/"}) {
    SCOPED_TRACE(name);
    SetCurrentModeFile(name);
    ExpectLoadError([&] { dm->LoadModeData(); }, Local);
  }
}

// An empty ServerPath makes a single installation, which reads only the local folder, even on a
// mode switch.
TEST_F(ServerInstallationTest, ASingleInstallationNeverCopies) {
  WriteServerPath(Local, "");
  auto dm = MakeModule();
  dm->LoadData();
  EXPECT_EQ(dm->InstallKind, "Single");
  EXPECT_EQ(UnitNames(*dm), "Euro (local),Irish Pound");
  SwitchTo(*dm, "Length");
  EXPECT_NE(Read(Local + "/Length.dat"), Read(Server + "/Length.dat"));
}

} // namespace
