#pragma once
// The shared test packets (tests/data/shared/packets) and copies of them in a test's own folder,
// so a test may change its data files freely.
#include <filesystem>
#include <string>
#include <vector>

inline std::filesystem::path SharedPacket(const std::string &name) {
  return std::filesystem::path(VALUTRIX_SHARED_TESTDATA_DIR) / "packets" / name;
}

inline void CopyPackets(const std::filesystem::path &to, const std::vector<std::string> &names) {
  std::filesystem::create_directories(to);
  for (const std::string &name : names)
    std::filesystem::copy_file(SharedPacket(name), to / name,
                               std::filesystem::copy_options::overwrite_existing);
}

// The data files of a data folder: the mode list with its settings and two modes.
inline const std::vector<std::string> DataFolderFiles = {"Categories.Cfg", "Categories.Dat", "Currency.cfg",
                                                         "Currency.dat",   "Length.cfg",     "Length.dat"};
