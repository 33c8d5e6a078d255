/*
 * Checks ReadFileVersion, which reads four version numbers from an ELF note in a file. It returns
 * nothing for a file without a well-formed note, including cut, corrupted, missing and folder
 * paths. Test files are built with elfnote::Image in a temporary folder. A last check confirms
 * that the running program is found through /proc/self/exe and carries the project version.
 */
#include "ui/ElfNoteImage.h"
#include "ui/FileVersionInfo.h"

#include <gtest/gtest.h>

#include "../../support/TempFolder.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class FileVersionInfoTest : public ::testing::Test {
protected:

  std::string Write(const std::string &name, const std::string &bytes) {
    // The file is written as binary, replacing any earlier file of that name, and the path is
    // returned.
    const fs::path p = FDir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  // FRoot is declared first so that it exists before FDir is initialised from it.
  TempFolder FRoot;
  const fs::path FDir{FRoot.Path()};
};

TEST_F(FileVersionInfoTest, ReadsTheFourNumbersOfTheNote) {
  const auto v = ReadFileVersion(Write("AmtWord.so", elfnote::Image({2, 5, 17, 65535})));
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ((TFileVersion{2, 5, 17, 65535}), *v);
}

TEST_F(FileVersionInfoTest, FilesWithoutARecordGiveNothing) {
  struct Case {
    const char *Name;
    std::string Bytes;
  };
  const std::string good = elfnote::Image({1, 0, 0, 1});
  // Each bad copy changes one field of a good image, so each refusal is tied to that field.
  std::string badSectionOffset = good;
  elfnote::Put(badSectionOffset, 0x28, 0xFFFFFFFFFFFFull, 8);
  std::string hugeNote = good;
  elfnote::Put(hugeNote, 64, 0xFFFFFFF0u, 4); // name size past the end
  std::string hugeDesc = good;
  elfnote::Put(hugeDesc, 68, 0xFFFFFFF0u, 4);
  std::string badClass = good;
  // Byte 4 of an ELF file holds its class, 32 or 64 bit, and 7 matches neither.
  badClass[4] = 7;
  const Case cases[] = {
      {"empty", ""},
      {"text file", "Valutrix 1.0.0.1\n"},
      {"other owner", elfnote::Image({1, 0, 0, 1}, "GNU")},
      {"other type", elfnote::Image({1, 0, 0, 1}, VersionNoteOwner, 3)},
      {"section table past the end", badSectionOffset},
      {"note name past the end", hugeNote},
      {"note descriptor past the end", hugeDesc},
      {"unknown class", badClass},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_FALSE(ReadFileVersion(Write("f", c.Bytes)).has_value());
  }
  EXPECT_FALSE(ReadFileVersion((FDir / "missing.so").string()).has_value());
  EXPECT_FALSE(ReadFileVersion(FDir.string()).has_value()) << "a folder";
}

TEST_F(FileVersionInfoTest, EveryTruncationOfAGoodFileIsRefusedQuietly) {
  const std::string good = elfnote::Image({3, 1, 4, 1});
  // n stops short of the full size, so every prefix is a truncation, down to the empty file.
  for (std::size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    const auto v = ReadFileVersion(Write("cut", good.substr(0, n)));
    EXPECT_FALSE(v.has_value());
  }
}

TEST(FileVersionInfo, RunningProgramIsReadThroughProc) {
  EXPECT_EQ("/proc/self/exe", RunningProgramFile());
  // This test program is built with the project's version record.
  const auto v = ReadFileVersion(RunningProgramFile());
  ASSERT_TRUE(v.has_value());
  const std::string text = std::to_string((*v)[0]) + "." + std::to_string((*v)[1]) + "." +
                           std::to_string((*v)[2]) + "." + std::to_string((*v)[3]);
  EXPECT_EQ(VALUTRIX_PROJECT_VERSION, text);
}

TEST(FileVersionInfo, ModuleOfOwnCodeIsThisProgram) {
  static int marker = 0;
  // Both sides are canonicalised because /proc/self/exe is a link to the program file.
  EXPECT_EQ(fs::canonical(RunningProgramFile()), fs::canonical(ModuleFileOf(&marker)));
}

} // namespace
