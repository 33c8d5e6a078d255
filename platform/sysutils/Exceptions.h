#pragma once
// The exception family the product's code raises and catches. Exception carries a message and a
// help context; EAbort is the silent abort that ends a user operation without a message.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

class Exception : public std::exception {
public:
  explicit Exception(std::string message, int helpContext = 0);
  const char *what() const noexcept override { return FMessage.c_str(); }
  const std::string &Message() const { return FMessage; }
  int HelpContext() const { return FHelpContext; }

private:
  std::string FMessage;
  int FHelpContext;
};

// Ends an operation silently: the application's guard swallows it.
class EAbort : public Exception {
public:
  EAbort();
  using Exception::Exception;
};

// A text that is not a number, a date or an integer.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// A character that the target encoding cannot hold.
class EEncodingError : public Exception {
public:
  using Exception::Exception;
};

// A file that cannot be opened, read, created or written; FileName names it.
class EFileError : public Exception {
public:
  EFileError(std::string fileName, std::string message);
  const std::string &FileName() const { return FFileName; }

private:
  std::string FFileName;
};

class EFOpenError : public EFileError {
public:
  using EFileError::EFileError;
};

class EFCreateError : public EFileError {
public:
  using EFileError::EFileError;
};

class EReadError : public EFileError {
public:
  using EFileError::EFileError;
};

class EWriteError : public EFileError {
public:
  using EFileError::EFileError;
};

// A file whose content breaks its format: names the file, the byte offset and what is wrong:
//   "Currency.dat: truncated row 11 (field "Font" needs 8 bytes, 4 left) at byte 519"
class EFileFormatError : public EFileError {
public:
  // fileName is the path as given; the message names its last component.
  EFileFormatError(const std::string &fileName, std::uint64_t offset, std::string_view fault);
  std::uint64_t Offset() const { return FOffset; }
  const std::string &Fault() const { return FFault; }

private:
  std::uint64_t FOffset;
  std::string FFault;
};

// The last component of a path, as messages name files.
std::string BaseFileName(std::string_view path);

// Raises EAbort; the product's "Abort" call.
[[noreturn]] void Abort();
