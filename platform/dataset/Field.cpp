/*
 * Converts between a field's stored bytes in the dataset's records and typed values, and holds
 * TVarValue's own conversions. Every read first asks IsNull, then takes fixed-width kinds from
 * ReadSlot and text, bytes and BCD from ReadVarying. Every write validates or converts, then ends
 * in Clear, StoreFixed or StoreVarying (StoreInteger range-checks before StoreFixed), which write
 * into WriteBuffer, set the null flag and call FieldChanged. Setters hand off to each other by
 * kind, so SetAsFloat on a ftDate field goes through SetAsDateTime to SetAsPacketDate.
 */
#include "dataset/Field.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "dataset/ClientDataSet.h"
#include "dataset/DataSetErrors.h"
#include "sysutils/FloatFormat.h"
#include "sysutils/FloatParse.h"
#include "dataset/PacketDates.h"
#include "sysutils/TextUtils.h"
#include "sysutils/Utf8Text.h"

namespace {

struct TRange {
  std::int64_t Min;
  std::int64_t Max;
};

// The bounds StoreInteger checks before writing; ftLargeint falls to the full 64-bit default, and
// ftLargeUint stops at INT64_MAX because values arrive as std::int64_t.
TRange IntegerRange(TFieldType type) {
  switch (type) {
  case TFieldType::ftShortint: return {-128, 127};
  case TFieldType::ftSmallint: return {-32768, 32767};
  case TFieldType::ftInteger: return {INT32_MIN, INT32_MAX};
  case TFieldType::ftByte: return {0, 255};
  case TFieldType::ftWord: return {0, 65535};
  case TFieldType::ftLongWord: return {0, 4294967295LL};
  case TFieldType::ftLargeUint: return {0, INT64_MAX};
  default: return {INT64_MIN, INT64_MAX};
  }
}

bool IsUnsigned(TFieldType type) {
  return type == TFieldType::ftByte || type == TFieldType::ftWord ||
         type == TFieldType::ftLongWord || type == TFieldType::ftLargeUint;
}

bool IsDateKind(TFieldType type) {
  return type == TFieldType::ftDate || type == TFieldType::ftTime || type == TFieldType::ftDateTime;
}

// Copies width bytes into the low end of a zeroed 64-bit value and sign-extends when the top
// stored bit is set: for width 2 and bytes FF FF, 0xFFFF has bit 15 set, the OR fills the upper 48
// bits, and the result is -1. Width 8 skips the extension, which would shift by 64 bits.
std::int64_t LoadInteger(const std::uint8_t *slot, std::size_t width, bool isSigned) {
  std::uint64_t value = 0;
  std::memcpy(&value, slot, width); // records hold little-endian values
  if (isSigned && width < 8 && (value >> (8 * width - 1)) != 0)
    value |= ~std::uint64_t(0) << (8 * width);
  return static_cast<std::int64_t>(value);
}

} // namespace

bool IsTextKind(TFieldType type) {
  return type == TFieldType::ftString || type == TFieldType::ftWideString ||
         type == TFieldType::ftMemo;
}

// Depends on the enum's order: every kind declared from ftShortint to ftLargeUint counts as an
// integer, so a kind inserted between them would become one.
bool IsIntegerKind(TFieldType type) {
  return (type >= TFieldType::ftShortint && type <= TFieldType::ftLargeUint);
}

bool IsFloatKind(TFieldType type) {
  return type == TFieldType::ftFloat || type == TFieldType::ftSingle ||
         type == TFieldType::ftCurrency;
}

// Only the Float kind converts; every other kind returns FInteger unchanged.
std::int64_t TVarValue::AsInteger() const {
  if (FKind != TKind::Float)
    return FInteger;
  std::int64_t result = 0;
  if (!TryRoundToInt64(FFloat, result))
    throw EConvertError(FloatToStr(FFloat) + " is not a valid integer value");
  return result;
}

std::string TVarValue::AsString() const {
  switch (FKind) {
  case TKind::Null: return {};
  case TKind::Boolean: return FInteger ? "True" : "False";
  case TKind::Integer: return IntToStr(FInteger);
  case TKind::Float: return FloatToStr(FFloat);
  case TKind::Text: return FText;
  }
  return {};
}

const TFieldDef &TField::Def() const { return FDataSet->FieldDefs().Items(FIndex); }

bool TField::IsNull() const { return FDataSet->ReadNull(FIndex); }

// Only flags the value blank in the buffer being written, then notifies the dataset like any other
// write.
void TField::Clear() {
  FDataSet->WriteBuffer(FIndex).SetNull(FIndex, true);
  FDataSet->FieldChanged(*this);
}

