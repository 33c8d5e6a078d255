/*
 * Keeps the recent list as string values File1 to File4 under one registry key, File1 the newest.
 * Reading skips missing or empty values, so gaps close up. Adding reads the list, moves the path
 * to the front and writes every entry back in order; if the key cannot be opened for writing, the
 * list simply stays as it was.
 */
#include "document/window/RecentFiles.h"

#include "registry/Registry.h"

#include <algorithm>

namespace document {

namespace {

const char *const RecentKey = "\\Software\\Valutrix\\Document\\Recent";

// Value names count from 1: index 0 is File1.
std::string ValueName(std::size_t i) {
  return "File" + std::to_string(i + 1);
}

} // namespace

std::vector<std::string> RecentFiles() {
  TRegistry reg;
  std::vector<std::string> files;
  if (!reg.OpenKeyReadOnly(RecentKey))
    return files;
  for (std::size_t i = 0; i < MaxRecentFiles; ++i) {
    std::string file = reg.ValueExists(ValueName(i)) ? reg.ReadString(ValueName(i)) : "";
    if (!file.empty())
      files.push_back(file);
  }
  return files;
}

void AddRecentFile(const std::string &path) {
  std::vector<std::string> files = RecentFiles();
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
  files.insert(files.begin(), path);
  if (files.size() > MaxRecentFiles)
    files.resize(MaxRecentFiles);
  TRegistry reg;
  if (!reg.OpenKey(RecentKey, true))
    return; // settings that cannot be written cost only the list
  for (std::size_t i = 0; i < files.size(); ++i)
    reg.WriteString(ValueName(i), files[i]);
}

} // namespace document
