/*
 * Drives the convert command through RunCommand on the Sample and Fixtures data folders and checks
 * the printed result, the exit status and the text on standard error. The cases cover the mode's
 * own number settings and the options that override them, the JSON form of a conversion, each
 * reason a conversion gives no result, and usage errors. A conversion can change the process-wide
 * separators, so the fixture holds a SeparatorGuard.
 */
#include "cli/ConvertCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "dataset/ClientDataSet.h"
#include "CommandRunner.h"
#include "DataFolderTest.h"
#include "sysutils/DateTime.h"
#include "sysutils/NumberSettings.h"

#include "../support/SeparatorGuard.h"

namespace fs = std::filesystem;

namespace {

// Sample, Fixtures, FRoot and LoadErrorText used below come from DataFolderTest.
class ConvertCommandTest : public DataFolderTest {
protected:
  SeparatorGuard FSeparators{'.', ','}; // a conversion may change them
};

TEST_F(ConvertCommandTest, IrishPoundsToEurosInTheSampleFolder) {
  // 100 Irish Pound is divided by that unit's value 0.787564 and multiplied by the Euro's 1,
  // giving 126.9738..., which prints as 126.97.
  TCommandRun run = RunCommand(RunConvertCommand, {"100", "Irish Pound", "Euro", "--data", Sample});
  EXPECT_EQ(run.Status, ExitOk) << run.Err;
  EXPECT_EQ(run.Out, "126.97\n");
  EXPECT_EQ(run.Err, "");
}

TEST_F(ConvertCommandTest, ResultsFollowTheModeSettingsUnlessOptionsOverride) {
  struct Case {
    std::vector<std::string> args; // after --data
    std::string expected;
  };
  // Worked from the Fixtures units: -5 Irish Pound is -6.3487, so -6.35; 100 Euro to Italian Lira
  // is 193,627 with no decimals; 1.5 Foot is 1.5 / 3.2808 = 0.4572 metre, rounded to 0,457 by the
  // Length mode's three decimals and decimal comma; 1 Kilometre is 1 / 0.001 × 39.370 = 39,370.08
  // inches in that style. A leading '-' is read as part of the amount with or without '--' before
  // it.
  const Case cases[] = {
      {{"100", "Irish Pound", "Euro", "--style", "1"}, "126.97"},
      {{"100", "Irish Pound", "Euro", "--style", "0"}, "126.97"},
      {{"100", "Irish Pound", "Euro", "--style", "3"}, "1.270E02"},
      {{"100", "Irish Pound", "Euro", "--style", "2"}, "1.270*102"},
      {{"--", "-5", "Irish Pound", "Euro"}, "-6.35"},
      {{"-5", "Irish Pound", "Euro"}, "-6.35"},
      {{" 7 ", "Euro", "Euro"}, "7.00"},
      {{"100", "irish pound", "EURO"}, "126.97"},                // names regardless of case
      {{"1,234.5", "Euro", "Euro"}, "1,234.50"},                 // the mode's style: point decimals
      {{"126.94", "Euro", "Euro", "--decimals", "1"}, "126.90"}, // the mode pads one decimal
      {{"126.94", "Euro", "Euro", "--decimals", "1", "--pad", "off"}, "126.9"},
      {{"126.94", "Euro", "Euro", "--decimals", "0"}, "127"},
      {{"1.234,5", "Euro", "Euro", "--separators", ",."}, "1.234,50"},
      {{"100", "Euro", "Italian Lira", "--decimals", "0"}, "193,627"},
      // Length: Enums 213, so decimal commas, and 3 decimals.
      {{"--mode", "Length", "1,5", "Foot", "metre"}, "0,457"},
      {{"--mode", "length", "1.5", "Foot", "metre", "--separators", ".,"}, "0.457"},
      {{"--mode", "Length", "1", "Kilometre", "inch", "--pad", "on", "--decimals", "2"}, "39.370,08"},
  };
  for (const Case &c : cases) {
    std::vector<std::string> args = {"--data", Fixtures};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(::testing::PrintToString(args));
    TCommandRun run = RunCommand(RunConvertCommand, args);
    EXPECT_EQ(run.Status, ExitOk) << run.Err;
    EXPECT_EQ(run.Out, c.expected + "\n");
  }
}

// A Length conversion leaves ',' as the decimal and '.' as the thousands separator for the whole
// process after it returns, and the next Currency conversion sets them to '.' and ',' again, so
// each run installs its own mode's style.
TEST_F(ConvertCommandTest, TheModeNumberStyleBecomesTheProcessWideStyle) {
  ASSERT_EQ(
      RunCommand(RunConvertCommand, {"--data", Fixtures, "--mode", "Length", "1", "metre", "Foot"}).Status,
      ExitOk);
  EXPECT_EQ(GetDecimalSeparator(), ',');
  EXPECT_EQ(GetThousandSeparator(), '.');
  ASSERT_EQ(RunCommand(RunConvertCommand, {"--data", Fixtures, "1", "Euro", "Euro"}).Status, ExitOk);
  EXPECT_EQ(GetDecimalSeparator(), '.');
  EXPECT_EQ(GetThousandSeparator(), ',');
}

TEST_F(ConvertCommandTest, JsonShowsEveryFieldOfTheConversion) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string expected;
  };
  // ResultValue keeps the full double, for example 126.97380784291816, while ResultText is
  // rounded. Kind follows --style and is 1 when none is given, and only the exponent styles give
  // nonzero ExponentStart and ExponentLength. An amount that cannot be read gives AmountText
  // "Unmatched", Valid false and exit status 1.
  const Case cases[] = {
      {{"100", "Irish Pound", "Euro"},
       ExitOk,
       R"({"AmountText":"100","Amount":100,"Valid":true,"ResultText":"126.97","ResultValue":126.97380784291816,"Kind":1,"ExponentStart":0,"ExponentLength":0})"},
      {{"0.001234", "Euro", "Euro", "--style", "3"},
       ExitOk,
       R"({"AmountText":"0.001234","Amount":0.001234,"Valid":true,"ResultText":"1.234E-03","ResultValue":0.001234,"Kind":3,"ExponentStart":7,"ExponentLength":3})"},
      {{"1234.56", "Euro", "Euro", "--style", "2"},
       ExitOk,
       R"({"AmountText":"1234.56","Amount":1234.56,"Valid":true,"ResultText":"1.235*103","ResultValue":1234.56,"Kind":2,"ExponentStart":9,"ExponentLength":1})"},
      {{"1,2345", "Euro", "Euro"},
       ExitFailure,
       R"({"AmountText":"Unmatched","Amount":0,"Valid":false,"ResultText":"","ResultValue":0,"Kind":1,"ExponentStart":0,"ExponentLength":0})"},
  };
  for (const Case &c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--json", "--data", Fixtures}); // options may follow the arguments
    SCOPED_TRACE(::testing::PrintToString(args));
    TCommandRun run = RunCommand(RunConvertCommand, args);
    EXPECT_EQ(run.Status, c.status);
    EXPECT_EQ(run.Out, c.expected + "\n");
  }
}

