/*
 * Names field kinds, builds the packet descriptor a new field is written with, and checks and
 * collects field definitions. A TFieldDef made in code gets DefaultPacketDesc for its kind and
 * size, while one read from a packet keeps the descriptor it came with. TFieldDefs keeps
 * definitions in order and refuses a name matching one already present, ignoring case.
 */
#include "dataset/FieldDefs.h"

#include <utility>

#include "dataset/DataSetErrors.h"
#include "sysutils/TextUtils.h"

namespace {

struct TKindName {
  TFieldType Type;
  std::string_view Name;
};

// The first entry of a name is the kind that name makes.
constexpr TKindName KindNames[] = {
    {TFieldType::ftString, "string"},     {TFieldType::ftWideString, "widestring"},
    {TFieldType::ftShortint, "int8"},     {TFieldType::ftSmallint, "int16"},
    {TFieldType::ftInteger, "int32"},     {TFieldType::ftLargeint, "int64"},
    {TFieldType::ftByte, "uint8"},        {TFieldType::ftWord, "uint16"},
    {TFieldType::ftLongWord, "uint32"},   {TFieldType::ftLargeUint, "uint64"},
    {TFieldType::ftBoolean, "bool"},      {TFieldType::ftFloat, "float"},
    {TFieldType::ftSingle, "single"},     {TFieldType::ftCurrency, "money"},
    {TFieldType::ftBCD, "bcd"},           {TFieldType::ftDate, "date"},
    {TFieldType::ftTime, "time"},         {TFieldType::ftDateTime, "datetime"},
    {TFieldType::ftBlob, "bytes"},        {TFieldType::ftBytes, "bytes"},
    {TFieldType::ftVarBytes, "bytes"},    {TFieldType::ftMemo, "memo"},
};

// Kinds whose Size is kept and checked; every other kind stores size 0 whatever the caller passed.
bool HasSize(TFieldType type) {
  switch (type) {
  case TFieldType::ftString:
  case TFieldType::ftWideString:
  case TFieldType::ftBytes:
  case TFieldType::ftVarBytes:
  case TFieldType::ftBCD:
    return true;
  default:
    return false;
  }
}

TPacketFieldDesc Desc(std::uint16_t typeWord, std::uint16_t width) {
  TPacketFieldDesc desc;
  desc.TypeWord = typeWord;
  desc.Width = width;
  return desc;
}

TPacketFieldDesc WithSubtype(TPacketFieldDesc desc, std::string_view subtype) {
  desc.Props.Set(TPacketProp::MakeText("SUBTYPE", subtype));
  return desc;
}

// The length prefix is one byte below 255 characters and two from 255 on: size 100 gives width 1,
// size 300 width 2; the WIDTH property holds the size itself.
TPacketFieldDesc TextDesc(std::uint16_t typeWord, int size) {
  TPacketFieldDesc desc = Desc(typeWord, size < 255 ? 1 : 2);
  desc.Props.Set(TPacketProp::MakeUInt16("WIDTH", static_cast<std::uint16_t>(size)));
  return desc;
}

} // namespace

std::string_view FieldKindName(TFieldType type) {
  for (const auto &entry : KindNames)
    if (entry.Type == type)
      return entry.Name;
  return "unknown";
}

// Several kinds share "bytes", so FieldKindName(ftVarBytes) gives "bytes", which this reads back
// as ftBlob.
TFieldType FieldKindFromName(std::string_view name) {
  for (const auto &entry : KindNames)
    if (entry.Name == name)
      return entry.Type;
  return TFieldType::ftUnknown;
}

// The cast is exact for sized kinds, whose constructor keeps size within 1..0xFFFF. Type words
// carry the base kind in the low six bits and 0x40 on length-prefixed values, as CodecOf reads
// them: 0x49 is base 9 with a prefix, which CodecOf maps back to ftString.
TPacketFieldDesc DefaultPacketDesc(TFieldType type, int size) {
  const auto width = static_cast<std::uint16_t>(size);
  switch (type) {
  case TFieldType::ftString: return TextDesc(0x49, size);
  case TFieldType::ftWideString: return TextDesc(0x4A, size);
  case TFieldType::ftShortint: return Desc(1, 1);
  case TFieldType::ftSmallint: return Desc(1, 2);
  case TFieldType::ftInteger: return Desc(1, 4);
  case TFieldType::ftLargeint: return Desc(1, 8);
  case TFieldType::ftByte: return Desc(2, 1);
  case TFieldType::ftWord: return Desc(2, 2);
  case TFieldType::ftLongWord: return Desc(2, 4);
  case TFieldType::ftLargeUint: return Desc(2, 8);
  case TFieldType::ftBoolean: return Desc(3, 2);
  case TFieldType::ftFloat: return Desc(4, 8);
  case TFieldType::ftSingle: return Desc(4, 4);
  case TFieldType::ftCurrency: return WithSubtype(Desc(4, 8), "Money");
  case TFieldType::ftBCD: return Desc(5, width);
  case TFieldType::ftDate: return Desc(6, 4);
  case TFieldType::ftTime: return Desc(7, 4);
  case TFieldType::ftDateTime: return Desc(8, 8);
  case TFieldType::ftBytes: return Desc(11, width);
  case TFieldType::ftVarBytes: return Desc(0x4B, 2);
  case TFieldType::ftMemo: return WithSubtype(Desc(0x4B, 4), "Text");
  case TFieldType::ftBlob: return WithSubtype(Desc(0x4B, 4), "Binary");
  case TFieldType::ftUnknown: break;
  }
  throw EDatabaseError("Field type unknown cannot be stored");
}

TFieldDef::TFieldDef(std::string name, TFieldType type, int size, bool required)
    : FName(std::move(name)), FDataType(type), FSize(HasSize(type) ? size : 0) {
  if (FName.empty())
    throw EDatabaseError("Field name missing");
  if (type == TFieldType::ftUnknown)
    throw EDatabaseError("Field '" + FName + "' is of an unknown type");
  if (HasSize(type) && (size <= 0 || size > 0xFFFF))
    throw EDatabaseError("Invalid size " + std::to_string(size) + " of field '" + FName + "'");
  // The required flag is added after the default descriptor is built, so it is the only attribute
  // a new definition carries.
  FPacket = DefaultPacketDesc(type, FSize);
  if (required)
    FPacket.Attributes |= faRequired;
}

TFieldDef TFieldDef::FromPacket(std::string name, TFieldType type, int size,
                                TPacketFieldDesc packet) {
  // A text field without a WIDTH property has no maximum: size 0.
  TFieldDef def(std::move(name), type, HasSize(type) ? 1 : 0);
  // Replaces the placeholder size 1, used only to pass the constructor's size check, with the
  // given size, and swaps in the whole packet descriptor, so attributes such as faRequired come
  // from the packet alone.
  def.FSize = size;
  def.FPacket = std::move(packet);
  return def;
}

// The returned reference points into the vector and is invalidated when a later Add reallocates
// it.
TFieldDef &TFieldDefs::Add(std::string name, TFieldType type, int size, bool required) {
  Add(TFieldDef(std::move(name), type, size, required));
  return FItems.back();
}

void TFieldDefs::Add(TFieldDef def) {
  // IndexOf compares with SameText, so "Name" and "NAME" count as duplicates.
  if (IndexOf(def.Name()) >= 0)
    throw EDatabaseError("Duplicate field name '" + def.Name() + "'");
  FItems.push_back(std::move(def));
}

int TFieldDefs::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (SameText(FItems[i].Name(), name))
      return static_cast<int>(i);
  return -1;
}
