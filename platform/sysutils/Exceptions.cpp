#include "Exceptions.h"

#include <utility>

Exception::Exception(std::string message, int helpContext)
    : FMessage(std::move(message)), FHelpContext(helpContext) {}

EAbort::EAbort() : Exception("Operation aborted") {}

EFileError::EFileError(std::string fileName, std::string message)
    : Exception(std::move(message)), FFileName(std::move(fileName)) {}

void Abort() {
  throw EAbort();
}
