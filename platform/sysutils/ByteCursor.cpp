/*
 * Builds the cursor's fault messages out of line; every path throws EFileFormatError with the file
 * name and offset.
 */
#include "sysutils/ByteCursor.h"

void RaisePacketFault(const std::string &fileName, std::size_t offset, std::string_view fault) {
  throw EFileFormatError(fileName, offset, fault);
}

void RaiseTruncated(const std::string &fileName, std::size_t offset, std::size_t left,
                    std::string_view context, std::int64_t number, std::uint64_t size,
                    std::string_view what) {
  std::string fault(context);
  // A negative number means none was set; "truncated row", 3, size 4, 1 left and "amount" give
  // "truncated row 3 (amount needs 4 bytes, 1 left)".
  if (number >= 0)
    fault += " " + std::to_string(number);
  fault += " (" + std::string(what) + " needs " + std::to_string(size) + " bytes, " + std::to_string(left) +
           " left)";
  RaisePacketFault(fileName, offset, fault);
}
