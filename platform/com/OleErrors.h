#pragma once
// The errors of automation calls. EOleSysError carries a failure code; a server raises it to
// return its own code instead of E_UNEXPECTED. EOleException is a member's exception as the
// caller receives it (DISP_E_EXCEPTION): description, source, help file and help context.
#include "com/HResult.h"
#include "sysutils/Exceptions.h"

#include <string>

class EOleError : public Exception {
public:
  using Exception::Exception;
};

class EOleSysError : public EOleError {
public:
  // An empty message takes the system's message for the code.
  explicit EOleSysError(HRESULT code, std::string message = {}, int helpContext = 0);
  HRESULT ErrorCode() const { return FErrorCode; }

private:
  HRESULT FErrorCode;
};

class EOleException : public EOleSysError {
public:
  EOleException(std::string description, HRESULT code, std::string source, std::string helpFile,
                int helpContext);
  const std::string &Source() const { return FSource; }
  const std::string &HelpFile() const { return FHelpFile; }

private:
  std::string FSource;
  std::string FHelpFile;
};

// Raises EOleSysError for a failure code.
void OleCheck(HRESULT hr);
