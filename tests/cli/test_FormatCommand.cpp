// valutrix format: values shown through a number format code, its options and usage errors.
#include <gtest/gtest.h>

#include "CommandRunner.h"
#include "cli/FormatCommand.h"

namespace {

TEST(FormatCommand, PrintsEachValueShownThroughTheCode) {
  struct Case {
    std::vector<std::string> Args;
    std::string Out;
  };
  // Arguments after the code are values, and one that is not a plain number is printed as it came
  // ('1,5', ' 1', '1.', '0x10', 'true'). '--' ends the options, so -5 and -1E2 are read as values.
  // --1904 may stand before or after the code and moves serial 0 to 1904-01-01, while on the
  // default base serial 60 prints as 1900-02-29. With no values, nothing is printed.
  const Case cases[] = {
      {{"#,##0.00", "1234.5", "0", "1.005"}, "1,234.50\n0.00\n1.01\n"},
      {{"0.00;(0.00)", "--", "-5", "2e-3"}, "(5.00)\n0.00\n"},
      {{"0.00", "abc", "1,5", " 1", "1.", "0x10", "true"}, "abc\n1,5\n 1\n1.\n0x10\ntrue\n"},
      {{"yyyy-mm-dd", "36160", "60"}, "1998-12-31\n1900-02-29\n"},
      {{"--1904", "yyyy-mm-dd", "0"}, "1904-01-01\n"},
      {{"yyyy-mm-dd", "--1904", "0"}, "1904-01-01\n"},
      {{"0;0;0;\"<\"@\">\"", "text", "--", "-1E2"}, "<text>\n100\n"},
      {{"General"}, ""},
      {{"--", "-0", "1", "-1"}, "-1\n--1\n"},
      {{"0*x", "--", "--json"}, "--json\n"},
  };
  for (const Case &c : cases) {
    const TCommandRun run = RunCommand(RunFormatCommand, c.Args);
    EXPECT_EQ(run.Status, ExitOk) << testing::PrintToString(c.Args) << run.Err;
    EXPECT_EQ(run.Out, c.Out) << testing::PrintToString(c.Args);
    // A successful run leaves standard error empty, even when some values fall back to their own
    // text.
    EXPECT_EQ(run.Err, "") << testing::PrintToString(c.Args);
  }
}

TEST(FormatCommand, JsonLinesCarryValueShownTextAndColour) {
  // Each JSON line holds the value as a number or a string, the shown text, and the colour named
  // by the section that was used, empty when there is none.
  const TCommandRun run = RunCommand(RunFormatCommand, {"--json", "0.00;[Red](0.00)", "--", "-1.5", "x\"y"});
  EXPECT_EQ(run.Status, ExitOk);
  EXPECT_EQ(run.Out, "{\"value\":-1.5,\"shown\":\"(1.50)\",\"colour\":\"Red\"}\n"
                     "{\"value\":\"x\\\"y\",\"shown\":\"x\\\"y\",\"colour\":\"\"}\n");
}

TEST(FormatCommand, AnUnreadableCodeShowsGeneralAndFails) {
  // An unreadable code still prints every value, in General form, with one message on standard
  // error and a failure status rather than a usage error.
  const TCommandRun run = RunCommand(RunFormatCommand, {"[Purple]0.00", "1234.5", "t"});
  EXPECT_EQ(run.Status, ExitFailure);
  EXPECT_EQ(run.Out, "1234.5\nt\n");
  EXPECT_EQ(run.Err, "format: The bracket [Purple] is no colour, condition, currency or elapsed time; the values "
                     "are shown as General\n");
}

TEST(FormatCommand, WrongUsageIsRefusedWithTheReasonAndTheUsage) {
  struct Case {
    std::vector<std::string> Args;
    std::string Reason;
  };
  // The reason comes first and the usage text after it, hence the prefix comparison; a value
  // beyond the range of double, such as 1e400, counts as a usage error, not a failure.
  const Case cases[] = {
      {{}, "valutrix format: a format code is needed\n"},
      {{"0.00", "-5"}, "valutrix format: unknown option -5 (a negative value follows --)\n"},
      {{"--colour", "0"}, "valutrix format: unknown option --colour (a negative value follows --)\n"},
      {{"0", "1e400"}, "valutrix format: the value 1e400 lies beyond the range of numbers\n"},
  };
  for (const Case &c : cases) {
    const TCommandRun run = RunCommand(RunFormatCommand, c.Args);
    EXPECT_EQ(run.Status, ExitUsage) << testing::PrintToString(c.Args);
    EXPECT_EQ(run.Out, "") << testing::PrintToString(c.Args);
    EXPECT_EQ(run.Err.substr(0, c.Reason.size()), c.Reason) << testing::PrintToString(c.Args);
    EXPECT_NE(run.Err.find("usage: valutrix format"), std::string::npos) << testing::PrintToString(c.Args);
  }
  const TCommandRun help = RunCommand(RunFormatCommand, {"--help"});
  EXPECT_EQ(help.Status, ExitOk);
  EXPECT_EQ(help.Out.rfind("usage: valutrix format", 0), 0u);
}

} // namespace
