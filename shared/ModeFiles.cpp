#include "shared/ModeFiles.h"

#include "sysutils/Format.h"

// Only what can leave the data folder or cannot be a file name is refused: "Rates..1999" is a
// plain name, "." and ".." are the folder itself and its parent.
bool IsSafeModeFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..")
    return false;
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return false;
  return true;
}

void CheckModeFileName(std::string_view name) {
  if (!IsSafeModeFileName(name))
    throw EUnsafeFileName(Format(
        "Mode file name \"%s\" cannot be used: it must not be empty, \".\" or \"..\", or hold a "
        "path separator or a control character",
        {name}));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += PathDelim;
  path += name;
  return path;
}

std::string ModeFilePath(std::string_view folder, std::string_view fileName, std::string_view ext) {
  CheckModeFileName(fileName);
  std::string name(fileName);
  name += '.';
  name += ext;
  return JoinPath(folder, name);
}
