/*
 * Constructors for the exception family, each storing its message in Exception; Abort raises
 * EAbort. BaseFileName splits only on '/', returning a path without one whole.
 */
#include "sysutils/Exceptions.h"

#include <utility>

Exception::Exception(std::string message, int helpContext)
    : FMessage(std::move(message)), FHelpContext(helpContext) {}

EAbort::EAbort() : Exception("Operation aborted") {}

EFileError::EFileError(std::string fileName, std::string message)
    : Exception(std::move(message)), FFileName(std::move(fileName)) {}

void Abort() {
  throw EAbort();
}

std::string BaseFileName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// For "data/Currency.dat", offset 519 and fault "bad row" the message is "Currency.dat: bad row at
// byte 519".
EFileFormatError::EFileFormatError(const std::string &fileName, std::uint64_t offset, std::string_view fault)
    : EFileError(fileName,
                 BaseFileName(fileName) + ": " + std::string(fault) + " at byte " + std::to_string(offset)),
      FOffset(offset), FFault(fault) {}
