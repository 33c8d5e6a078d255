/*
 * Builds the message for a document that cannot be opened and throws it as EDocumentError.
 */
#include "document/DocumentError.h"

namespace document {

void RefuseDocument(const std::string &fileName, const std::string &part, const std::string &reason) {
  std::string message = "Cannot open \"" + fileName + "\": ";
  if (!part.empty())
    message += part + ": ";
  throw EDocumentError(message + reason);
}

} // namespace document
