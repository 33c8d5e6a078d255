/*
 * Constructors of the automation exception classes, and OleCheck, which turns a failure code into
 * an EOleSysError.
 */
#include "com/OleErrors.h"

#include <utility>

EOleSysError::EOleSysError(HRESULT code, std::string message, int helpContext)
    : EOleError(message.empty() ? SysErrorMessage(code) : std::move(message), helpContext), FErrorCode(code) {
}

// The description becomes the message, so an empty one also takes the system's text for the code.
EOleException::EOleException(std::string description, HRESULT code, std::string source, std::string helpFile,
                             int helpContext)
    : EOleSysError(code, std::move(description), helpContext), FSource(std::move(source)),
      FHelpFile(std::move(helpFile)) {}

void OleCheck(HRESULT hr) {
  if (Failed(hr))
    throw EOleSysError(hr);
}
