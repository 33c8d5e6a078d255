/*
 * Implements the shared platform helpers. The instance key is the file name behind the running
 * program's link plus the effective user's name, and the instance check hands that key to the
 * instance port. Version numbers come from a file's version record, and the text forms turn any
 * failure into an empty string. The system folder comes from an environment variable or from the
 * module holding this code. Padding counts UTF-8 code points, not bytes.
 */
#include "shared/zelWin.h"

#include "sysutils/Exceptions.h"
#include "ui/FileVersionInfo.h"
#include "sysutils/Format.h"
#include "ui/UiPorts.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Looks up the effective user in the password database. When there is no entry or the name is
// empty, the numeric user id is used instead, such as "1000", so the key is never empty.
std::string UserName() {
  if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
    return pw->pw_name;
  return std::to_string(geteuid());
}

std::string FolderOf(const std::string &file) {
  std::error_code ec;
  // weakly_canonical resolves links and dot parts of the existing prefix. If it fails, the path is
  // used as given, so parent_path still yields a folder.
  fs::path p = fs::weakly_canonical(file, ec);
  if (ec)
    p = file;
  return p.parent_path().string();
}

std::string VersionText(const std::string &fileName) {
  // Any exception from GetFileVersion becomes an empty text, including its own "version info not
  // found".
  try {
    std::uint16_t major = 0, minor = 0, release = 0, build = 0;
    GetFileVersion(major, minor, release, build, fileName);
    return Format("%d.%d.%d.%d", {int(major), int(minor), int(release), int(build)});
  } catch (...) {
    return "";
  }
}

// A UTF-8 lead byte starts a character; continuation bytes do not.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

} // namespace

std::string InstanceKey() {
  std::error_code ec;
  // read_symlink succeeds only when the path is a symbolic link. When it is not, ec is set and the
  // fixed name "valutrix" is used.
  const fs::path program = fs::read_symlink(RunningProgramFile(), ec);
  const std::string name = ec ? std::string("valutrix") : program.filename().string();
  return name + "-" + UserName();
}

bool IsFirstInstance() { return InstancePort().IsFirstInstance(InstanceKey()); }

void GetFileVersion(std::uint16_t &Major, std::uint16_t &Minor, std::uint16_t &Release,
                    std::uint16_t &Build, const std::string &FileName) {
  // An empty FileName reads the running program's own file.
  const auto version = ReadFileVersion(FileName.empty() ? RunningProgramFile() : FileName);
  if (!version)
    throw Exception("version info not found");
  Major = (*version)[0];
  Minor = (*version)[1];
  Release = (*version)[2];
  Build = (*version)[3];
}

std::string GetAppVersionText() { return VersionText(""); }

std::string GetFileVersionText(const std::string &FileName) { return VersionText(FileName); }

std::string GetSystemFolder() {
  if (const char *folder = std::getenv("VALUTRIX_SYSTEM_FOLDER"); folder && *folder) {
    std::string text = folder;
    // Strips trailing separators but keeps a lone "/", so "//" becomes "/".
    while (text.size() > 1 && text.back() == '/')
      text.pop_back();
    return text;
  }
  // The address of this very function picks the module that contains it, so a library reports its
  // own folder rather than the host program's.
  return FolderOf(ModuleFileOf(reinterpret_cast<const void *>(&GetSystemFolder)));
}

std::string PadText(std::string_view Text, int Length, char Fill) {
  if (Length <= 0)
    return "";
  std::string result;
  int count = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    // count is raised at each lead byte, and the check fires at the lead byte of character
    // Length+1, so no character is split. With Length 2, "ab€" stops before "€" and gives "ab";
    // with Length 4 it ends with count 3 and gets one Fill.
    if (StartsCharacter(Text[i]) && count++ == Length)
      return result;
    result += Text[i];
  }
  // A finished loop leaves count at most Length, so this size is never negative.
  result.append(static_cast<std::size_t>(Length - count), Fill);
  return result;
}
