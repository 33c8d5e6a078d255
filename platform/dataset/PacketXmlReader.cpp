// Reader of the XML form of a data packet:
//   <DATAPACKET Version="2.0">
//     <METADATA>
//       <FIELDS><FIELD attrname="Name" fieldtype="string" WIDTH="40"/> ...</FIELDS>
//       <PARAMS LCID="1033"/>                         (optional; table properties)
//     </METADATA>
//     <ROWDATA><ROW Name="Euro" Value="1"/> ...</ROWDATA>   (ROWDATA optional when empty)
//   </DATAPACKET>
// A FIELD's other attributes are its properties; readonly, hidden, required and linkfield="true"
// are its attributes. A ROW's attributes are its values by field name (an omitted one is blank)
// and RowState; rows that are earlier versions or deleted (RowState with 1 or 2) are skipped.
#include <charconv>
#include <cmath>
#include <cstring>

#include "dataset/DataSetErrors.h"
#include "dataset/Field.h"
#include "dataset/PacketContent.h"
#include "dataset/PacketDates.h"
#include "dataset/PacketXml.h"
#include "sysutils/TextUtils.h"
#include "dataset/XmlParser.h"

namespace {

// Walks a parsed element tree once. It reads the fields and table properties first, then builds
// the record store from those fields, then encodes each kept row through the one reused FBuffer.
class TXmlPacketReader {
public:
  // FFile only refers to the caller's string, so the reader must not outlive it; ReadXmlPacket
  // uses it within one expression.
  explicit TXmlPacketReader(const std::string &fileName) : FFile(fileName) {}
  TPacketContent Read(const TXmlElement &root);

private:
  // Every fault throws EDataPacketError with the file and the element's offset, so no partly read
  // content is ever returned.
  [[noreturn]] void Fail(std::string_view fault, std::size_t at) const {
    throw EDataPacketError(FFile, at, std::string(fault));
  }
  const TXmlElement &Need(const TXmlElement &parent, std::string_view name) const;
  void ReadField(const TXmlElement &field);
  void ReadParams(const TXmlElement &params);
  void ReadRow(const TXmlElement &row, std::size_t number);
  void ReadValue(int field, const std::string &text, std::size_t row, std::size_t at);
  template <typename T> std::optional<T> ParseNumber(const std::string &text) const;

  const std::string &FFile;
  TPacketContent FContent;
  TRecordBuffer FBuffer;
};

// from_chars must consume the whole text and fit in T. Leading spaces, a '+' sign, trailing junk
// and overflow all give nullopt. For doubles "inf" and "nan" parse, which ReadValue then refuses.
template <typename T> std::optional<T> TXmlPacketReader::ParseNumber(const std::string &text) const {
  T value{};
  const char *end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty())
    return std::nullopt;
  return value;
}

const TXmlElement &TXmlPacketReader::Need(const TXmlElement &parent, std::string_view name) const {
  const TXmlElement *child = parent.Child(name);
  if (child == nullptr)
    Fail(parent.Name + " has no " + std::string(name), parent.Offset);
  return *child;
}

// The order is required: every FIELD first, then PARAMS, then the store, whose layout is fixed by
// the complete field list, then the rows encoded against that layout.
TPacketContent TXmlPacketReader::Read(const TXmlElement &root) {
  if (root.Name != "DATAPACKET")
    Fail("not a data packet (root element " + root.Name + ")", root.Offset);
  const TXmlElement &metadata = Need(root, "METADATA");
  const TXmlElement &fields = Need(metadata, "FIELDS");
  for (const TXmlElement &field : fields.Children)
    ReadField(field);
  // A table without fields cannot be opened: refused here, where the file can be named.
  if (FContent.Fields.Count() == 0)
    Fail(NoFieldsFault, fields.Offset);
  if (const TXmlElement *params = metadata.Child("PARAMS"))
    ReadParams(*params);
  // Built only after all fields are known; a row stored earlier would use the wrong slot offsets.
  FContent.Store = TRecordStore(FContent.Fields);
  if (const TXmlElement *rows = root.Child("ROWDATA"))
    for (std::size_t i = 0; i < rows->Children.size(); ++i)
      ReadRow(rows->Children[i], i + 1);
  // Moves the content out, so each reader serves one Read.
  return std::move(FContent);
}

