/*
 * Checks how GetInstallFolder finds the install path. It reads the PATH value of the
 * Software\Valutrix key from the machine registry scope first and the user scope second, with both
 * scopes pointed at files in a temporary folder. When neither file has the key, it falls back to
 * /opt/valutrix. Further tests check that a malformed file raises, that the lookup creates no
 * file, that CurrentModeFile is one shared string and that TDMConfigRec copies by value.
 */
#include "shared/InstallFolder.h"

#include "shared/DMConfigRec.h"
#include "registry/Registry.h"

#include "../support/RegistryScope.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include "../support/Raises.h"

#include <cstdlib>
#include <optional>

// Points the machine and user registry scopes at files of a temporary folder.
class InstallFolderTest : public testing::Test {
protected:
  // nullopt: no file; otherwise the file's text.
  void WriteScopes(const std::optional<std::string> &machine, const std::optional<std::string> &user) {
    if (machine)
      TempFolder::Write(FFolder.File("machine"), *machine);
    if (user)
      TempFolder::Write(FFolder.File("user"), *user);
  }

  // Members are built in declaration order, so FFolder exists before FRegistry asks it for the two
  // file paths, and it is destroyed after FRegistry.
  TempFolder FFolder;
  RegistryScope FRegistry{FFolder.File("machine"), FFolder.File("user")};
};

TEST_F(InstallFolderTest, FirstKeyThatOpensGivesThePath) {
  struct Case {
    const char *what;
    std::optional<std::string> machine, user;
    std::string expected;
  };
  const std::string machineKey = "[Software\\Valutrix]\n\"PATH\"=\"/srv/valutrix\"\n";
  const std::string userKey = "[Software\\Valutrix]\n\"PATH\"=\"/home/me/valutrix\"\n";
  // Once the machine key opens, its result stands even without PATH: the user file is not read,
  // and the result is empty rather than the fallback.
  const Case cases[] = {
      {"no registry files at all", std::nullopt, std::nullopt, "/opt/valutrix"},
      {"files without the key", "[Software\\Other]\n", "[Software]\n", "/opt/valutrix"},
      {"machine key only", machineKey, std::nullopt, "/srv/valutrix"},
      {"user key only", std::nullopt, userKey, "/home/me/valutrix"},
      {"machine key wins over the user's", machineKey, userKey, "/srv/valutrix"},
      {"machine key without PATH: empty, user not tried", "[Software\\Valutrix]\n\"Other\"=\"x\"\n", userKey,
       ""},
      {"user key without PATH", std::nullopt, "[Software\\Valutrix]\n", ""},
      {"key and value names ignore case", "[SOFTWARE\\valutrix]\n\"path\"=\"/a\"\n", std::nullopt, "/a"},
      {"value used exactly as stored", "[Software\\Valutrix]\n\"PATH\"=\" /data/ \"\n", std::nullopt,
       " /data/ "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are removed first so that a file from the previous case cannot decide this one;
    // removing a file that is not there is not an error.
    std::filesystem::remove(FFolder.File("machine"));
    std::filesystem::remove(FFolder.File("user"));
    WriteScopes(c.machine, c.user);
    EXPECT_EQ(GetInstallFolder(), c.expected);
  }
}

// The machine file's second line has an unquoted name, and the error carries the file and the
// line. The valid user file is not used instead.
TEST_F(InstallFolderTest, MalformedRegistryFileIsReportedNotSkipped) {
  WriteScopes("[Software\\Valutrix]\nPATH=/x\n", "[Software\\Valutrix]\n\"PATH\"=\"/home/me\"\n");
  EXPECT_TRUE(Raises<ERegistryException>([&] { GetInstallFolder(); },
                                         "Malformed registry file " + FFolder.File("machine") +
                                             ", line 2: expected a quoted text"));
}

TEST_F(InstallFolderTest, LookupNeverWritesTheRegistry) {
  GetInstallFolder();
  EXPECT_FALSE(std::filesystem::exists(FFolder.File("machine")));
  EXPECT_FALSE(std::filesystem::exists(FFolder.File("user")));
}

TEST(CurrentModeFile, IsProcessWideAndEmptyAtStart) {
  EXPECT_EQ(CurrentModeFile(), "");
  SetCurrentModeFile("Currency");
  const std::string &seen = CurrentModeFile();
  EXPECT_EQ(seen, "Currency");
  SetCurrentModeFile("Length");
  EXPECT_EQ(seen, "Length"); // one shared value, not a copy
  // The value is process-wide, so it is put back to empty for any later test that expects the
  // starting state.
  SetCurrentModeFile("");
}

TEST(DMConfigRec, IsAPlainRecordCopiedWhole) {
  TDMConfigRec rec{"Irish Pound", "Euro", 2, 0, "()", "Single", 1, true, 2, 5};
  const TDMConfigRec copy = rec;
  EXPECT_EQ(copy, rec);
  rec.Parentheses = "[]";
  EXPECT_EQ(copy.Parentheses, "()");
  const TDMConfigRec blank{};
  EXPECT_EQ(blank.Decimals, 0);
  EXPECT_EQ(blank.SearchUnit, "");
  EXPECT_FALSE(blank.PadOneDecimal);
}
