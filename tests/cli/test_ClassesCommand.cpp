/*
 * Runs the classes command against a temporary classes file that ClassesScope points it at, and
 * checks its tab-separated listing, its usage error and its failure on a file it cannot parse.
 */
#include "cli/ClassesCommand.h"

#include "CommandRunner.h"

#include "../support/ClassesScope.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

TEST(ClassesCommand, ListsEachClassWithItsLibraryAndSkipsOtherKeys) {
  TempFolder folder;
  ClassesScope scope(folder.File("classes"));
  // Only NAME\Clsid keys are listed, in name order, so A.One comes before B.Two although it is
  // written second. A class with no CLSID\{...}\InprocServer32 entry ends with an empty third
  // column, and No.Class and the TypeLib key are skipped.
  TempFolder::Write(folder.File("classes"),
                    "[B.Two\\Clsid]\n@=\"{00000000-0000-0000-0000-000000000002}\"\n"
                    "[CLSID\\{00000000-0000-0000-0000-000000000002}\\InprocServer32]\n@=\"/opt/b.so\"\n"
                    "[A.One\\Clsid]\n@=\"{00000000-0000-0000-0000-000000000001}\"\n"
                    "[No.Class]\n@=\"a key without Clsid\"\n"
                    "[TypeLib\\{00000000-0000-0000-0000-000000000009}\\1.0]\n");
  const TCommandRun run = RunCommand(RunClassesCommand, {});
  EXPECT_EQ(run.Status, ExitOk);
  EXPECT_EQ(run.Out, "A.One\t{00000000-0000-0000-0000-000000000001}\t\n"
                     "B.Two\t{00000000-0000-0000-0000-000000000002}\t/opt/b.so\n");
  EXPECT_EQ(RunCommand(RunClassesCommand, {"extra"}).Status, ExitUsage);
  TempFolder::Write(folder.File("classes"), "[broken");
  const TCommandRun broken = RunCommand(RunClassesCommand, {});
  EXPECT_EQ(broken.Status, ExitFailure);
  EXPECT_TRUE(broken.Err.starts_with("valutrix classes: ")) << broken.Err;
}