void TXmlPacketReader::ReadField(const TXmlElement &field) {
  if (field.Name != "FIELD")
    Fail("unexpected element " + field.Name + " in FIELDS", field.Offset);
  const std::string *name = field.Attribute("attrname");
  const std::string *type = field.Attribute("fieldtype");
  // Rows address values by field name, so an empty name could never receive a value.
  if (name == nullptr || name->empty() || type == nullptr)
    Fail("FIELD without attrname or fieldtype", field.Offset);
  const std::string *subtype = field.Attribute("SUBTYPE");
  const TFieldType kind = FieldTypeFromXml(*type, subtype ? *subtype : "");
  if (kind == TFieldType::ftUnknown)
    Fail("field \"" + *name + "\" has unsupported fieldtype " + *type, field.Offset);
  // IndexOf returns one index per name, so a second field of the same name would be unreachable
  // from rows.
  if (FContent.Fields.IndexOf(*name) >= 0)
    Fail("duplicate field name \"" + *name + "\"", field.Offset);
  int size = 0;
  // WIDTH must be 1..65535. Strings without it get 255; other kinds keep size 0, while
  // DefaultPacketDesc is still given at least 1.
  if (const std::string *width = field.Attribute("WIDTH")) {
    const auto value = ParseNumber<int>(*width);
    if (!value || *value <= 0 || *value > 0xFFFF)
      Fail("field \"" + *name + "\" has an invalid WIDTH " + *width, field.Offset);
    size = *value;
  } else if (kind == TFieldType::ftString || kind == TFieldType::ftWideString) {
    size = 255;
  }
  TPacketFieldDesc desc = DefaultPacketDesc(kind, size > 0 ? size : 1);
  static constexpr std::pair<std::string_view, std::uint16_t> Flags[] = {
      {"hidden", faHiddenCol}, {"readonly", faReadonly}, {"required", faRequired},
      {"linkfield", faLink}};
  // The four flag names set their bit only for "true" under SameText; any other value leaves the
  // bit clear but is still consumed. attrname, fieldtype and WIDTH are already held by the
  // definition. Every other attribute, SUBTYPE included, becomes a text property that the writer
  // re-emits.
  for (const auto &[key, value] : field.Attributes) {
    bool isFlag = false;
    for (const auto &[flag, bit] : Flags)
      if (key == flag) {
        isFlag = true;
        if (SameText(value, "true"))
          desc.Attributes |= bit;
      }
    if (isFlag || key == "attrname" || key == "fieldtype" || key == "WIDTH")
      continue;
    desc.Props.Set(TPacketProp::MakeText(key, value)); // SUBTYPE and the unknown ones
  }
  FContent.Fields.Add(TFieldDef::FromPacket(*name, kind, size, std::move(desc)));
}

// LCID must parse as an int32 and is kept as an integer property, which PropText in the writer
// prints back as digits.
void TXmlPacketReader::ReadParams(const TXmlElement &params) {
  for (const auto &[key, value] : params.Attributes) {
    if (key == "LCID") {
      const auto lcid = ParseNumber<std::int32_t>(value);
      if (!lcid)
        Fail("invalid LCID " + value, params.Offset);
      FContent.TableProps.Set(TPacketProp::MakeInt32(key, *lcid));
    } else if (key != "CHANGE_LOG") { // only current rows are read, so the log means nothing
      FContent.TableProps.Set(TPacketProp::MakeText(key, value));
    }
  }
}

// number is the 1-based position in ROWDATA, counting skipped rows, so messages point at the
// element actually in the file.
void TXmlPacketReader::ReadRow(const TXmlElement &row, std::size_t number) {
  if (row.Name != "ROW")
    Fail("unexpected element " + row.Name + " in ROWDATA", row.Offset);
  if (const std::string *state = row.Attribute("RowState")) {
    const auto value = ParseNumber<int>(*state);
    if (!value || *value < 0 || *value > 255)
      Fail("invalid RowState " + *state + " in row " + std::to_string(number), row.Offset);
    // Only bits 1 and 2 matter: RowState 4 is kept, while 5 or 6 is skipped.
    if ((*value & 3) != 0)
      return;
  }
  // Reset marks every field null and empties the varying values, so an omitted attribute leaves
  // its field null.
  FBuffer.Reset(FContent.Store.Layout());
  for (const auto &[key, value] : row.Attributes) {
    if (key == "RowState")
      continue;
    const int field = FContent.Fields.IndexOf(key);
    if (field < 0)
      Fail("unknown field \"" + key + "\" in row " + std::to_string(number), row.Offset);
    ReadValue(field, value, number, row.Offset);
  }
  // The buffer is encoded into the store's arena and rows keep document order.
  FContent.Store.Rows().push_back(FContent.Store.Store(FBuffer));
}

