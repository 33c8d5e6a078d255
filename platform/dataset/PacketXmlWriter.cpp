// Writer of the XML form of a data packet (see PacketXmlReader.cpp for the form): the fields with
// their properties as attributes, the table properties in PARAMS without a change log, and every
// row as a current row. Text of single-byte string fields must be one Windows-1252 can hold, as in
// the binary form, so a table saves the same whichever form is chosen.
#include <charconv>
#include <cmath>
#include <cstring>

#include "dataset/DataSetErrors.h"
#include "sysutils/Encoding.h"
#include "dataset/Field.h"
#include "dataset/PacketContent.h"
#include "dataset/PacketXml.h"
#include "dataset/XmlParser.h"

namespace {

// Builds the whole document in FOut in one pass: fields, PARAMS, then rows. It refers to the
// caller's definitions, layout and file name, so it must not outlive them.
class TXmlPacketWriter {
public:
  TXmlPacketWriter(const TFieldDefs &fields, const TRecordLayout &layout,
                   const std::string &fileName)
      : FFields(fields), FLayout(layout), FFile(fileName) {}
  std::string Write(const TPacketProps &tableProps, const std::vector<TRecordPtr> &rows);

private:
  // Writes name="value" with a leading space; only the value goes through AppendXmlEscaped.
  void Attribute(std::string_view name, std::string_view value) {
    FOut += ' ';
    FOut += name;
    FOut += "=\"";
    AppendXmlEscaped(FOut, value);
    FOut += '"';
  }
  void WriteField(const TFieldDef &def);
  void WriteParams(const TPacketProps &props);
  void WriteRow(TRecordPtr record, std::size_t row);
  std::string ValueText(TRecordPtr record, int field, std::size_t row) const;
  // Throws EWriteError naming the field and the 1-based row; a refusal abandons the whole
  // document.
  [[noreturn]] void Refuse(int field, std::size_t row, std::string_view fault) const {
    throw EWriteError(FFile, BaseFileName(FFile) + ": field \"" + FFields.Items(field).Name() +
                                 "\" of row " + std::to_string(row) + ": " + std::string(fault));
  }

