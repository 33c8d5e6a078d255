// Every subcommand of the table reads its arguments the same way: -h and --help print its usage on
// standard output, and an option it does not know is a usage error "valutrix NAME: reason" followed
// by its usage on standard error, exit status 2, with nothing on standard output.
#include "cli/Commands.h"

#include "CommandRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Usage(const TCommandEntry &command) {
  return "usage: valutrix " + std::string(command.Name);
}

TEST(Commands, EveryCommandAnswersBothHelpOptionsWithItsUsage) {
  ASSERT_FALSE(CommandTable().empty());
  for (const TCommandEntry &command : CommandTable()) {
    for (const char *option : {"-h", "--help"}) {
      SCOPED_TRACE(std::string(command.Name) + " " + option);
      const TCommandRun run = RunCommand(command.Run, {option});
      EXPECT_EQ(run.Status, ExitOk);
      EXPECT_EQ(run.Err, "");
      EXPECT_TRUE(run.Out.starts_with(Usage(command))) << run.Out;
    }
  }
}

TEST(Commands, EveryCommandRefusesAnUnknownOptionWithTheReasonAndItsUsage) {
  for (const TCommandEntry &command : CommandTable()) {
    SCOPED_TRACE(command.Name);
    const TCommandRun run = RunCommand(command.Run, {"--no-such-option"});
    EXPECT_EQ(run.Status, ExitUsage);
    EXPECT_EQ(run.Out, "");
    const std::string prefix = "valutrix " + std::string(command.Name) + ": ";
    EXPECT_TRUE(run.Err.starts_with(prefix)) << run.Err;
    EXPECT_NE(run.Err.find("\n" + Usage(command)), std::string::npos) << run.Err;
  }
}

} // namespace