// Chooses parsing by field kind. bad() never returns, because Fail is noreturn, so each
// dereference after a check runs only on success.
void TXmlPacketReader::ReadValue(int field, const std::string &text, std::size_t row,
                                 std::size_t at) {
  const TFieldDef &def = FContent.Fields.Items(field);
  const TFieldType type = def.DataType();
  auto bad = [&]() {
    Fail("invalid value \"" + text + "\" of field \"" + def.Name() + "\" in row " +
             std::to_string(row),
         at);
  };
  std::uint8_t *slot = FBuffer.Slot(field);
  if (IsIntegerKind(type)) {
    std::int64_t value = 0;
    if (type == TFieldType::ftLargeUint) {
      const auto parsed = ParseNumber<std::uint64_t>(text);
      if (!parsed)
        bad();
      // ftLargeUint is parsed as unsigned so values above INT64_MAX are accepted, then kept bit
      // for bit in the int64.
      value = static_cast<std::int64_t>(*parsed);
    } else {
      const auto parsed = ParseNumber<std::int64_t>(text);
      if (!parsed)
        bad();
      value = *parsed;
      // Ranges come from the byte width: ftShortint (8 bits) allows -128..127 and ftWord (16 bits,
      // unsigned) allows 0..65535. Kinds ordered at or after ftByte count as unsigned.
      const int bits = static_cast<int>(TRecordLayout::FixedWidth(type)) * 8;
      const bool isUnsigned = type >= TFieldType::ftByte;
      const std::int64_t min = isUnsigned ? 0 : (bits == 64 ? INT64_MIN : -(std::int64_t(1) << (bits - 1)));
      const std::int64_t max = bits == 64 ? INT64_MAX
                               : isUnsigned ? (std::int64_t(1) << bits) - 1
                                            : (std::int64_t(1) << (bits - 1)) - 1;
      if (value < min || value > max)
        bad();
    }
    std::memcpy(slot, &value, TRecordLayout::FixedWidth(type));
  } else if (IsFloatKind(type)) {
    const auto value = ParseNumber<double>(text);
    if (!value || !std::isfinite(*value))
      bad();
    // ftSingle is rounded through float but stored as an 8-byte double, matching its FixedWidth of
    // 8 and the writer's Load<double>.
    const double stored = type == TFieldType::ftSingle ? double(float(*value)) : *value;
    std::memcpy(slot, &stored, sizeof stored);
  } else if (type == TFieldType::ftBoolean) {
    if (!SameText(text, "TRUE") && !SameText(text, "FALSE"))
      bad();
    *slot = SameText(text, "TRUE") ? 1 : 0;
  } else if (type == TFieldType::ftDate || type == TFieldType::ftTime) {
    const auto value = type == TFieldType::ftDate ? ParseXmlDate(text) : ParseXmlTime(text);
    if (!value)
      bad();
    // Dates are stored as int32 packet days and times as int32 milliseconds.
    std::memcpy(slot, &*value, sizeof *value);
  } else if (type == TFieldType::ftDateTime) {
    const auto value = ParseXmlDateTime(text);
    if (!value)
      bad();
    std::memcpy(slot, &*value, sizeof *value);
  } else if (IsTextKind(type)) {
    // Text is copied as is, with no code page check on reading.
    FBuffer.Varying(field) = text; // UTF-8 already
  } else {
    // Kinds not matched above are read as base64.
    auto bytes = Base64Decode(text);
    if (!bytes)
      bad();
    FBuffer.Varying(field) = std::move(*bytes);
  }
  // Reached only after the value was stored, since every failure throws first.
  FBuffer.SetNull(field, false);
}

} // namespace

// The whole text is parsed to a tree first, so XML syntax faults surface from ParseXml before any
// packet check.
TPacketContent ReadXmlPacket(std::string_view text, const std::string &fileName) {
  const TXmlElement root = ParseXml(text, fileName);
  return TXmlPacketReader(fileName).Read(root);
}
