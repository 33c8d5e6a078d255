/*
 * Formats data-packet errors as the file's base name, the fault and the byte offset.
 */
#include "DataSetErrors.h"

// Cuts after the last '/': "dir/a.dat" gives "a.dat", and a path without a slash comes back whole.
std::string BaseFileName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

EDataPacketError::EDataPacketError(const std::string &fileName, std::uint64_t offset,
                                   std::string_view fault)
    : EFileError(fileName, BaseFileName(fileName) + ": " + std::string(fault) + " at byte " +
                               std::to_string(offset)),
      FOffset(offset), FFault(fault) {}
