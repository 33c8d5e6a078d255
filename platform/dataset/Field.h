#pragma once
// A field of a client dataset: the column's definition and typed access to its value in the
// dataset's current record (or in the record being edited or inserted).
#include <cstdint>
#include <string>
#include <string_view>

#include "sysutils/DateTime.h"
#include "dataset/FieldDefs.h"

class TClientDataSet;

// A value handed to Locate: blank, Boolean, integer, float or text.
class TVarValue {
public:
  enum class TKind { Null, Boolean, Integer, Float, Text };
  TVarValue() = default;
  TVarValue(bool value) : FKind(TKind::Boolean), FInteger(value) {}
  TVarValue(int value) : FKind(TKind::Integer), FInteger(value) {}
  TVarValue(std::int64_t value) : FKind(TKind::Integer), FInteger(value) {}
  TVarValue(double value) : FKind(TKind::Float), FFloat(value) {}
  TVarValue(const char *text) : FKind(TKind::Text), FText(text) {}
  TVarValue(std::string text) : FKind(TKind::Text), FText(std::move(text)) {}
  TVarValue(std::string_view text) : FKind(TKind::Text), FText(text) {}

  TKind Kind() const { return FKind; }
  bool IsNull() const { return FKind == TKind::Null; }
  std::int64_t AsInteger() const; // a float rounded; EConvertError beyond the 64-bit range
  double AsFloat() const { return FKind == TKind::Float ? FFloat : double(FInteger); }
  std::string AsString() const;

private:
  TKind FKind = TKind::Null;
  std::int64_t FInteger = 0;
  double FFloat = 0;
  std::string FText;
};

class TField {
public:
  TField(TClientDataSet &dataSet, int index) : FDataSet(&dataSet), FIndex(index) {}

  const TFieldDef &Def() const;
  const std::string &FieldName() const { return Def().Name(); }
  TFieldType DataType() const { return Def().DataType(); }
  int Size() const { return Def().Size(); }
  int Index() const { return FIndex; }
  int FieldNo() const { return FIndex + 1; }
  TClientDataSet &DataSet() const { return *FDataSet; }

  bool IsNull() const;
  void Clear(); // makes the value blank

  // Conversions as the platform's fields make them; a blank value reads as "", 0, False.
  std::string AsString() const;
  void SetAsString(std::string_view text); // "" blanks a non-text field; text is cut to Size
  int AsInteger() const;
  void SetAsInteger(int value) { SetAsLargeInt(value); }
  std::int64_t AsLargeInt() const;
  void SetAsLargeInt(std::int64_t value);
  double AsFloat() const;
  void SetAsFloat(double value);
  double AsCurrency() const { return AsFloat(); }
  void SetAsCurrency(double value) { SetAsFloat(value); }
  bool AsBoolean() const;
  void SetAsBoolean(bool value);
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime value);
  TVarValue Value() const; // the value in its own kind, Null when blank
  void SetValue(const TVarValue &value);

  // Raw access for tools that copy values exactly. Bytes: the stored bytes of a bytes, BLOB or BCD
  // field, the UTF-8 text of a text field. Packet numbers: a date's day number, a time's
  // milliseconds, a date-time's milliseconds as stored in packets.
  std::string AsBytes() const;
  void SetAsBytes(std::string_view bytes);
  std::int32_t AsPacketDate() const;
  void SetAsPacketDate(std::int32_t days);
  std::int32_t AsPacketTime() const;
  void SetAsPacketTime(std::int32_t milliseconds);
  double AsPacketDateTime() const;
  void SetAsPacketDateTime(double milliseconds);

private:
  [[noreturn]] void ConversionError(std::string_view typeName) const;
  std::int64_t FixedInteger() const;
  double FixedFloat() const;
  std::int64_t RoundToInteger(double value) const;
  void StoreFixed(const void *value, std::size_t size);
  void StoreVarying(std::string_view bytes);
  void StoreInteger(std::int64_t value);

  TClientDataSet *FDataSet;
  int FIndex;
};

bool IsTextKind(TFieldType type);    // string, wide string, memo
bool IsIntegerKind(TFieldType type); // signed and unsigned integers
bool IsFloatKind(TFieldType type);   // float, single, currency
