#pragma once
// The one error a document file raises when it cannot be read or written. The message names the
// file and, where it is one part of a package that is wrong, that part.
#include "sysutils/Exceptions.h"

#include <string>

namespace document {

class EDocumentError : public Exception {
public:
  using Exception::Exception;
};

// Raises EDocumentError "Cannot open \"FILE\": PART: REASON" (without "PART: " when part is empty).
[[noreturn]] void RefuseDocument(const std::string &fileName, const std::string &part,
                                 const std::string &reason);

} // namespace document
