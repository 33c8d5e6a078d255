#pragma once
// The one bounds-checked cursor through which the packet reader reads every value of an untrusted
// file. Each read checks the bytes left first; a fault raises EFileFormatError naming the file, the
// offset of the value being read and what is wrong.
//
// The cursor is a few pointers and may be copied: the reader's row loop works on a local copy, which
// the compiler keeps in registers while the row's values are written out byte by byte. For that the
// fault paths take the cursor's values, never its address.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "sysutils/Exceptions.h"

// The faults of a cursor, out of line: "<context> [number] (<what> needs N bytes, M left)".
[[noreturn]] void RaisePacketFault(const std::string &fileName, std::size_t offset, std::string_view fault);
[[noreturn]] void RaiseTruncated(const std::string &fileName, std::size_t offset, std::size_t left,
                                 std::string_view context, std::int64_t number, std::uint64_t size,
                                 std::string_view what);

class TByteCursor {
public:
  // The cursor keeps the address of the file name, so the name must outlive it: a temporary
  // would be gone before the first fault could name it, and is refused here.
  TByteCursor(std::string_view bytes, const std::string &fileName)
      : FBegin(bytes.data()), FAt(bytes.data()), FEnd(bytes.data() + bytes.size()), FFileName(&fileName) {}
  TByteCursor(std::string_view bytes, const std::string &&fileName) = delete;

  std::size_t Offset() const { return static_cast<std::size_t>(FAt - FBegin); }
  std::size_t Left() const { return static_cast<std::size_t>(FEnd - FAt); }
  bool AtEnd() const { return FAt == FEnd; }
  const std::string &FileName() const { return *FFileName; }

  // What is being read, for the message when the bytes run out: "truncated row" and 3 give
  // "truncated row 3". The label must outlive the reads (a literal).
  void SetContext(std::string_view label, std::int64_t number = -1) {
    FContext = label;
    FContextNumber = number;
  }

  [[noreturn]] void Fail(std::string_view fault, std::size_t offset) const {
    RaisePacketFault(*FFileName, offset, fault);
  }
  [[noreturn]] void Fail(std::string_view fault) const { Fail(fault, Offset()); }

  // Raises "<context> (... needs N bytes, M left)" unless `size` bytes are left.
  void Need(std::size_t size, std::string_view what) const {
    if (size > Left())
      Truncated(size, what);
  }

  std::uint8_t U8(std::string_view what) {
    Need(1, what);
    return static_cast<std::uint8_t>(*FAt++);
  }
  std::uint16_t U16(std::string_view what) { return static_cast<std::uint16_t>(Unsigned(2, what)); }
  std::uint32_t U32(std::string_view what) { return static_cast<std::uint32_t>(Unsigned(4, what)); }
  // A little-endian unsigned value of 1, 2, 4 or 8 bytes.
  std::uint64_t Unsigned(std::size_t size, std::string_view what) {
    Need(size, what);
    const std::uint64_t value = Peek(size);
    FAt += size;
    return value;
  }
  std::string_view Bytes(std::size_t size, std::string_view what) {
    Need(size, what);
    const std::string_view bytes(FAt, size);
    FAt += size;
    return bytes;
  }
  // A length prefix of `prefixSize` (1, 2 or 4) bytes and that many bytes; the whole value is
  // checked against the bytes left before anything is taken, and a fault names the prefix's offset.
  std::string_view Prefixed(std::size_t prefixSize, std::string_view what) {
    const std::size_t left = Left();
    if (prefixSize > left)
      Truncated(prefixSize, what);
    const std::uint64_t length = Peek(prefixSize);
    if (length > left - prefixSize)
      Truncated(prefixSize + length, what);
    const std::string_view bytes(FAt + prefixSize, static_cast<std::size_t>(length));
    FAt += prefixSize + static_cast<std::size_t>(length);
    return bytes;
  }

private:
  // The little-endian value of `size` bytes at the cursor, which the caller checked are there.
  std::uint64_t Peek(std::size_t size) const {
    const auto *at = reinterpret_cast<const std::uint8_t *>(FAt);
    switch (size) {
    case 1:
      return at[0];
    case 2:
      return std::uint64_t(at[0]) | std::uint64_t(at[1]) << 8;
    case 4:
      return std::uint64_t(at[0]) | std::uint64_t(at[1]) << 8 | std::uint64_t(at[2]) << 16 |
             std::uint64_t(at[3]) << 24;
    default: {
      std::uint64_t value = 0;
      for (std::size_t i = 0; i < size; ++i)
        value |= std::uint64_t(at[i]) << (8 * i);
      return value;
    }
    }
  }

  [[noreturn]] void Truncated(std::uint64_t size, std::string_view what) const {
    RaiseTruncated(*FFileName, Offset(), Left(), FContext, FContextNumber, size, what);
  }

  const char *FBegin;
  const char *FAt;
  const char *FEnd;
  const std::string *FFileName;
  std::string_view FContext = "truncated data";
  std::int64_t FContextNumber = -1;
};