TEST_F(ConvertCommandTest, NoResultExitsOneWithTheReason) {
  // A unit whose value is 0 gives no result rather than a division by zero.
  TClientDataSet units;
  // The added unit is saved back to Fixtures/Currency.dat before any run, because the command
  // loads its units from the data folder on disk.
  units.LoadFromFile(Fixtures + "/Currency.dat");
  units.Append();
  units.FieldByName("Name").SetAsString("Nothing");
  units.FieldByName("Value").SetAsFloat(0);
  units.FieldByName("Text").SetAsString("N");
  units.Post();
  units.SaveToFile(Fixtures + "/Currency.dat");
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  // Amounts that do not fit the Currency mode's '.' decimal and ',' thousands separators get the
  // longer reason that names both separators. The words Unmatched and Converted, and the empty
  // string, get the short one. An amount of 0 and a unit worth 0 are refused before any division,
  // whichever side that unit is on.
  const Case cases[] = {
      {{"1,2345", "Euro", "Irish Pound"},
       "\"1,2345\" is not an amount written with the decimal separator '.' and the thousands separator ','"},
      {{"12-", "Euro", "Irish Pound"},
       "\"12-\" is not an amount written with the decimal separator '.' and the thousands separator ','"},
      {{"1.234,5", "Euro", "Euro"},
       "\"1.234,5\" is not an amount written with the decimal separator '.' and the thousands separator ','"},
      {{"Unmatched", "Euro", "Irish Pound"}, "\"Unmatched\" is not an amount"},
      {{"Converted", "Euro", "Irish Pound"}, "\"Converted\" is not an amount"},
      {{"", "Euro", "Irish Pound"}, "\"\" is not an amount"},
      {{"0", "Euro", "Irish Pound"}, "an amount of 0 gives no result"},
      {{"5", "Nothing", "Euro"}, "the unit \"Nothing\" has the value 0"},
      {{"5", "Euro", "Nothing"}, "the unit \"Nothing\" has the value 0"},
      {{"5", "Euro", "Gold"}, "no unit \"Gold\" in the mode Currency"},
      {{"5", "Euro", "Foot", "--mode", "Gold"}, "no mode \"Gold\" in the mode list of " + Fixtures},
  };
  for (const Case &c : cases) {
    std::vector<std::string> args = {"--data", Fixtures};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(::testing::PrintToString(args));
    TCommandRun run = RunCommand(RunConvertCommand, args);
    EXPECT_EQ(run.Status, ExitFailure);
    EXPECT_EQ(run.Out, "");
    // A failure reason is prefixed only with "convert: ", while usage errors start with "valutrix
    // convert: ".
    EXPECT_EQ(run.Err, "convert: " + c.reason + "\n");
  }
}

