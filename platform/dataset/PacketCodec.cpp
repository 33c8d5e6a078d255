/*
 * Turns a field's packet descriptor into the codec used for its values: the type word's low six
 * bits give the base kind, bit 0x40 marks a length-prefixed value, and the width is either the
 * fixed value's size or the prefix's size. A descriptor with any higher bit set, or whose width
 * does not fit its base, gets no codec. Text read as Windows-1252 is converted to UTF-8 by
 * DecodeCp1252.
 */
#include "dataset/PacketCodec.h"

#include "sysutils/Encoding.h"
#include "sysutils/TextUtils.h"
#include "sysutils/Utf8Text.h"

namespace {

bool IsPrefixWidth(std::uint16_t width) { return width == 1 || width == 2 || width == 4; }

bool IsIntegerWidth(std::uint16_t width) {
  return width == 1 || width == 2 || width == 4 || width == 8;
}

std::string Subtype(const TPacketFieldDesc &desc) {
  const TPacketProp *prop = desc.Props.Find("SUBTYPE");
  return prop == nullptr ? std::string() : prop->AsText();
}

// Returns 0 when WIDTH is missing, not an integer, or outside 1..0xFFFF, so callers read 0 as no
// declared size.
int DeclaredWidth(const TPacketFieldDesc &desc) {
  const TPacketProp *prop = desc.Props.Find("WIDTH");
  const auto value = prop == nullptr ? std::nullopt : prop->AsInteger();
  return value && *value > 0 && *value <= 0xFFFF ? static_cast<int>(*value) : 0;
}

// The default case covers width 8; FixedType calls this only with widths IsIntegerWidth accepts.
TFieldType IntegerType(bool isSigned, std::uint16_t width) {
  switch (width) {
  case 1: return isSigned ? TFieldType::ftShortint : TFieldType::ftByte;
  case 2: return isSigned ? TFieldType::ftSmallint : TFieldType::ftWord;
  case 4: return isSigned ? TFieldType::ftInteger : TFieldType::ftLongWord;
  default: return isSigned ? TFieldType::ftLargeint : TFieldType::ftLargeUint;
  }
}

// The kind of a fixed-width value; ftUnknown when the width does not fit the base type.
TFieldType FixedType(const TPacketFieldDesc &desc, std::uint8_t base, std::uint16_t width) {
  switch (base) {
  case 1:
  case 2: return IsIntegerWidth(width) ? IntegerType(base == 1, width) : TFieldType::ftUnknown;
  case 3: return IsPrefixWidth(width) ? TFieldType::ftBoolean : TFieldType::ftUnknown;
  case 4:
    if (width == 4)
      return TFieldType::ftSingle;
    if (width != 8)
      return TFieldType::ftUnknown;
    return SameText(Subtype(desc), "Money") ? TFieldType::ftCurrency : TFieldType::ftFloat;
  case 5: return width > 0 ? TFieldType::ftBCD : TFieldType::ftUnknown;
  case 6: return width == 4 ? TFieldType::ftDate : TFieldType::ftUnknown;
  case 7: return width == 4 ? TFieldType::ftTime : TFieldType::ftUnknown;
  case 8: return width == 8 ? TFieldType::ftDateTime : TFieldType::ftUnknown;
  case 9: return width > 0 ? TFieldType::ftString : TFieldType::ftUnknown;
  // A fixed wide string holds two bytes per character, so its width must be even.
  case 10: return width > 0 && width % 2 == 0 ? TFieldType::ftWideString : TFieldType::ftUnknown;
  case 11: return width > 0 ? TFieldType::ftBytes : TFieldType::ftUnknown;
  default: return TFieldType::ftUnknown;
  }
}

TFieldType VaryingType(const TPacketFieldDesc &desc, std::uint8_t base, std::uint16_t width) {
  if (!IsPrefixWidth(width))
    return TFieldType::ftUnknown;
  switch (base) {
  case 9: return TFieldType::ftString;
  case 10: return TFieldType::ftWideString;
  // Base 11 with SUBTYPE "Text" is a memo at any prefix width; otherwise a four-byte prefix marks
  // a BLOB and a one- or two-byte prefix var-bytes.
  case 11:
    if (SameText(Subtype(desc), "Text"))
      return TFieldType::ftMemo;
    return width == 4 ? TFieldType::ftBlob : TFieldType::ftVarBytes;
  default: return TFieldType::ftUnknown;
  }
}

} // namespace

std::optional<TFieldCodec> CodecOf(const TPacketFieldDesc &desc) {
  TFieldCodec codec;
  codec.Base = static_cast<std::uint8_t>(desc.TypeWord & 0x3F);
  codec.Varying = (desc.TypeWord & 0x40) != 0;
  codec.Width = desc.Width;
  if ((desc.TypeWord & ~0x7F) != 0) // arrays, nested and composite fields
    return std::nullopt;
  codec.Type = codec.Varying ? VaryingType(desc, codec.Base, desc.Width)
                             : FixedType(desc, codec.Base, desc.Width);
  if (codec.Type == TFieldType::ftUnknown)
    return std::nullopt;
  // A varying string takes its WIDTH property, a fixed one its width, halved for wide strings, so
  // a fixed base-10 field of width 40 holds 20 characters; var-bytes without WIDTH gets 0xFFFF.
  if (codec.Type == TFieldType::ftString || codec.Type == TFieldType::ftWideString)
    codec.Size = codec.Varying ? DeclaredWidth(desc)
                               : (codec.Base == 10 ? desc.Width / 2 : desc.Width);
  else if (codec.Type == TFieldType::ftBytes || codec.Type == TFieldType::ftBCD)
    codec.Size = desc.Width;
  else if (codec.Type == TFieldType::ftVarBytes)
    codec.Size = DeclaredWidth(desc) > 0 ? DeclaredWidth(desc) : 0xFFFF;
  // Only length-prefixed string and memo values are marked for Windows-1252 decoding.
  codec.Ansi = codec.Varying && (codec.Type == TFieldType::ftString || codec.Type == TFieldType::ftMemo);
  return codec;
}

void DecodeCp1252(std::string_view bytes, std::string &out) {
  // ASCII bytes are the same in Windows-1252 and UTF-8, so pure ASCII is copied without
  // conversion.
  if (IsAscii(bytes))
    out.assign(bytes);
  else
    out = Cp1252ToUtf8(bytes);
}
