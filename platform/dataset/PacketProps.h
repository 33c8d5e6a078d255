#pragma once
// Properties of a field or of a table in a data packet: a name, an element size, a type word and
// the value bytes. Unknown properties are kept as they were read and written back unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TPacketProp {
  std::string Name;
  std::uint16_t Size = 0;     // element size, or the size of the length prefix of a varying value
  std::uint16_t TypeWord = 0; // 0x40 varying, 0x80 array; low 6 bits the base type
  std::string Value;          // plain: Size bytes; varying: the bytes after the prefix;
                              // array: the elements' bytes, without the count

  bool IsArray() const { return (TypeWord & 0x80) != 0; }
  bool IsVarying() const { return (TypeWord & 0x40) != 0; }
  // An integer of a plain property of base type 1 or 2 (sizes 1, 2, 4, 8).
  std::optional<std::int64_t> AsInteger() const;
  // The text of a varying string property without its terminating NUL.
  std::string AsText() const;
  // The elements of an array of integers.
  std::vector<std::int64_t> AsIntegers() const;

  static TPacketProp MakeUInt16(std::string name, std::uint16_t value);
  static TPacketProp MakeInt32(std::string name, std::int32_t value);
  static TPacketProp MakeText(std::string name, std::string_view text); // type 0x49, size 2, NUL added
  static TPacketProp MakeIntegerArray(std::string name, std::uint16_t typeWord, std::uint16_t size,
                                      const std::vector<std::int64_t> &values);
};

class TPacketProps {
public:
  const std::vector<TPacketProp> &Items() const { return FItems; }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TPacketProp *Find(std::string_view name) const;
  void Set(TPacketProp prop); // replaces one of the same name, else appends
  void Remove(std::string_view name);
  void Clear() { FItems.clear(); }

private:
  std::vector<TPacketProp> FItems;
};
