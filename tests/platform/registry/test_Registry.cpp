/*
 * Tests TRegistry, a key and value store with three root scopes. Each scope lives in one file,
 * located through an environment variable or, without one, through fixed and XDG-based defaults.
 * The fixture points every scope at a fresh temporary folder before each test and unsets the
 * variables afterwards. The tests cover opening keys read-only and for writing, name matching
 * without case, relative and absolute paths, refused paths, writes refused on read-only keys,
 * changes seen at once by a second object, and errors that name the malformed file and line.
 */
#include "registry/Registry.h"

#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include "../../support/Raises.h"

#include <cstdlib>

// Points the three scopes at files of a temporary folder for one test.
class RegistryTest : public testing::Test {
protected:
  // The third argument 1 overwrites any value already in the environment, so the test's folder
  // always wins.
  void SetUp() override {
    setenv("VALUTRIX_MACHINE_REGISTRY", MachineFile().c_str(), 1);
    setenv("VALUTRIX_USER_REGISTRY", UserFile().c_str(), 1);
    setenv("VALUTRIX_CLASSES_REGISTRY", FFolder.File("classes").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VALUTRIX_MACHINE_REGISTRY");
    unsetenv("VALUTRIX_USER_REGISTRY");
    unsetenv("VALUTRIX_CLASSES_REGISTRY");
  }
  std::string MachineFile() const { return FFolder.File("machine"); }
  std::string UserFile() const { return FFolder.File("user"); }

  // Each test gets its own folder. RegistryFileName reads the variables set in SetUp, so these
  // paths are what the registry must report.
  TempFolder FFolder;
};

TEST_F(RegistryTest, ScopesComeFromTheEnvironmentOrTheDefaults) {
  EXPECT_EQ(RegistryFileName(HKEY_LOCAL_MACHINE), MachineFile());
  EXPECT_EQ(RegistryFileName(HKEY_CURRENT_USER), UserFile());
  EXPECT_EQ(RegistryFileName(HKEY_CLASSES_ROOT), FFolder.File("classes"));
  // Called early to drop the three variables, so the checks that follow see only the defaults. The
  // fixture calls it again after the test, which just unsets them a second time.
  TearDown();
  const char *home = std::getenv("HOME");
  // An unset HOME is saved as an empty string.
  const std::string savedHome = home ? home : "";
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  // The machine scope ignores HOME and XDG_CONFIG_HOME and stays under /etc, while the user and
  // classes scopes sit in the XDG config folder.
  EXPECT_EQ(RegistryFileName(HKEY_LOCAL_MACHINE), "/etc/valutrix/registry");
  EXPECT_EQ(RegistryFileName(HKEY_CURRENT_USER), "/cfg/valutrix/registry");
  EXPECT_EQ(RegistryFileName(HKEY_CLASSES_ROOT), "/cfg/valutrix/classes");
  unsetenv("XDG_CONFIG_HOME");
  // Without XDG_CONFIG_HOME, the user scope falls back to HOME followed by .config.
  EXPECT_EQ(RegistryFileName(HKEY_CURRENT_USER), "/home/someone/.config/valutrix/registry");
  setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
  EXPECT_EQ(RegistryFileName(HKEY_CURRENT_USER), "/home/someone/.config/valutrix/registry");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(RegistryTest, OpenKeyReadOnlyFindsExistingKeysWithoutCase) {
  // The file writes the key and value in one spelling; the lookups below use other cases, showing
  // that both key and value names match without case.
  TempFolder::Write(MachineFile(), "[Software\\Valutrix]\n\"PATH\"=\"/srv/valutrix\"\n");
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKeyReadOnly("SOFTWARE\\valutrix"));
  // CurrentPath keeps the spelling passed to OpenKeyReadOnly, not the one in the file.
  EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\valutrix");
  EXPECT_TRUE(reg.ValueExists("path"));
  EXPECT_EQ(reg.ReadString("Path"), "/srv/valutrix");
  EXPECT_FALSE(reg.ValueExists("Missing"));
  // A missing value reads as an empty string instead of raising.
  EXPECT_EQ(reg.ReadString("Missing"), "");
  reg.CloseKey();
  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Other"));
  reg.SetRootKey(HKEY_CURRENT_USER); // the user's file does not exist: an empty scope
  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Valutrix"));
  EXPECT_FALSE(reg.KeyExists("Software"));
}

// With no SetRootKey call the registry uses the user scope: the key is written only to the user
// file and still opens.
TEST_F(RegistryTest, ReadOnlyKeyRefusesWrites) {
  TempFolder::Write(UserFile(), "[Software\\Valutrix]\n");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Valutrix"));
  // A read-only key raises on WriteString but reports the other changes by returning false. The
  // file check afterwards shows that none of them wrote anything.
  EXPECT_TRUE(
      Raises<ERegistryException>([&] { reg.WriteString("PATH", "/x"); }, "Failed to set data for 'PATH'"));
  EXPECT_FALSE(reg.DeleteValue("PATH"));
  EXPECT_FALSE(reg.DeleteKey("\\Software\\Valutrix"));
  EXPECT_FALSE(reg.CreateKey("Sub"));
  EXPECT_EQ(TempFolder::Read(UserFile()), "[Software\\Valutrix]\n"); // untouched
  reg.CloseKey();
  EXPECT_THROW(reg.WriteString("PATH", "/x"), ERegistryException); // no key open
}

TEST_F(RegistryTest, OpenKeyCreatesWritesAndDeletes) {
  TRegistry reg;
  // Without the create flag a missing key does not open; with it, the key is made and opened.
  EXPECT_FALSE(reg.OpenKey("Software\\Valutrix", false));
  ASSERT_TRUE(reg.OpenKey("Software\\Valutrix", true));
  reg.WriteString("PATH", "/home/me/valutrix");
  // An empty name is the key's default value. GetValueNames lists it as an empty string after
  // PATH, in the order the values were written.
  reg.WriteString("", "default");

  TRegistry other; // a second object sees the change in the file at once
  ASSERT_TRUE(other.OpenKeyReadOnly("Software\\Valutrix"));
  EXPECT_EQ(other.ReadString("PATH"), "/home/me/valutrix");
  EXPECT_EQ(other.GetValueNames(), (std::vector<std::string>{"PATH", ""}));

  // Deleting by another case of the name still removes the value, and the key itself stays.
  EXPECT_TRUE(reg.DeleteValue("path"));
  EXPECT_FALSE(reg.ValueExists("PATH"));
  EXPECT_TRUE(reg.KeyExists("\\Software\\Valutrix"));
  // Deleting the parent removes the child key too, as the second object sees. A second delete of
  // the now missing key returns false.
  EXPECT_TRUE(reg.DeleteKey("\\Software"));
  EXPECT_FALSE(other.KeyExists("\\Software\\Valutrix"));
  EXPECT_FALSE(reg.DeleteKey("\\Software"));
}

TEST_F(RegistryTest, RelativeAndAbsolutePaths) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  ASSERT_TRUE(reg.OpenKey("CLSID", true));
  ASSERT_TRUE(reg.OpenKey("{1234}\\InprocServer32\\", true)); // relative; trailing '\' ignored
  EXPECT_EQ(reg.CurrentPath(), "CLSID\\{1234}\\InprocServer32");
  reg.WriteString("", "/usr/lib/valutrix/libAmtWord.so");
  // A leading backslash starts from the root, not from the key that is open.
  ASSERT_TRUE(reg.OpenKey("\\AmtWord.Converter\\CLSID", true)); // absolute
  EXPECT_EQ(reg.CurrentPath(), "AmtWord.Converter\\CLSID");
  reg.CloseKey();
  // With no key open, GetKeyNames lists the root's subkeys. They do not come in creation order,
  // since CLSID was made first.
  EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{"AmtWord.Converter", "CLSID"}));
  ASSERT_TRUE(reg.OpenKeyReadOnly("CLSID\\{1234}\\InprocServer32"));
  EXPECT_EQ(reg.ReadString(""), "/usr/lib/valutrix/libAmtWord.so");
  EXPECT_TRUE(std::filesystem::exists(FFolder.File("classes")));
  EXPECT_FALSE(std::filesystem::exists(UserFile())); // scopes are separate files
}

TEST_F(RegistryTest, InvalidPathsDoNotOpen) {
  TRegistry reg;
  // Each path has an empty component (two backslashes in a row) or a control character.
  const std::string paths[] = {"a\\\\b", "\\\\a", "a\x01", "\\a\\\\"};
  for (const std::string &path : paths) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(reg.OpenKey(path, true));
  }
  // Refused paths create nothing, so the user scope file is never written.
  EXPECT_FALSE(std::filesystem::exists(UserFile()));
}

TEST_F(RegistryTest, MalformedScopeFileRaisesWithFileAndLine) {
  // The second line has an unquoted value name, so reading the file fails as soon as a key is
  // opened.
  TempFolder::Write(MachineFile(), "[Software\\Valutrix]\nPATH=/x\n");
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_TRUE(Raises<ERegistryException>([&] { reg.OpenKeyReadOnly("Software\\Valutrix"); },
                                         "Malformed registry file " + MachineFile() +
                                             ", line 2: expected a quoted text"));
}
