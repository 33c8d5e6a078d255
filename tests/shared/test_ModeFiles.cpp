/*
 * Checks the rules for mode file names and the paths built from them: which names count as safe,
 * the message of the exception an unsafe name raises, and how a folder, a name and an extension
 * are joined.
 */
#include "shared/ModeFiles.h"

#include <gtest/gtest.h>

#include "../support/Raises.h"

#include <string>

namespace {

TEST(ModeFiles, OnlyPlainNamesAreSafe) {
  struct Case {
    std::string name;
    bool safe;
  };
  // Dots are refused only as the whole name "." or "..". A separator, an embedded NUL (hence the
  // three-byte constructor), a tab, 0x1f or 0x7f makes a name unsafe, while non-ASCII letters
  // pass.
  const Case cases[] = {
      {"Currency", true}, {"Mode 2", true}, {"a.b", true},    {"Währung", true},
      {"Rates..1999", true}, {"x..", true}, {"..x", true}, {"...", true},
      {"", false},        {"..", false},    {".", false},     {"../x", false},
      {"a/b", false},     {"a\\b", false},  {"/x", false},    {std::string("a\0b", 3), false},
      {"a\tb", false},    {"a\x1f", false}, {"a\x7f", false}, {"\r\n", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSafeModeFileName(c.name), c.safe);
  }
}

TEST(ModeFiles, AnUnsafeNameIsRefusedWithAClearMessage) {
  EXPECT_NO_THROW(CheckModeFileName("Length"));
  EXPECT_TRUE(
      Raises<EUnsafeFileName>([&] { CheckModeFileName("../x"); },
                              "Mode file name \"../x\" cannot be used: it must not be empty, \".\" or "
                              "\"..\", or hold a path separator or a control character"));
}

TEST(ModeFiles, PathsJoinFolderAndNameWithOneSeparator) {
  EXPECT_EQ(JoinPath("/opt/valutrix", "Categories.Cfg"), "/opt/valutrix/Categories.Cfg");
  // An empty folder still gets the separator, so the result is rooted.
  EXPECT_EQ(JoinPath("", "Categories.Dat"), "/Categories.Dat");
  EXPECT_EQ(ModeFilePath("/data", "Currency", "cfg"), "/data/Currency.cfg");
  EXPECT_EQ(ModeFilePath("/data", "Length", "dat"), "/data/Length.dat");
  EXPECT_EQ(ModeFilePath("/data", "Rates..1999", "cfg"), "/data/Rates..1999.cfg");
  EXPECT_THROW(ModeFilePath("/data", "../etc/passwd", "dat"), EUnsafeFileName);
  EXPECT_THROW(ModeFilePath("/data", "", "cfg"), EUnsafeFileName);
}

} // namespace
