#pragma once
// Paths of the data folder's files. A folder and a name are joined with this platform's
// separator; folders are kept without a trailing one. A mode's file name comes from
// Categories.Dat or from the user, so it is checked before it becomes part of a path.
#include <string>
#include <string_view>

#include "sysutils/Exceptions.h"

// A mode file name that cannot be used: empty, "." or "..", or holding a separator or a control
// character.
class EUnsafeFileName : public Exception {
public:
  using Exception::Exception;
};

constexpr char PathDelim = '/';

bool IsSafeModeFileName(std::string_view name);
// "Mode file name "%s" cannot be used: ..." when the name is not safe.
void CheckModeFileName(std::string_view name);

std::string JoinPath(std::string_view folder, std::string_view name);  // "%s\%s"
// "%s\%s.%s" of folder, mode file name and extension; EUnsafeFileName for an unsafe name.
std::string ModeFilePath(std::string_view folder, std::string_view fileName, std::string_view ext);
