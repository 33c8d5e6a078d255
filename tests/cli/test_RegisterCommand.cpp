// valutrix register / unregister, run as a separate program, and the class it registered created
// by its programmatic identifier in this one.
#include "cli/RegisterCommand.h"
#include "cli/UnregisterCommand.h"

#include "CommandRunner.h"
#include "com/ObjectCreation.h"
#include "com/OleObject.h"

#include "../support/ClassesScope.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

// Path of the server library built for the tests, from a macro defined at build time.
const std::string TestServer = VALUTRIX_TEST_SERVER;

// Runs the installed valutrix program; its standard output and exit status.
TCommandRun RunProgram(const std::string &args) {
  TCommandRun run;
  // 2>&1 merges standard error into the pipe, so Out holds both streams in the order they were
  // written.
  const std::string command = std::string(VALUTRIX_INSTALL_DIR) + "/valutrix " + args + " 2>&1";
  FILE *pipe = popen(command.c_str(), "r");
  char buffer[512];
  while (pipe && fgets(buffer, sizeof buffer, pipe))
    run.Out += buffer;
  // WEXITSTATUS takes the program's exit code out of the raw status from pclose; if the pipe never
  // opened, Out stays empty and Status is -1.
  run.Status = pipe ? WEXITSTATUS(pclose(pipe)) : -1;
  return run;
}

// The scope is built on a classes file inside this test's temporary folder; the destructor asks
// COM to unload libraries no longer in use, such as the test server loaded by a creation.
struct RegisterCommandTest : ::testing::Test {
  TempFolder Folder;
  ClassesScope Scope{Folder.File("classes")};
  ~RegisterCommandTest() override { CoFreeUnusedLibraries(); }
};

} // namespace

// Registering and unregistering run in the installed program, while the object is created in this
// test's own process; after unregistering, the listing is empty and creation throws.
TEST_F(RegisterCommandTest, ARegisteredServerIsCreatedByItsProgIdInAnotherProgram) {
  const TCommandRun reg = RunProgram("register " + TestServer);
  ASSERT_EQ(reg.Status, 0) << reg.Out;
  EXPECT_EQ(reg.Out, "registered VxTestServer.Adder {6F1D2A42-3C8B-4E55-9A61-0B7C2D9E4F11}\n");
  const TOleObject adder(CreateOleObject("VxTestServer.Adder"));
  // Describe takes named arguments here: Repeat 3 with Text "ab" gives "ababab".
  EXPECT_EQ(adder.Call("Describe", {}, {{"Repeat", 3}, {"Text", "ab"}}).AsString(), "ababab");
  const TCommandRun classes = RunProgram("classes");
  EXPECT_EQ(classes.Out, "VxTestServer.Adder\t{6F1D2A42-3C8B-4E55-9A61-0B7C2D9E4F11}\t" + TestServer + "\n");
  const TCommandRun unreg = RunProgram("unregister " + TestServer);
  EXPECT_EQ(unreg.Status, 0) << unreg.Out;
  EXPECT_EQ(RunProgram("classes").Out, "");
  EXPECT_THROW(CreateOleObject("VxTestServer.Adder"), EOleSysError);
}

TEST_F(RegisterCommandTest, RefusesWhatIsNoServerLibrary) {
  const std::string text = Folder.File("notes.txt");
  TempFolder::Write(text, "just text");
  struct Case {
    int (*Run)(TCommandContext &);
    std::vector<std::string> Args;
    int Status;
    std::string Err;
  };
  // Each case fails before anything is registered, whether the file is plain text, absent, or a
  // program with no type library.
  const Case cases[] = {
      {RunRegisterCommand, {text}, ExitFailure, "valutrix register: '" + text + "' is not a library file\n"},
      {RunUnregisterCommand,
       {text},
       ExitFailure,
       "valutrix unregister: '" + text + "' is not a library file\n"},
      {RunRegisterCommand,
       {Folder.File("absent.so")},
       ExitFailure,
       "valutrix register: Cannot open file '" + Folder.File("absent.so") + "'\n"},
      {RunRegisterCommand,
       {VALUTRIX_INSTALL_DIR "/valutrix"},
       ExitFailure,
       "valutrix register: '" VALUTRIX_INSTALL_DIR "/valutrix' carries no type library\n"},
      {RunRegisterCommand, {}, ExitUsage, "valutrix register: wants LIB\n"},
      {RunRegisterCommand, {"a", "b"}, ExitUsage, "valutrix register: wants LIB\n"},
      {RunUnregisterCommand, {"-x"}, ExitUsage, "valutrix unregister: unknown option -x\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Args.empty() ? "" : c.Args[0]);
    const TCommandRun run = RunCommand(c.Run, c.Args);
    EXPECT_EQ(run.Status, c.Status);
    // Failures compare the whole message, while usage errors only the reason at the start, since
    // the usage text follows it.
    if (c.Status == ExitFailure)
      EXPECT_EQ(run.Err, c.Err);
    else
      EXPECT_TRUE(run.Err.starts_with(c.Err + "usage: valutrix ")) << run.Err;
  }
  EXPECT_FALSE(std::filesystem::exists(Folder.File("classes"))); // nothing was written
}