TEST_F(ConvertCommandTest, AnUnloadableDataFolderIsALoadError) {
  // An existing but empty folder holds nothing to load, so the run fails with whatever
  // LoadErrorText gives for that folder.
  const std::string empty = FRoot.File("empty");
  fs::create_directories(empty);
  TCommandRun run = RunCommand(RunConvertCommand, {"1", "Euro", "Euro", "--data", empty});
  EXPECT_EQ(run.Status, ExitFailure);
  EXPECT_EQ(run.Err, LoadErrorText(empty));
}

TEST_F(ConvertCommandTest, HelpAndUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string firstLine;
  };
  // --decimals accepts places from 0 to 18, --separators needs two different characters that are
  // neither a digit, a sign nor a blank, and an empty --mode is a usage error rather than a
  // lookup.
  const Case cases[] = {
      {{"--help"}, ExitOk, "usage: valutrix convert [OPTIONS] [--] AMOUNT FROM TO"},
      {{}, ExitUsage, "valutrix convert: wants AMOUNT FROM TO"},
      {{"1", "Euro"}, ExitUsage, "valutrix convert: wants AMOUNT FROM TO"},
      {{"1", "Euro", "Euro", "Euro"}, ExitUsage, "valutrix convert: wants AMOUNT FROM TO"},
      {{"1", "Euro", "Euro", "--decimals", "19"},
       ExitUsage,
       "valutrix convert: --decimals wants a number of places from 0 to 18, not \"19\""},
      {{"1", "Euro", "Euro", "--decimals", "-1"},
       ExitUsage,
       "valutrix convert: --decimals wants a number of places from 0 to 18, not \"-1\""},
      {{"1", "Euro", "Euro", "--decimals"}, ExitUsage, "valutrix convert: --decimals wants a value"},
      {{"1", "Euro", "Euro", "--separators", ".."},
       ExitUsage,
       "valutrix convert: --separators wants two different characters, the decimal and the thousands separator "
       "(neither a digit, a sign nor a blank), not \"..\""},
      {{"1", "Euro", "Euro", "--separators", "1,"},
       ExitUsage,
       "valutrix convert: --separators wants two different characters, the decimal and the thousands separator "
       "(neither a digit, a sign nor a blank), not \"1,\""},
      {{"1", "Euro", "Euro", "--pad", "yes"}, ExitUsage, "valutrix convert: --pad wants on or off, not \"yes\""},
      {{"1", "Euro", "Euro", "--style", "4"}, ExitUsage, "valutrix convert: --style wants 0, 1, 2 or 3, not \"4\""},
      {{"1", "Euro", "Euro", "--mode", ""}, ExitUsage, "valutrix convert: --mode wants a mode file name"},
      {{"1", "Euro", "Euro", "--fast"}, ExitUsage, "valutrix convert: unknown option --fast"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    TCommandRun run = RunCommand(RunConvertCommand, c.args);
    EXPECT_EQ(run.Status, c.status);
    // Help goes to standard output and usage errors go to standard error, so the stream to check
    // follows the expected status, and only its first line is compared.
    const std::string &text = c.status == ExitOk ? run.Out : run.Err;
    EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine);
  }
}

} // namespace
