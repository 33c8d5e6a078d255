#pragma once
// Field definitions of a client dataset: name, kind, size, and the data-packet descriptor the
// field was loaded with (type word, width, attributes, properties), so a table written back keeps
// the encodings of the file it came from.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/PacketProps.h"

enum class TFieldType {
  ftUnknown,
  ftString,     // single-byte characters (Windows-1252 in files), UTF-8 in memory
  ftWideString, // UTF-16 in files, UTF-8 in memory
  ftShortint,   // signed 8 bits
  ftSmallint,   // signed 16 bits
  ftInteger,    // signed 32 bits
  ftLargeint,   // signed 64 bits
  ftByte,       // unsigned 8 bits
  ftWord,       // unsigned 16 bits
  ftLongWord,   // unsigned 32 bits
  ftLargeUint,  // unsigned 64 bits
  ftBoolean,
  ftFloat,      // 8-byte IEEE
  ftSingle,     // 4-byte IEEE
  ftCurrency,   // 8-byte IEEE with SUBTYPE "Money"
  ftBCD,        // packed decimal, kept as its raw bytes
  ftDate,       // day number, 1 January 0001 = day 1
  ftTime,       // milliseconds since midnight
  ftDateTime,   // day number x 86 400 000 + milliseconds of the day
  ftBytes,      // fixed-size bytes
  ftVarBytes,   // bytes with a length prefix
  ftMemo,       // text of any length (Windows-1252 in files)
  ftBlob        // bytes of any length
};

// The kind's name as the valutrix command writes it ("string", "int32", "money", ...).
std::string_view FieldKindName(TFieldType type);
// The kind for such a name; ftUnknown when there is none.
TFieldType FieldKindFromName(std::string_view name);

// Field attributes as stored in a packet.
enum TFieldAttribute : std::uint16_t { faHiddenCol = 1, faReadonly = 2, faRequired = 4, faLink = 8 };

// The descriptor a field has in a binary packet.
struct TPacketFieldDesc {
  std::uint16_t TypeWord = 0;
  std::uint16_t Width = 0;
  std::uint16_t Attributes = 0;
  TPacketProps Props;
};

class TFieldDef {
public:
  TFieldDef(std::string name, TFieldType type, int size = 0, bool required = false);

  const std::string &Name() const { return FName; }
  TFieldType DataType() const { return FDataType; }
  // Maximum characters of a text field, bytes of a fixed bytes or BCD field; 0 otherwise.
  int Size() const { return FSize; }
  bool Required() const { return (FPacket.Attributes & faRequired) != 0; }
  bool ReadOnly() const { return (FPacket.Attributes & faReadonly) != 0; }
  const TPacketFieldDesc &Packet() const { return FPacket; }
  TPacketFieldDesc &Packet() { return FPacket; }

  // A definition read from a packet keeps its descriptor as it was.
  static TFieldDef FromPacket(std::string name, TFieldType type, int size, TPacketFieldDesc packet);

private:
  std::string FName;
  TFieldType FDataType;
  int FSize;
  TPacketFieldDesc FPacket;
};

class TFieldDefs {
public:
  // Adds a definition; EDatabaseError on a duplicate or empty name or a size the kind cannot have.
  TFieldDef &Add(std::string name, TFieldType type, int size = 0, bool required = false);
  void Add(TFieldDef def);
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TFieldDef &Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
  TFieldDef &Items(int index) { return FItems.at(static_cast<std::size_t>(index)); }
  int IndexOf(std::string_view name) const; // case-insensitive; -1 when absent

private:
  std::vector<TFieldDef> FItems;
};

// The descriptor this product writes for a field of the given kind and size.
TPacketFieldDesc DefaultPacketDesc(TFieldType type, int size);
