/*
 * Reads and builds the value bytes of packet properties, and keeps a table's or field's properties
 * as a list looked up by name without regard to case. Two local helpers turn little-endian
 * integers of up to 8 bytes into numbers and back. The accessors read from Value only when the
 * type word and size fit, and the Make functions build the layout that those accessors read back.
 * Set keeps one entry per name by replacing a match.
 */
#include "dataset/PacketProps.h"

#include <cstring>

#include "sysutils/TextUtils.h"

namespace {

// Byte i fills bits 8*i up; a signed value with its top bit set gets ones above it, so FE FF of
// size 2 gives 0xFFFE and then -2; the size < 8 test also avoids a shift by 64.
std::int64_t ReadLittleEndian(const char *bytes, std::size_t size, bool isSigned) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i)
    value |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
  if (isSigned && size < 8 && (value >> (8 * size - 1)) != 0)
    value |= ~std::uint64_t(0) << (8 * size);
  return static_cast<std::int64_t>(value);
}

// Only the low size bytes are written, so a negative value in 4 bytes keeps its two's-complement
// low part.
void AppendLittleEndian(std::string &out, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool IsIntegerSize(std::size_t size) { return size == 1 || size == 2 || size == 4 || size == 8; }

} // namespace

// Base 1 reads signed and base 2 unsigned; a Value whose length differs from Size gives nullopt
// instead of reading past it.
std::optional<std::int64_t> TPacketProp::AsInteger() const {
  const int base = TypeWord & 0x3F;
  if (IsArray() || IsVarying() || (base != 1 && base != 2) || !IsIntegerSize(Size) ||
      Value.size() != Size)
    return std::nullopt;
  return ReadLittleEndian(Value.data(), Size, base == 1);
}

std::string TPacketProp::AsText() const {
  const auto nul = Value.find('\0');
  return nul == std::string::npos ? Value : Value.substr(0, nul);
}

// Trailing bytes short of a whole element are ignored, so 10 bytes of size 4 give two elements;
// any base other than 1 reads unsigned.
std::vector<std::int64_t> TPacketProp::AsIntegers() const {
  std::vector<std::int64_t> values;
  const int base = TypeWord & 0x3F;
  if (!IsArray() || !IsIntegerSize(Size))
    return values;
  for (std::size_t at = 0; at + Size <= Value.size(); at += Size)
    values.push_back(ReadLittleEndian(Value.data() + at, Size, base == 1));
  return values;
}

TPacketProp TPacketProp::MakeUInt16(std::string name, std::uint16_t value) {
  TPacketProp prop{std::move(name), 2, 2, {}};
  AppendLittleEndian(prop.Value, value, 2);
  return prop;
}

TPacketProp TPacketProp::MakeInt32(std::string name, std::int32_t value) {
  TPacketProp prop{std::move(name), 4, 1, {}};
  AppendLittleEndian(prop.Value, static_cast<std::uint32_t>(value), 4);
  return prop;
}

// Text containing a NUL reads back through AsText cut at that NUL.
TPacketProp TPacketProp::MakeText(std::string name, std::string_view text) {
  TPacketProp prop{std::move(name), 2, 0x49, std::string(text)};
  prop.Value.push_back('\0');
  return prop;
}

TPacketProp TPacketProp::MakeIntegerArray(std::string name, std::uint16_t typeWord,
                                          std::uint16_t size,
                                          const std::vector<std::int64_t> &values) {
  // The array bit 0x80 is added to the given type word, and each value takes size bytes.
  TPacketProp prop{std::move(name), size, static_cast<std::uint16_t>(typeWord | 0x80), {}};
  for (const auto value : values)
    AppendLittleEndian(prop.Value, static_cast<std::uint64_t>(value), size);
  return prop;
}

const TPacketProp *TPacketProps::Find(std::string_view name) const {
  for (const auto &prop : FItems)
    if (SameText(prop.Name, name))
      return &prop;
  return nullptr;
}

// A match is replaced where it stands, keeping the order of the list.
void TPacketProps::Set(TPacketProp prop) {
  for (auto &item : FItems)
    if (SameText(item.Name, prop.Name)) {
      item = std::move(prop);
      return;
    }
  FItems.push_back(std::move(prop));
}

// Every property of that name, in any case, is removed.
void TPacketProps::Remove(std::string_view name) {
  std::erase_if(FItems, [&](const TPacketProp &prop) { return SameText(prop.Name, name); });
}