void TField::ConversionError(std::string_view typeName) const {
  throw EDatabaseError("Cannot access field '" + FieldName() + "' as type " +
                       std::string(typeName));
}

// Sign-extends only for signed kinds, so a ftWord slot holding FF FF reads 65535 while a
// ftSmallint one reads -1; no slot reads 0.
std::int64_t TField::FixedInteger() const {
  const TFieldType type = DataType();
  const std::uint8_t *slot = FDataSet->ReadSlot(FIndex);
  if (slot == nullptr)
    return 0;
  return LoadInteger(slot, TRecordLayout::FixedWidth(type), !IsUnsigned(type));
}

// Copies the slot's raw bytes into a double; no slot reads 0.
double TField::FixedFloat() const {
  const std::uint8_t *slot = FDataSet->ReadSlot(FIndex);
  double value = 0;
  if (slot != nullptr)
    std::memcpy(&value, slot, sizeof value);
  return value;
}

// Date kinds are formatted from their TDateTime, ftTime without a date part; every kind not
// numeric, Boolean or date returns its stored UTF-8 bytes as they are.
std::string TField::AsString() const {
  if (IsNull())
    return {};
  const TFieldType type = DataType();
  if (IsIntegerKind(type))
    return IntToStr(FixedInteger());
  if (IsFloatKind(type))
    return FloatToStr(FixedFloat());
  switch (type) {
  case TFieldType::ftBoolean: return FixedInteger() ? "True" : "False";
  case TFieldType::ftTime: return TimeToStr(AsDateTime());
  case TFieldType::ftDate:
  case TFieldType::ftDateTime: return DateTimeToStr(AsDateTime());
  default: return std::string(FDataSet->ReadVarying(FIndex));
  }
}

// Floats go through RoundToInteger, which throws rather than wrapping, and text is parsed by
// StrToInt64; date kinds end in ConversionError.
std::int64_t TField::AsLargeInt() const {
  if (IsNull())
    return 0;
  const TFieldType type = DataType();
  if (IsIntegerKind(type) || type == TFieldType::ftBoolean)
    return FixedInteger();
  if (IsFloatKind(type))
    return RoundToInteger(FixedFloat());
  if (IsTextKind(type))
    return StrToInt64(FDataSet->ReadVarying(FIndex));
  ConversionError("Integer");
}

// A float read from a file may be far outside any integer, or not a number at all.
std::int64_t TField::RoundToInteger(double value) const {
  std::int64_t result = 0;
  if (!TryRoundToInt64(value, result))
    throw EDatabaseError(FloatToStr(value) + " is not a valid integer value of field '" +
                         FieldName() + "'");
  return result;
}

// Reads the full 64-bit value before narrowing, so a ftLongWord holding 3000000000 throws instead
// of wrapping to a negative int.
int TField::AsInteger() const {
  const std::int64_t value = AsLargeInt();
  if (value < INT32_MIN || value > INT32_MAX)
    throw EDatabaseError(IntToStr(value) + " is not a valid integer value of field '" +
                         FieldName() + "'");
  return static_cast<int>(value);
}

// A date kind returns its TDateTime, so AsFloat and SetAsFloat carry dates as the same number.
double TField::AsFloat() const {
  if (IsNull())
    return 0;
  const TFieldType type = DataType();
  if (IsFloatKind(type))
    return FixedFloat();
  if (IsIntegerKind(type))
    return static_cast<double>(FixedInteger());
  if (IsDateKind(type))
    return AsDateTime();
  if (IsTextKind(type))
    return StrToFloat(FDataSet->ReadVarying(FIndex));
  ConversionError("Float");
}

// SameText matches the words ignoring case, so "TRUE" reads true while "yes" throws EConvertError
// rather than reading false.
bool TField::AsBoolean() const {
  if (IsNull())
    return false;
  const TFieldType type = DataType();
  if (type == TFieldType::ftBoolean || IsIntegerKind(type))
    return FixedInteger() != 0;
  if (IsTextKind(type)) {
    const std::string_view text = FDataSet->ReadVarying(FIndex);
    if (SameText(text, "True"))
      return true;
    if (SameText(text, "False"))
      return false;
    throw EConvertError("'" + std::string(text) + "' is not a valid boolean value");
  }
  ConversionError("Boolean");
}

// Date kinds are stored as packet numbers (days, milliseconds) and converted here; the AsPacket
// readers check the kind again, which always passes on these branches.
TDateTime TField::AsDateTime() const {
  if (IsNull())
    return 0;
  switch (DataType()) {
  case TFieldType::ftDate: return PacketDateToDateTime(AsPacketDate());
  case TFieldType::ftTime: return PacketTimeToDateTime(AsPacketTime());
  case TFieldType::ftDateTime: return PacketDateTimeToDateTime(AsPacketDateTime());
  default: ConversionError("DateTime");
  }
}

