/*
 * Checks the read-only data commands modes, units and settings on the Sample and Fixtures folders,
 * each of which prints one tab-separated record per line. Without --data, the folder is taken from
 * the installation entry written into a registry file. An empty folder gives the same load error
 * for all three commands, and usage errors print the reason and then the usage on standard error.
 */
#include "cli/DataCommands.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CommandRunner.h"
#include "DataFolderTest.h"
#include "shared/InstallFolder.h"

#include "../support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using DataCommandsTest = DataFolderTest;

TEST_F(DataCommandsTest, ModesAreListedInDisplayOrderWithTheDefaultMarked) {
  struct Case {
    const char *what;
    std::string folder;
    std::string expected;
  };
  // Each mode line holds the name that the units and settings commands take, the display name, and
  // "default" for the default mode.
  const Case cases[] = {
      {"sample", Sample, "Currency\tCurrencies\tdefault\nLength\tLengths\t\nWeight\tWeights\t\n"},
      // Stored as "lengths" before "Currencies": the order ignores case.
      {"fixtures", Fixtures, "Currency\tCurrencies\tdefault\nLength\tlengths\t\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TCommandRun run = RunCommand(RunModesCommand, {"--data", c.folder});
    EXPECT_EQ(run.Status, ExitOk) << run.Err;
    EXPECT_EQ(run.Out, c.expected);
    EXPECT_EQ(run.Err, "");
  }
}

TEST_F(DataCommandsTest, WithoutDataTheInstallationFolderFromTheRegistryIsRead) {
  // The registry file written under FRoot gives Fixtures as the PATH value, and the expected
  // listing is the Fixtures one (lowercase "lengths"), which shows that this folder was read
  // rather than Sample.
  TempFolder::Write(FRoot.File("user.reg"), "[Software\\Valutrix]\n\"PATH\"=\"" + Fixtures + "\"\n");
  TCommandRun run = RunCommand(RunModesCommand, {});
  EXPECT_EQ(run.Status, ExitOk) << run.Err;
  EXPECT_EQ(run.Out, "Currency\tCurrencies\tdefault\nLength\tlengths\t\n");
}

TEST_F(DataCommandsTest, UnitsOfTheDefaultOrNamedModeInNameOrder) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  // Units come in name order regardless of case, so inch falls between Foot and Kilometre. The
  // mode name is matched regardless of case, and with no mode given the default, Currency, is
  // listed.
  const Case cases[] = {
      {{"--data", Fixtures, "Length"},
       "Foot\t3.280839895013123\tft\ttrue\t\tfalse\n"
       "inch\t39.37007874015748\tin\ttrue\t\tfalse\n"
       "Kilometre\t0.001\tkm\ttrue\t\tfalse\n"
       "metre\t1\tm\ttrue\t\tfalse\n"
       "Yard\t1.0936132983377078\tyd\ttrue\t\tfalse\n"},
      {{"LENGTH", "--data", Fixtures}, // a mode is found regardless of case; options may follow
       "Foot\t3.280839895013123\tft\ttrue\t\tfalse\n"
       "inch\t39.37007874015748\tin\ttrue\t\tfalse\n"
       "Kilometre\t0.001\tkm\ttrue\t\tfalse\n"
       "metre\t1\tm\ttrue\t\tfalse\n"
       "Yard\t1.0936132983377078\tyd\ttrue\t\tfalse\n"},
      {{"--data", Fixtures},
       "Austrian Schilling\t13.7603\töS\ttrue\t\ttrue\n"
       "Belgian Franc\t40.3399\tFB\ttrue\t\tfalse\n"
       "Deutsche Mark\t1.95583\tDM\ttrue\t\tfalse\n"
       "Dutch Guilder\t2.20371\tƒ\ttrue\t\ttrue\n"
       "Euro\t1\t€\ttrue\t\ttrue\n"
       "Euro (symbol font)\t1\té\tfalse\tMarkface\ttrue\n"
       "Finnish Markka\t5.94573\tmk\ttrue\t\tfalse\n"
       "French Franc\t6.55957\tFF\ttrue\t\tfalse\n"
       "Irish Pound\t0.787564\tIR£\ttrue\t\ttrue\n"
       "Italian Lira\t1936.27\tL.\ttrue\t\ttrue\n"
       "Spanish Peseta\t166.386\tPta\ttrue\t\tfalse\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args.back());
    TCommandRun run = RunCommand(RunUnitsCommand, c.args);
    EXPECT_EQ(run.Status, ExitOk) << run.Err;
    EXPECT_EQ(run.Out, c.expected);
  }
}

// Every written Value reads back to the very double the unit table holds.
TEST_F(DataCommandsTest, UnitValuesReadBackExactly) {
  for (const char *mode : {"Currency", "Length", "Weight"}) {
    SCOPED_TRACE(mode);
    TCommandRun run = RunCommand(RunUnitsCommand, {"--data", Sample, mode});
    ASSERT_EQ(run.Status, ExitOk) << run.Err;
    TClientDataSet table;
    table.LoadFromFile(Sample + "/" + mode + ".dat");
    std::istringstream lines(run.Out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      const std::string name = line.substr(0, line.find('\t'));
      // The value is cut out between the first and second tabs. For "Euro\t1\t€..." the name has 4
      // characters, so the value starts at 5 and runs up to the tab at 6, giving "1".
      const std::string valueText =
          line.substr(name.size() + 1, line.find('\t', name.size() + 1) - name.size() - 1);
      double value = 0;
      std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
      ASSERT_TRUE(table.Locate("Name", TVarValue(name))) << name;
      // Exact equality on doubles is intended: the printed text must parse back to the very value
      // stored in the table.
      EXPECT_EQ(value, table.FieldByName("Value").AsFloat()) << name;
    }
    // Equal counts, with every printed name found in the table, mean that no unit is left out of
    // the listing.
    EXPECT_EQ(count, table.RecordCount());
  }
}

TEST_F(DataCommandsTest, SettingsPrintTheRecordTheProgramsApply) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  // The Fixtures and Sample Length records share Decimals and Parentheses but differ in
  // ReplaceUnit spelling, SymbolSearchMode and StyleFlags, so each record comes from its own
  // folder.
  const Case cases[] = {
      {{"--data", Fixtures},
       "SearchUnit\tIrish Pound\nReplaceUnit\tEuro\nDecimals\t2\nDefaultAction\t0\nParentheses\t()\n"
       "InstallKind\tSingle\nSeparatorStyle\t0\nPadOneDecimal\ttrue\nSymbolSearchMode\t2\nStyleFlags\t0\n"},
      {{"--data", Fixtures, "Length"},
       "SearchUnit\tFoot\nReplaceUnit\tmetre\nDecimals\t3\nDefaultAction\t0\nParentheses\t[]\n"
       "InstallKind\tSingle\nSeparatorStyle\t1\nPadOneDecimal\ttrue\nSymbolSearchMode\t2\nStyleFlags\t5\n"},
      {{"--data", Sample, "Length"},
       "SearchUnit\tFoot\nReplaceUnit\tMetre\nDecimals\t3\nDefaultAction\t0\nParentheses\t[]\n"
       "InstallKind\tSingle\nSeparatorStyle\t1\nPadOneDecimal\ttrue\nSymbolSearchMode\t1\nStyleFlags\t0\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args.back());
    TCommandRun run = RunCommand(RunSettingsCommand, c.args);
    EXPECT_EQ(run.Status, ExitOk) << run.Err;
    EXPECT_EQ(run.Out, c.expected);
  }
}

TEST_F(DataCommandsTest, FailuresExitOneWithTheReason) {
  const std::string empty = FRoot.File("empty");
  fs::create_directories(empty);
  using TRun = int (*)(TCommandContext &);
  // Each of the three commands reports the failed load on standard error with the same text and
  // prints nothing on standard output.
  for (TRun run : {RunModesCommand, RunUnitsCommand, RunSettingsCommand}) {
    TCommandRun result = RunCommand(run, {"--data", empty});
    EXPECT_EQ(result.Status, ExitFailure);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, LoadErrorText(empty));
  }
  TCommandRun unknown = RunCommand(RunUnitsCommand, {"--data", Fixtures, "Gold"});
  EXPECT_EQ(unknown.Status, ExitFailure);
  // An unknown mode is a failure rather than a usage error, and the message names the folder that
  // was searched.
  EXPECT_EQ(unknown.Err, "units: no mode \"Gold\" in the mode list of " + Fixtures + "\n");
  EXPECT_EQ(unknown.Out, "");
}

