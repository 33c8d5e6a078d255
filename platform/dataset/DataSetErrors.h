#pragma once
// Errors of the client dataset: EDatabaseError for a wrong use of a dataset (a field that does not
// exist, a post outside edit state, ...), EDataPacketError for a data-packet file that cannot be read
// or written. A packet error names the file, the byte offset and the fault:
//   "Currency.dat: truncated row 11 at byte 519 (field "Font" needs 8 bytes, 4 left)"
#include <cstdint>
#include <string>
#include <string_view>

#include "Exceptions.h"

class EDatabaseError : public Exception {
public:
  using Exception::Exception;
};

class EDataPacketError : public EFileError {
public:
  // fileName is the path as given; the message names its last component.
  EDataPacketError(const std::string &fileName, std::uint64_t offset, std::string_view fault);
  std::uint64_t Offset() const { return FOffset; }
  const std::string &Fault() const { return FFault; }

private:
  std::uint64_t FOffset;
  std::string FFault;
};

// What opening a table without fields says; the packet readers refuse such a file with it.
inline constexpr std::string_view NoFieldsFault = "Missing data provider or data packet";

// The last component of a path, as messages name files.
std::string BaseFileName(std::string_view path);
