#pragma once
// Data folders for the data subcommands' tests: the bundled sample folder packed from its
// sources as the build packs it, and the text of a failed load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CommandRunner.h"
#include "cli/FileCommands.h"

inline void PackSampleFolder(const std::string &folder) {
  const std::filesystem::path sources = std::filesystem::path(VALUTRIX_TESTDATA_DIR) / ".." / ".." / "data";
  std::filesystem::create_directories(folder);
  for (const auto &entry : std::filesystem::directory_iterator(sources)) {
    if (entry.path().extension() != ".json")
      continue;
    const std::string packet = folder + "/" + entry.path().stem().string();
    ASSERT_EQ(RunCommand(RunPackCommand, {entry.path().string(), packet}).Status, ExitOk) << packet;
  }
}

// What a subcommand writes on stderr when the data module cannot load the folder, at the time
// the clock of DataFolderTest is stopped at.
inline std::string LoadErrorText(const std::string &localPath) {
  return "23:59:58\r\n\r\nError :\r\n\r\nCannot open local data :" + localPath + "\r\n\r\nExiting !!\n";
}