TEST_F(DataCommandsTest, HelpAndUsageErrors) {
  struct Case {
    int (*run)(TCommandContext &);
    std::vector<std::string> args;
    int status;
    std::string firstLine; // of stderr for usage errors, of stdout for help
  };
  // "--" ends the options, yet an empty mode file name after it is still a usage error. --data
  // refuses both a missing and an empty folder.
  const Case cases[] = {
      {RunModesCommand, {"--help"}, ExitOk, "usage: valutrix modes [--data DIR]"},
      {RunUnitsCommand, {"-h"}, ExitOk, "usage: valutrix units [--data DIR] [FILENAME]"},
      {RunSettingsCommand, {"--help"}, ExitOk, "usage: valutrix settings [--data DIR] [FILENAME]"},
      {RunModesCommand, {"Currency"}, ExitUsage, "valutrix modes: unexpected argument Currency"},
      {RunModesCommand, {"--data"}, ExitUsage, "valutrix modes: --data wants a folder"},
      {RunUnitsCommand, {"--data", ""}, ExitUsage, "valutrix units: --data wants a folder"},
      {RunUnitsCommand, {"--verbose"}, ExitUsage, "valutrix units: unknown option --verbose"},
      {RunUnitsCommand, {"Currency", "Length"}, ExitUsage, "valutrix units: unexpected argument Length"},
      {RunSettingsCommand, {"--", ""}, ExitUsage, "valutrix settings: the mode file name is empty"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.firstLine);
    TCommandRun run = RunCommand(c.run, c.args);
    EXPECT_EQ(run.Status, c.status);
    const std::string &text = c.status == ExitOk ? run.Out : run.Err;
    EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine);
    // For usage errors, the usage text must also follow the reason on standard error after a
    // newline.
    if (c.status == ExitUsage) {
      EXPECT_NE(run.Err.find("\nusage: valutrix "), std::string::npos);
    }
  }
}

} // namespace
