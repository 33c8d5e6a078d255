/*
 * Runs the typelib command on the test server's library and parses its JSON output. It checks the
 * library name and lcid, the first import, and the first interface. That interface's members are
 * folded into one string, in table order, so the test can compare the order, ids, kinds and
 * parameter flags in one go. It also checks one default value and the first class entry. A second
 * test checks the exit status for a path that is not a library, for missing arguments and for
 * --help.
 */
#include "cli/TypeLibCommand.h"

#include "CommandRunner.h"
#include "sysutils/Json.h"

#include <gtest/gtest.h>

TEST(TypeLibCommand, PrintsTheMembersInTableOrderWithTheirIdsKindsAndParameters) {
  // VALUTRIX_TEST_SERVER names the library built for the tests. The output is parsed only after a
  // zero status is asserted.
  const TCommandRun run = RunCommand(RunTypeLibCommand, {VALUTRIX_TEST_SERVER});
  ASSERT_EQ(run.Status, ExitOk) << run.Err;
  const TJsonValue doc = ParseJson(run.Out);
  EXPECT_EQ(doc.Find("library")->Find("name")->AsString(), "VxTestServer");
  EXPECT_EQ(doc.Find("library")->Find("lcid")->AsString(), "0x409");
  EXPECT_EQ(doc.Find("imports")->Items().at(0).Find("file")->AsString(), "StdOle2.tlb");
  const TJsonValue &adder = doc.Find("interfaces")->Items().at(0);
  EXPECT_EQ(adder.Find("name")->AsString(), "IAdder");
  EXPECT_TRUE(adder.Find("dual")->AsBoolean());
  std::string order;
  // Each member is written as "slot:name:dispId:kind(params) ". A parameter gets "*" when it is
  // the return value and "?" when it is optional. For example, the first getter becomes
  // "8:Total:1:get(Value* ) ".
  for (const auto &m : adder.Find("members")->Items()) {
    order += std::to_string(m.Find("slot")->AsInt64()) + ":" + m.Find("name")->AsString() + ":" +
             std::to_string(m.Find("dispId")->AsInt64()) + ":" + m.Find("kind")->AsString() + "(";
    for (const auto &p : m.Find("params")->Items())
      order += p.Find("name")->AsString() + (p.Find("retval")->AsBoolean() ? "*" : "") +
               (p.Find("optional")->AsBoolean() ? "?" : "") + " ";
    order += ") ";
  }
  // The getter and the setter of Total share dispId 1 but have their own slots, 8 and 9. A member
  // with no parameters, such as RaiseCode, shows as "method()".
  EXPECT_EQ(order, "8:Total:1:get(Value* ) 9:Total:1:put(Value ) 10:Add:2:method(A B? Result* ) "
                   "11:Describe:3:method(Text Upper? Repeat? Result* ) 12:Raise:4:method(Message ) "
                   "13:Item:5:get(Index Value* ) 14:RaiseCode:6:method() "
                   "15:Confirm:7:method(Text Answer* ) 16:Copy:8:method(Text ) ");
  // Index 2 is Add, the member in slot 10 in the string above. Its second parameter, B, is the
  // optional one.
  const TJsonValue &add = adder.Find("members")->Items().at(2);
  EXPECT_EQ(add.Find("params")->Items().at(1).Find("default")->AsDouble(), 1.0);
  const TJsonValue &cls = doc.Find("classes")->Items().at(0);
  EXPECT_EQ(cls.Find("name")->AsString(), "Adder");
  EXPECT_EQ(cls.Find("guid")->AsString(), "{6F1D2A42-3C8B-4E55-9A61-0B7C2D9E4F11}");
  EXPECT_TRUE(cls.Find("creatable")->AsBoolean());
  EXPECT_EQ(cls.Find("defaultInterface")->AsString(), "IAdder");
}

TEST(TypeLibCommand, AFileThatIsNoLibraryExitsWithOne) {
  // The test data directory is a folder, not a library file, so the command must fail with status
  // ExitFailure. The message quotes the path in single quotes.
  const TCommandRun run = RunCommand(RunTypeLibCommand, {VALUTRIX_TESTDATA_DIR});
  EXPECT_EQ(run.Status, ExitFailure);
  EXPECT_EQ(run.Err, "valutrix typelib: '" VALUTRIX_TESTDATA_DIR "' is not a library file\n");
  // No arguments is a usage error, while --help alone succeeds.
  EXPECT_EQ(RunCommand(RunTypeLibCommand, {}).Status, ExitUsage);
  EXPECT_EQ(RunCommand(RunTypeLibCommand, {"--help"}).Status, ExitOk);
}
