#pragma once
// Errors of the client dataset: EDatabaseError for a wrong use of a dataset (a field that does not
// exist, a post outside edit state, ...), EDataPacketError for a data-packet file that cannot be read
// or written: a file format error, which names the file, the byte offset and the fault.
#include <cstdint>
#include <string>
#include <string_view>

#include "sysutils/Exceptions.h"

class EDatabaseError : public Exception {
public:
  using Exception::Exception;
};

using EDataPacketError = EFileFormatError;

// What opening a table without fields says; the packet readers refuse such a file with it.
inline constexpr std::string_view NoFieldsFault = "Missing data provider or data packet";
