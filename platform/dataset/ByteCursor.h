#pragma once
// The one bounds-checked cursor through which the packet reader reads every value of an untrusted
// file. Each read checks the bytes left first; a fault raises EDataPacketError naming the file, the
// offset of the value being read and what is wrong.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "DataSetErrors.h"

class TByteCursor {
public:
  TByteCursor(std::string_view bytes, const std::string &fileName)
      : FBytes(bytes), FFileName(fileName) {}

  std::size_t Offset() const { return FOffset; }
  std::size_t Left() const { return FBytes.size() - FOffset; }
  bool AtEnd() const { return FOffset == FBytes.size(); }
  const std::string &FileName() const { return FFileName; }

  // What is being read, for the message when the bytes run out: "truncated row" and 3 give
  // "truncated row 3". The label must outlive the reads (a literal).
  void SetContext(std::string_view label, std::int64_t number = -1) {
    FContext = label;
    FContextNumber = number;
  }

  [[noreturn]] void Fail(std::string_view fault, std::size_t offset) const {
    throw EDataPacketError(FFileName, offset, fault);
  }
  [[noreturn]] void Fail(std::string_view fault) const { Fail(fault, FOffset); }

  // Raises "<context> (... needs N bytes, M left)" unless `size` bytes are left.
  void Need(std::size_t size, std::string_view what) const {
    if (size > Left())
      Truncated(size, what);
  }

  std::uint8_t U8(std::string_view what) {
    Need(1, what);
    return static_cast<std::uint8_t>(FBytes[FOffset++]);
  }
  std::uint16_t U16(std::string_view what) { return static_cast<std::uint16_t>(Unsigned(2, what)); }
  std::uint32_t U32(std::string_view what) { return static_cast<std::uint32_t>(Unsigned(4, what)); }
  // A little-endian unsigned value of 1, 2, 4 or 8 bytes.
  std::uint64_t Unsigned(std::size_t size, std::string_view what) {
    Need(size, what);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
      value |= std::uint64_t(static_cast<std::uint8_t>(FBytes[FOffset + i])) << (8 * i);
    FOffset += size;
    return value;
  }
  std::string_view Bytes(std::size_t size, std::string_view what) {
    Need(size, what);
    const std::string_view bytes = FBytes.substr(FOffset, size);
    FOffset += size;
    return bytes;
  }
  // A length prefix of `prefixSize` bytes and that many bytes; the whole value is checked against
  // the bytes left before anything is taken, and a fault names the prefix's offset.
  std::string_view Prefixed(std::size_t prefixSize, std::string_view what) {
    if (prefixSize == 1 && Left() > 0) { // short strings, the common case
      const auto length = static_cast<std::uint8_t>(FBytes[FOffset]);
      if (std::size_t(length) < Left()) {
        const std::string_view bytes = FBytes.substr(FOffset + 1, length);
        FOffset += 1 + std::size_t(length);
        return bytes;
      }
    }
    const std::size_t start = FOffset;
    const std::uint64_t length = Unsigned(prefixSize, what);
    if (length > Left()) {
      FOffset = start;
      Truncated(prefixSize + length, what);
    }
    return Bytes(static_cast<std::size_t>(length), what);
  }

private:
  [[noreturn]] void Truncated(std::uint64_t size, std::string_view what) const {
    std::string context(FContext);
    if (FContextNumber >= 0)
      context += " " + std::to_string(FContextNumber);
    Fail(context + " (" + std::string(what) + " needs " + std::to_string(size) + " bytes, " +
         std::to_string(Left()) + " left)");
  }

  std::string_view FBytes;
  const std::string &FFileName;
  std::size_t FOffset = 0;
  std::string_view FContext = "truncated data";
  std::int64_t FContextNumber = -1;
};
