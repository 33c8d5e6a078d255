#pragma once
// The documents opened last, newest first, kept in the user's settings for the File menu.
#include <string>
#include <vector>

namespace document {

inline constexpr std::size_t MaxRecentFiles = 4;

std::vector<std::string> RecentFiles();
// Puts path first, dropping an older mention of it and the oldest beyond the limit.
void AddRecentFile(const std::string &path);

} // namespace document
