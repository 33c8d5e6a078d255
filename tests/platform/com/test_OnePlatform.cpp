// A program and the server library it loads share one platform: the ports a test installs
// answer the library's message boxes and hold the clipboard the library writes, and the error
// information the library sets is the one this thread reads.
#include "com/ErrorInfo.h"
#include "com/OleObject.h"
#include "support/GTestReporter.h"
#include "support/ScriptedUi.h"

#include "ServerFixture.h"

#include <dlfcn.h>

namespace {

struct OnePlatformTest : ServerFixture {
  OnePlatformTest() { RegisterServerLibrary(TestServerFile); }
};

} // namespace

TEST_F(OnePlatformTest, TheTestsScriptedAnswersReachTheLibrarysMessageBoxes) {
  TScriptedUi ui(GTestReporter());
  ui.ExpectConfirmation("Convert all amounts?", mrNo).ExpectConfirmation("Really?", mrYes);
  const TOleObject adder(CreateOleObject("VxTestServer.Adder"));
  EXPECT_EQ(adder.Call("Confirm", {"Convert all amounts?"}).AsInt(), mrNo);
  EXPECT_EQ(adder.Call("Confirm", {}, {{"Text", "Really?"}}).AsInt(), mrYes);
  EXPECT_TRUE(ui.AllDone());
}

TEST_F(OnePlatformTest, TheLibraryWritesTheProgramsClipboard) {
  TScriptedUi ui(GTestReporter());
  const TOleObject adder(CreateOleObject("VxTestServer.Adder"));
  adder.Call("Copy", {"IR£ 12.50"});
  EXPECT_EQ(ClipboardText(), "IR£ 12.50");
  EXPECT_EQ(ui.ClipboardWrites, 1);
}

TEST(OnePlatform, TheRuntimeAndThePortsAreLibrariesOfTheInstallationFolder) {
  // Found next to the programs, each loaded once: the test server uses the same files.
  for (const char *name : {"libvalutrixcom.so", "libvalutrixui.so"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string(VALUTRIX_INSTALL_DIR) + "/" + name;
    void *lib = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(lib, nullptr) << "this program does not use " << path;
    if (lib)
      dlclose(lib);
  }
}
