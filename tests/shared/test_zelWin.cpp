/*
 * Tests the zelWin helpers: character-based text padding, reading a four-part version record from
 * a program file, finding the system folder, and the single-instance check. The zelWinFiles
 * fixture writes test files into a temporary folder, so each file test starts empty.
 */
#include "shared/zelWin.h"

#include "ui/ElfNoteImage.h"
#include "sysutils/Exceptions.h"
#include "GTestReporter.h"

#include <gtest/gtest.h>

#include "../support/Raises.h"

#include "../support/TempFolder.h"

#include <pwd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Lengths count characters, not bytes, so a three-byte sign plus "1" makes length 2; a zero or
// negative length gives an empty string.
TEST(zelWin, PadTextCutsOrFills) {
  struct Case {
    const char *Text;
    int Length;
    char Fill;
    const char *Expected;
  };
  const Case cases[] = {
      {"0", 3, '0', "000"},     {"abc", 2, '0', "ab"},   {"abc", 2, '*', "ab"},
      {"abc", 3, '0', "abc"},   {"", 4, '0', "0000"},    {"ab", 5, ' ', "ab   "},
      {"abc", 0, '0', ""},      {"abc", -2, '0', ""},    {"", 0, '0', ""},
      {"\xE2\x82\xAC" "12", 2, '0', "\xE2\x82\xAC" "1"}, // a Euro sign counts as one character
      {"\xC2\xA3", 3, '0', "\xC2\xA3" "00"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " " + std::to_string(c.Length) + " " + c.Fill);
    EXPECT_EQ(c.Expected, PadText(c.Text, c.Length, c.Fill));
  }
}

class zelWinFiles : public ::testing::Test {
protected:
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // the path is returned.
  std::string Write(const std::string &name, const std::string &bytes) {
    std::ofstream((FDir / name), std::ios::binary) << bytes;
    return (FDir / name).string();
  }
  TempFolder FRoot;
  // Declared after FRoot so that the folder exists before its path is read.
  const fs::path FDir{FRoot.Path()};
};

TEST_F(zelWinFiles, GetFileVersionReadsTheRecordInOrder) {
  const std::string file = Write("NsServer.so", elfnote::Image({4, 3, 2, 1}));
  std::uint16_t major = 0, minor = 0, release = 0, build = 0;
  GetFileVersion(major, minor, release, build, file);
  EXPECT_EQ(4, major);
  EXPECT_EQ(3, minor);
  EXPECT_EQ(2, release);
  EXPECT_EQ(1, build);
  EXPECT_EQ("4.3.2.1", GetFileVersionText(file));
  // 65535, the largest 16-bit value, must come through unchanged.
  EXPECT_EQ("0.65535.10.0", GetFileVersionText(Write("big.so", elfnote::Image({0, 65535, 10, 0}))));
}

TEST_F(zelWinFiles, FileWithoutRecordFailsAndGivesEmptyText) {
  // Three ways to fail: a file that is not a program, a note under another owner name, and a file
  // that does not exist.
  const std::string files[] = {Write("plain.txt", "not a program"),
                               Write("other.so", elfnote::Image({1, 2, 3, 4}, "GNU")),
                               (FDir / "missing.so").string()};
  for (const auto &file : files) {
    SCOPED_TRACE(file);
    std::uint16_t major = 9, minor = 9, release = 9, build = 9;
    EXPECT_TRUE(Raises<Exception>([&] { GetFileVersion(major, minor, release, build, file); },
                                  "version info not found"));
    EXPECT_EQ(9, major) << "the numbers are left alone";
    EXPECT_EQ("", GetFileVersionText(file));
  }
}

TEST(zelWin, RunningProgramWithoutRecordGivesEmptyAppVersion) {
  // Test programs are built without a version record.
  std::uint16_t major = 0, minor = 0, release = 0, build = 0;
  // An empty name reads the running test program itself.
  EXPECT_THROW(GetFileVersion(major, minor, release, build, ""), Exception);
  EXPECT_EQ("", GetAppVersionText());
}

TEST(zelWin, SystemFolderFromEnvironmentOrThisProgram) {
  // A trailing slash is dropped; an unset or empty variable falls back to the folder of the
  // running executable.
  ASSERT_EQ(0, setenv("VALUTRIX_SYSTEM_FOLDER", "/opt/valutrix/", 1));
  EXPECT_EQ("/opt/valutrix", GetSystemFolder());
  ASSERT_EQ(0, unsetenv("VALUTRIX_SYSTEM_FOLDER"));
  EXPECT_EQ(fs::canonical("/proc/self/exe").parent_path().string(), GetSystemFolder());
  ASSERT_EQ(0, setenv("VALUTRIX_SYSTEM_FOLDER", "", 1));
  EXPECT_EQ(fs::canonical("/proc/self/exe").parent_path().string(), GetSystemFolder());
  unsetenv("VALUTRIX_SYSTEM_FOLDER");
}

TEST(zelWin, IsFirstInstanceAsksUnderProgramAndUserName) {
  // The key is the executable's file name, a dash, and the effective user's name.
  const std::string key =
      fs::canonical("/proc/self/exe").filename().string() + "-" + getpwuid(geteuid())->pw_name;
  EXPECT_EQ(key, InstanceKey());
  TTestUi ui;
  EXPECT_TRUE(IsFirstInstance());
  ui.OtherInstanceRunning = true;
  EXPECT_FALSE(IsFirstInstance());
  // Each call passes the key to the test UI, so two calls record it twice.
  EXPECT_EQ((std::vector<std::string>{key, key}), ui.InstanceKeys);
}

} // namespace