// Dates come back as Float holding their TDateTime, and text, bytes and BCD as Text holding the
// stored bytes, so SetValue with the result goes back through SetAsFloat or SetAsString for the
// same kind.
TVarValue TField::Value() const {
  if (IsNull())
    return {};
  const TFieldType type = DataType();
  if (type == TFieldType::ftBoolean)
    return TVarValue(AsBoolean());
  if (IsIntegerKind(type))
    return TVarValue(AsLargeInt());
  if (IsFloatKind(type) || IsDateKind(type))
    return TVarValue(AsFloat());
  return TVarValue(AsBytes());
}

// Fixed-width kinds return their slot bytes exactly as stored, numbers in little-endian order; the
// rest return the varying bytes.
std::string TField::AsBytes() const {
  if (IsNull())
    return {};
  if (TRecordLayout::FixedWidth(DataType()) != 0) {
    const std::uint8_t *slot = FDataSet->ReadSlot(FIndex);
    return {reinterpret_cast<const char *>(slot), TRecordLayout::FixedWidth(DataType())};
  }
  return std::string(FDataSet->ReadVarying(FIndex));
}

std::int32_t TField::AsPacketDate() const {
  if (DataType() != TFieldType::ftDate)
    ConversionError("Date");
  return static_cast<std::int32_t>(FixedInteger());
}

std::int32_t TField::AsPacketTime() const {
  if (DataType() != TFieldType::ftTime)
    ConversionError("Time");
  return static_cast<std::int32_t>(FixedInteger());
}

double TField::AsPacketDateTime() const {
  if (DataType() != TFieldType::ftDateTime)
    ConversionError("DateTime");
  return FixedFloat();
}

// Writing ----------------------------------------------------------------------------------------

void TField::StoreFixed(const void *value, std::size_t size) {
  // Writes into WriteBuffer and notifies only after the null flag is cleared, so anything
  // FieldChanged sets off reads the new value.
  TRecordBuffer &buffer = FDataSet->WriteBuffer(FIndex);
  std::memcpy(buffer.Slot(FIndex), value, size);
  buffer.SetNull(FIndex, false);
  FDataSet->FieldChanged(*this);
}

// String and wide-string values are cut to Size by Utf8Prefix, and bytes and BCD to Size bytes,
// before the MaxVaryingBytes check; so an over-long value for those fields is shortened, while
// memo, BLOB and var-bytes values, never cut, are rejected when too large.
void TField::StoreVarying(std::string_view bytes) {
  const TFieldType type = DataType();
  if (type == TFieldType::ftString || type == TFieldType::ftWideString)
    bytes = Utf8Prefix(bytes, static_cast<std::size_t>(Size()));
  else if ((type == TFieldType::ftBytes || type == TFieldType::ftBCD) && bytes.size() > std::size_t(Size()))
    bytes = bytes.substr(0, static_cast<std::size_t>(Size()));
  if (bytes.size() > MaxVaryingBytes)
    throw EDatabaseError("Value of field '" + FieldName() + "' is too large");
  TRecordBuffer &buffer = FDataSet->WriteBuffer(FIndex);
  buffer.Varying(FIndex).assign(bytes);
  buffer.SetNull(FIndex, false);
  FDataSet->FieldChanged(*this);
}

// For ftByte, -1 fails the 0..255 check and the message names that range; 200 passes and only its
// low byte is written.
void TField::StoreInteger(std::int64_t value) {
  const TFieldType type = DataType();
  const TRange range = IntegerRange(type);
  if (value < range.Min || value > range.Max)
    throw EDatabaseError(IntToStr(value) + " is not a valid value for field '" + FieldName() +
                         "'. The allowed range is " + IntToStr(range.Min) + " to " +
                         IntToStr(range.Max));
  StoreFixed(&value, TRecordLayout::FixedWidth(type)); // little-endian: the low bytes
}

void TField::SetAsLargeInt(std::int64_t value) {
  const TFieldType type = DataType();
  if (IsIntegerKind(type))
    StoreInteger(value);
  else if (IsFloatKind(type))
    SetAsFloat(static_cast<double>(value));
  else if (type == TFieldType::ftBoolean)
    SetAsBoolean(value != 0);
  else if (IsTextKind(type))
    StoreVarying(IntToStr(value));
  else
    ConversionError("Integer");
}

