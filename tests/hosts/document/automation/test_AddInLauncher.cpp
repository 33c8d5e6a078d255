// The launcher behind Tools ▸ "Valutrix...": creation through the classes scope, the hand-over of
// the Application object, and what a failure leaves behind.
#include "AutomationHost.h"
#include "com/ObjectCreation.h"
#include "document/automation/AddInLauncher.h"

#include <gtest/gtest.h>

#include "../../../support/ClassesScope.h"
#include "../../../support/Raises.h"
#include "../../../support/TempFolder.h"

namespace {

// The test server's class (an adder, not an add-in: it has no WordApplication and no Run).
const char *const AdderClsid = "{6F1D2A42-3C8B-4E55-9A61-0B7C2D9E4F11}";

struct Launcher : ::testing::Test {
  TempFolder Folder;
  std::string ClassesFile = Folder.File("classes");
  ClassesScope Scope{ClassesFile};
  AutomationHost Host{"Rate IR£ 5.\r"};
  ~Launcher() override { CoFreeUnusedLibraries(); }
};

} // namespace

TEST_F(Launcher, AnUnknownProgrammaticIdentifierRaisesAndHoldsNothing) {
  TempFolder::Write(ClassesFile, "");
  document::AddInLauncher launcher(document::NewApplicationObject(Host.Link));
  for (int attempt = 0; attempt < 2; ++attempt) { // each launch tries again
    if (const auto e = Caught<EOleSysError>([&] { launcher.Launch(); })) {
      EXPECT_EQ(e->ErrorCode(), CO_E_CLASSSTRING);
      EXPECT_EQ(e->Message(), "Invalid class string");
    }
    EXPECT_FALSE(launcher.Holds());
  }
}

// A registered object that refuses WordApplication: the put's error comes out and Run is never
// called (the adder would answer Run with an unknown name too, but the put fails first).
TEST_F(Launcher, AFailedPutRaisesItsErrorAndKeepsTheObject) {
  TempFolder::Write(ClassesFile, std::string("[AmtWord.Converter\\Clsid]\n@=\"") + AdderClsid +
                                     "\"\n[CLSID\\" + AdderClsid + "\\InprocServer32]\n@=\"" +
                                     VALUTRIX_TEST_SERVER + "\"\n");
  document::AddInLauncher launcher(document::NewApplicationObject(Host.Link));
  if (const auto e = Caught<EOleSysError>([&] { launcher.Launch(); })) {
    EXPECT_EQ(e->ErrorCode(), DISP_E_UNKNOWNNAME) << e->Message();
  }
  EXPECT_TRUE(launcher.Holds()); // created once per window: the next launch uses it again
  launcher.Release();
  EXPECT_FALSE(launcher.Holds());
}