  const TFieldDefs &FFields;
  const TRecordLayout &FLayout;
  const std::string &FFile;
  std::string FOut;
};

// to_chars gives the shortest text that reads back to the same value, so doubles survive the
// reader's from_chars unchanged.
template <typename T> std::string NumberText(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

template <typename T> T Load(const std::uint8_t *slot) {
  T value;
  std::memcpy(&value, slot, sizeof value);
  return value;
}

// An integer prints as digits, an integer array as space-separated digits ({1, 2, 3} gives "1 2
// 3"), and anything else as its text.
std::string PropText(const TPacketProp &prop) {
  if (const auto number = prop.AsInteger())
    return NumberText(*number);
  if (prop.IsArray()) {
    std::string text;
    for (const auto value : prop.AsIntegers()) {
      if (!text.empty())
        text += ' ';
      text += NumberText(value);
    }
    return text;
  }
  return prop.AsText();
}

std::string TXmlPacketWriter::Write(const TPacketProps &tableProps,
                                    const std::vector<TRecordPtr> &rows) {
  FOut = "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\">\n"
         " <METADATA>\n  <FIELDS>\n";
  for (int i = 0; i < FFields.Count(); ++i)
    WriteField(FFields.Items(i));
  FOut += "  </FIELDS>\n";
  WriteParams(tableProps);
  FOut += " </METADATA>\n <ROWDATA>\n";
  // Rows are numbered from 1 for Refuse messages.
  for (std::size_t row = 0; row < rows.size(); ++row)
    WriteRow(rows[row], row + 1);
  FOut += " </ROWDATA>\n</DATAPACKET>\n";
  // Moves FOut out, so each writer serves one Write.
  return std::move(FOut);
}

void TXmlPacketWriter::WriteField(const TFieldDef &def) {
  // Kinds missing from the XML type table are refused by throwing, which discards everything
  // already written.
  if (XmlFieldTypeName(def.DataType()).empty()) // BCD: kept only as the binary form's bytes
    throw EWriteError(FFile, BaseFileName(FFile) + ": field \"" + def.Name() + "\" of kind " +
                                 std::string(FieldKindName(def.DataType())) +
                                 " has no XML form");
  FOut += "   <FIELD";
  Attribute("attrname", def.Name());
  Attribute("fieldtype", XmlFieldTypeName(def.DataType()));
  // WIDTH is written only for string kinds, matching the reader's default of 255 when it is
  // absent.
  if (def.Size() > 0 && (def.DataType() == TFieldType::ftString ||
                         def.DataType() == TFieldType::ftWideString))
    Attribute("WIDTH", NumberText(def.Size()));
  static constexpr std::pair<std::string_view, std::uint16_t> Flags[] = {
      {"hidden", faHiddenCol}, {"readonly", faReadonly}, {"required", faRequired},
      {"linkfield", faLink}};
  // A flag is written only when set, as "true", which the reader's SameText test accepts.
  for (const auto &[name, bit] : Flags)
    if (def.Packet().Attributes & bit)
      Attribute(name, "true");
  // A WIDTH property is skipped so the attribute cannot appear twice. SUBTYPE, kept as a property
  // by the reader, is written back here.
  for (const TPacketProp &prop : def.Packet().Props.Items())
    if (prop.Name != "WIDTH")
      Attribute(prop.Name, PropText(prop));
  FOut += "/>\n";
}

void TXmlPacketWriter::WriteParams(const TPacketProps &props) {
  FOut += "  <PARAMS";
  for (const TPacketProp &prop : props.Items())
    if (prop.Name != "CHANGE_LOG")
      Attribute(prop.Name, PropText(prop));
  FOut += "/>\n";
}

void TXmlPacketWriter::WriteRow(TRecordPtr record, std::size_t row) {
  FOut += "  <ROW";
  // Null fields are omitted, and the reader leaves omitted fields null, so nulls round-trip. A
  // non-null empty string is still written as "".
  for (int i = 0; i < FFields.Count(); ++i)
    if (!FLayout.IsNull(record, i))
      Attribute(FFields.Items(i).Name(), ValueText(record, i, row));
  FOut += "/>\n";
}

std::string TXmlPacketWriter::ValueText(TRecordPtr record, int field, std::size_t row) const {
  const TFieldType type = FFields.Items(field).DataType();
  const std::uint8_t *slot = FLayout.Slot(record, field);
  switch (type) {
  case TFieldType::ftShortint: return NumberText(Load<std::int8_t>(slot));
  case TFieldType::ftSmallint: return NumberText(Load<std::int16_t>(slot));
  case TFieldType::ftInteger: return NumberText(Load<std::int32_t>(slot));
  case TFieldType::ftLargeint: return NumberText(Load<std::int64_t>(slot));
  case TFieldType::ftByte: return NumberText(Load<std::uint8_t>(slot));
  case TFieldType::ftWord: return NumberText(Load<std::uint16_t>(slot));
  case TFieldType::ftLongWord: return NumberText(Load<std::uint32_t>(slot));
  case TFieldType::ftLargeUint: return NumberText(Load<std::uint64_t>(slot));
  case TFieldType::ftBoolean: return *slot ? "TRUE" : "FALSE";
  case TFieldType::ftFloat:
  case TFieldType::ftCurrency:
  // ftSingle is held as a double in 8 bytes, so all three kinds load a double.
  case TFieldType::ftSingle: return NumberText(Load<double>(slot));
  case TFieldType::ftDate: {
    const auto days = Load<std::int32_t>(slot);
    // Days below 1 or above 3652059 are refused, which the message gives as the years 1 to 9999.
    if (days < 1 || days > 3652059)
      Refuse(field, row, "the date is outside the years 1 to 9999");
    return XmlDateText(days);
  }
  case TFieldType::ftTime: {
    const auto ms = Load<std::int32_t>(slot);
    if (ms < 0 || ms >= 86400000)
      Refuse(field, row, "the time is not a time of day");
    return XmlTimeText(ms);
  }
  case TFieldType::ftDateTime: {
    const auto ms = Load<double>(slot);
    // The negated test also refuses NaN. The lower bound of 86400000 ms is packet day 1, matching
    // ftDate's lower bound.
    if (!(ms >= 86400000.0 && ms < MaxPacketDateTime))
      Refuse(field, row, "the date is outside the years 1 to 9999");
    return XmlDateTimeText(ms);
  }
  case TFieldType::ftString:
  case TFieldType::ftMemo: {
    const std::string_view text = FLayout.Varying(record, field);
    // The XML keeps the UTF-8 text. Utf8ToCp1252 runs only when the quick test fails, just to
    // obtain the refusal message, and its result is discarded.
    if (!IsCp1252Representable(text))
      try {
        Utf8ToCp1252(text);
      } catch (const EEncodingError &error) {
        Refuse(field, row, error.Message());
      }
    return std::string(text);
  }
  case TFieldType::ftWideString: return std::string(FLayout.Varying(record, field));
  // Every remaining kind is written as base64 of its varying bytes.
  default: return Base64Encode(FLayout.Varying(record, field));
  }
}

} // namespace

std::string WriteXmlPacket(const TFieldDefs &fields, const TPacketProps &tableProps,
                           const TRecordLayout &layout, const std::vector<TRecordPtr> &rows,
                           const std::string &fileName) {
  return TXmlPacketWriter(fields, layout, fileName).Write(tableProps, rows);
}