// A ftSingle value is first rounded to float precision and then stored as a double, so a read
// returns what a 4-byte float can hold. Integer kinds take the value rounded by RoundToInteger,
// then range-checked by StoreInteger.
void TField::SetAsFloat(double value) {
  const TFieldType type = DataType();
  if (type == TFieldType::ftSingle)
    value = static_cast<float>(value);
  if (IsFloatKind(type))
    StoreFixed(&value, sizeof value);
  else if (IsIntegerKind(type))
    StoreInteger(RoundToInteger(value));
  else if (IsDateKind(type))
    SetAsDateTime(value);
  else if (IsTextKind(type))
    StoreVarying(FloatToStr(value));
  else
    ConversionError("Float");
}

void TField::SetAsBoolean(bool value) {
  const TFieldType type = DataType();
  if (type == TFieldType::ftBoolean) {
    const std::uint8_t byte = value ? 1 : 0;
    StoreFixed(&byte, 1);
  } else if (IsIntegerKind(type)) {
    StoreInteger(value ? 1 : 0);
  } else if (IsTextKind(type)) {
    StoreVarying(value ? "True" : "False");
  } else {
    ConversionError("Boolean");
  }
}

void TField::SetAsDateTime(TDateTime value) {
  switch (DataType()) {
  case TFieldType::ftDate: SetAsPacketDate(DateTimeToPacketDate(value)); break;
  case TFieldType::ftTime: SetAsPacketTime(DateTimeToPacketTime(value)); break;
  case TFieldType::ftDateTime: SetAsPacketDateTime(DateTimeToPacketDateTime(value)); break;
  default:
    // ConversionError never returns, so StoreVarying is reached only for text kinds, which receive
    // DateTimeToStr's text.
    if (!IsTextKind(DataType()))
      ConversionError("DateTime");
    StoreVarying(DateTimeToStr(value));
  }
}

// An empty text blanks a fixed-width non-text field before any parsing, so "" on an integer field
// clears it instead of failing in StrToInt64. Date kinds take no text at all; any other kind, such
// as bytes, BCD or BLOB, stores the text as its bytes.
void TField::SetAsString(std::string_view text) {
  const TFieldType type = DataType();
  if (!IsTextKind(type) && TRecordLayout::FixedWidth(type) != 0 && text.empty()) {
    Clear();
  } else if (IsIntegerKind(type)) {
    StoreInteger(StrToInt64(text));
  } else if (IsFloatKind(type)) {
    SetAsFloat(StrToFloat(text));
  } else if (type == TFieldType::ftBoolean) {
    if (!SameText(text, "True") && !SameText(text, "False"))
      throw EConvertError("'" + std::string(text) + "' is not a valid boolean value");
    SetAsBoolean(SameText(text, "True"));
  } else if (IsDateKind(type)) {
    ConversionError("String");
  } else {
    StoreVarying(text);
  }
}

// A Boolean is held as 0 or 1 in FInteger, so the nonzero test turns it back into bool; text goes
// through SetAsString and is parsed for the field's kind.
void TField::SetValue(const TVarValue &value) {
  switch (value.Kind()) {
  case TVarValue::TKind::Null: Clear(); break;
  case TVarValue::TKind::Boolean: SetAsBoolean(value.AsInteger() != 0); break;
  case TVarValue::TKind::Integer: SetAsLargeInt(value.AsInteger()); break;
  case TVarValue::TKind::Float: SetAsFloat(value.AsFloat()); break;
  case TVarValue::TKind::Text: SetAsString(value.AsString()); break;
  }
}

// A fixed-width kind needs exactly FixedWidth bytes; any other length is a conversion error rather
// than a partial write.
void TField::SetAsBytes(std::string_view bytes) {
  const std::size_t width = TRecordLayout::FixedWidth(DataType());
  if (width == 0) {
    StoreVarying(bytes);
    return;
  }
  if (bytes.size() != width)
    ConversionError("Bytes");
  StoreFixed(bytes.data(), width);
}

// The packet setters check the exact kind, so SetAsPacketDate on a ftTime field throws instead of
// storing days as milliseconds.
void TField::SetAsPacketDate(std::int32_t days) {
  if (DataType() != TFieldType::ftDate)
    ConversionError("Date");
  StoreFixed(&days, sizeof days);
}

void TField::SetAsPacketTime(std::int32_t milliseconds) {
  if (DataType() != TFieldType::ftTime)
    ConversionError("Time");
  StoreFixed(&milliseconds, sizeof milliseconds);
}

void TField::SetAsPacketDateTime(double milliseconds) {
  if (DataType() != TFieldType::ftDateTime)
    ConversionError("DateTime");
  StoreFixed(&milliseconds, sizeof milliseconds);
}
