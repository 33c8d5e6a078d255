// Reader of the binary data packet. Grammar (little-endian; u8/u16/u32 unsigned):
//   packet     = header field{fieldCount} u16:propCount prop{propCount} row{rowCount}
//   header     = 96 19 E0 BD, u16 major (1..3), u16 minor, u32 24, u16 fieldCount, u32 rowCount,
//                u32 flags (1 descriptions present, 2 firstRow valid), u16 firstRow
//   field      = u8 n, name[n], u16 width, u16 typeWord, u16 attributes, u16 propCount, prop{..}
//   prop       = u8 n, name[n], u16 size, u16 typeWord, value
//                value: array (0x80): u32 count, count*size bytes; varying (0x40): a size-byte
//                length, then that many bytes; else size bytes
//   row        = u8 status, ceil(2*fieldCount/8) bytes of 2-bit flags, then the values of the
//                fields whose flag is 0; flag 1 blank, 2 the earlier version's value, 3 invalid
// Nothing follows the last row. Every count and length is checked against the bytes left before
// anything is allocated.
#include <cstring>
#include <vector>

#include "ByteCursor.h"
#include "Encoding.h"
#include "PacketCodec.h"
#include "PacketContent.h"
#include "Utf8Text.h"

namespace {

std::string Hex(unsigned value, int digits) {
  static const char Digits[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    text.push_back(Digits[(value >> shift) & 0xF]);
  return text;
}

class TBinaryReader {
public:
  TBinaryReader(std::string_view bytes, const std::string &fileName) : C(bytes, fileName) {}
  TPacketContent Read();

private:
  void ReadHeader();
  void ReadField();
  TPacketProps ReadProps(std::size_t count, std::string_view owner);
  TPacketProp ReadProp(std::string_view owner);
  void CheckFirstRow();
  void ReadRows();
  void ReadRow(std::uint32_t row);
  void ReadValue(int field);
  std::string_view VaryingBytes(const TFieldCodec &codec, std::string_view what) {
    return codec.Varying ? C.Prefixed(codec.Width, what) : C.Bytes(codec.Width, what);
  }
  bool CopyEarlier(int field, std::uint32_t row, std::size_t rowStart);
  void PrepareChangeLog();

  TByteCursor C;
  TPacketContent FContent;
  std::vector<TFieldCodec> FCodecs;
  std::vector<std::string> FWhat; // "field \"Name\"", for messages
  std::uint16_t FFieldCount = 0;
  std::uint32_t FRowCount = 0;
  std::uint32_t FFlags = 0;
  std::uint16_t FFirstRow = 0;
  TRecordBuilder FBuilder;
  std::string FText; // scratch for decoded text
  std::vector<std::uint32_t> FEarlier; // row -> its earlier version, from the change log
  std::vector<TRecordPtr> FAllRows;    // kept only when a change log may refer to them
};

TPacketContent TBinaryReader::Read() {
  ReadHeader();
  for (std::uint16_t i = 0; i < FFieldCount; ++i)
    ReadField();
  C.SetContext("truncated table properties");
  FContent.TableProps = ReadProps(C.U16("the property count"), "the table");
  CheckFirstRow();
  FContent.Store = TRecordStore(FContent.Fields);
  ReadRows();
  return std::move(FContent);
}

void TBinaryReader::ReadHeader() {
  if (C.Left() == 0)
    C.Fail("empty file", 0);
  C.SetContext("truncated header");
  C.Need(PacketHeaderSize, "the header");
  if (std::memcmp(C.Bytes(4, "the signature").data(), PacketSignature, 4) != 0)
    C.Fail("not a data packet (bad signature)", 0);
  const std::uint16_t major = C.U16("the version");
  if (major < 1 || major > 3)
    C.Fail("unsupported version " + std::to_string(major), 4);
  C.U16("the minor version");
  const std::uint32_t headerSize = C.U32("the header length");
  if (headerSize != PacketHeaderSize)
    C.Fail("header length " + std::to_string(headerSize) + " is not 24", 8);
  FFieldCount = C.U16("the field count");
  FRowCount = C.U32("the row count");
  FFlags = C.U32("the flags");
  FFirstRow = C.U16("the first-row offset");
  if ((FFlags & 1) == 0)
    C.Fail("packet without field descriptions", 18);
  // A field descriptor takes at least 9 bytes.
  if (std::size_t(FFieldCount) * 9 > C.Left())
    C.Fail("field count " + std::to_string(FFieldCount) + " exceeds the size of the file", 12);
}

void TBinaryReader::ReadField() {
  const std::size_t start = C.Offset();
  const std::string number = std::to_string(FContent.Fields.Count() + 1);
  C.SetContext("truncated description of field", FContent.Fields.Count() + 1);
  std::string name;
  DecodeCp1252(C.Bytes(C.U8("the name length"), "the name"), name);
  if (name.empty())
    C.Fail("field " + number + " has no name", start);
  TPacketFieldDesc desc;
  desc.Width = C.U16("the width");
  desc.TypeWord = C.U16("the type");
  desc.Attributes = C.U16("the attributes");
  desc.Props = ReadProps(C.U16("the property count"), "field \"" + name + "\"");
  const auto codec = CodecOf(desc);
  if (!codec)
    C.Fail("field \"" + name + "\" has unsupported type " + Hex(desc.TypeWord, 4) +
               " with width " + std::to_string(desc.Width),
           start);
  if (FContent.Fields.IndexOf(name) >= 0)
    C.Fail("duplicate field name \"" + name + "\"", start);
  FContent.Fields.Add(TFieldDef::FromPacket(name, codec->Type, codec->Size, std::move(desc)));
  FCodecs.push_back(*codec);
  FWhat.push_back("field \"" + name + "\"");
}

TPacketProps TBinaryReader::ReadProps(std::size_t count, std::string_view owner) {
  // A property takes at least 5 bytes.
  if (count * 5 > C.Left())
    C.Fail("property count " + std::to_string(count) + " of " + std::string(owner) +
               " exceeds the size of the file",
           C.Offset() - 2);
  TPacketProps props;
  for (std::size_t i = 0; i < count; ++i)
    props.Set(ReadProp(owner));
  return props;
}

TPacketProp TBinaryReader::ReadProp(std::string_view owner) {
  const std::size_t start = C.Offset();
  TPacketProp prop;
  DecodeCp1252(C.Bytes(C.U8("a property name length"), "a property name"), prop.Name);
  prop.Size = C.U16("a property size");
  prop.TypeWord = C.U16("a property type");
  if (prop.IsArray()) {
    const std::uint32_t count = C.U32("an array count");
    const std::uint64_t total = std::uint64_t(count) * prop.Size;
    if (total > C.Left())
      C.Fail("property \"" + prop.Name + "\" of " + std::string(owner) + " claims " +
                 std::to_string(count) + " elements, more than the file holds",
             start);
    prop.Value = C.Bytes(static_cast<std::size_t>(total), "the array");
  } else if (prop.IsVarying()) {
    if (prop.Size != 1 && prop.Size != 2 && prop.Size != 4)
      C.Fail("property \"" + prop.Name + "\" of " + std::string(owner) +
                 " has an invalid length size " + std::to_string(prop.Size),
             start);
    prop.Value = C.Prefixed(prop.Size, "a property value");
  } else {
    prop.Value = C.Bytes(prop.Size, "a property value");
  }
  return prop;
}

void TBinaryReader::CheckFirstRow() {
  if ((FFlags & 2) != 0 && C.Offset() != FFirstRow)
    C.Fail("first-row offset " + std::to_string(FFirstRow) +
               " does not match the end of the descriptions (" + std::to_string(C.Offset()) + ")",
           22);
}

void TBinaryReader::PrepareChangeLog() {
  const TPacketProp *log = FContent.TableProps.Find("CHANGE_LOG");
  if (log == nullptr)
    return;
  FEarlier.assign(std::size_t(FRowCount) + 1, 0);
  const auto entries = log->AsIntegers();
  for (std::size_t i = 0; i + 2 < entries.size(); i += 3)
    if (entries[i] > 0 && entries[i] <= FRowCount && entries[i + 1] > 0 &&
        entries[i + 1] < entries[i])
      FEarlier[static_cast<std::size_t>(entries[i])] = static_cast<std::uint32_t>(entries[i + 1]);
  FAllRows.reserve(FRowCount);
}

void TBinaryReader::ReadRows() {
  const std::size_t flagBytes = (std::size_t(FFieldCount) * 2 + 7) / 8;
  if (std::uint64_t(FRowCount) * (1 + flagBytes) > C.Left())
    C.Fail("row count " + std::to_string(FRowCount) + " exceeds the size of the file", 14);
  PrepareChangeLog();
  FContent.Store.Rows().reserve(FRowCount);
  for (std::uint32_t row = 1; row <= FRowCount; ++row)
    ReadRow(row);
  if (!C.AtEnd())
    C.Fail("unexpected data after row " + std::to_string(FRowCount));
  FContent.Store.Rows().shrink_to_fit();
}

void TBinaryReader::ReadRow(std::uint32_t row) {
  const std::size_t rowStart = C.Offset();
  C.SetContext("truncated row", row);
  const std::uint8_t status = C.U8("the status");
  const std::string_view flags = C.Bytes((std::size_t(FFieldCount) * 2 + 7) / 8, "the flags");
  const TRecordLayout &layout = FContent.Store.Layout();
  FBuilder.Begin(layout);
  unsigned nullBits = 0;
  for (int i = 0; i < FFieldCount; ++i) {
    const unsigned flag = (static_cast<std::uint8_t>(flags[std::size_t(i) / 4]) >> (2 * (i % 4))) & 3;
    if (flag == 0)
      ReadValue(i);
    else if (flag == 1 || (flag == 2 && !CopyEarlier(i, row, rowStart)))
      nullBits |= 1u << (i & 7);
    else if (flag == 3)
      C.Fail("invalid flag 3 of field \"" + FContent.Fields.Items(i).Name() + "\" in row " +
                 std::to_string(row),
             rowStart + 1 + std::size_t(i) / 4);
    if ((i & 7) == 7 || i + 1 == FFieldCount) {
      FBuilder.SetNullBits(std::size_t(i) / 8, static_cast<std::uint8_t>(nullBits));
      nullBits = 0;
    }
  }
  const TRecordPtr record = FContent.Store.Store(FBuilder.Finish());
  if (!FEarlier.empty())
    FAllRows.push_back(record);
  if ((status & 3) == 0)
    FContent.Store.Rows().push_back(record);
}

// Takes a value marked "not changed" from the row's earlier version; false when that is blank.
bool TBinaryReader::CopyEarlier(int field, std::uint32_t row, std::size_t rowStart) {
  const std::uint32_t earlier = FEarlier.empty() ? 0 : FEarlier[row];
  if (earlier == 0)
    C.Fail("field \"" + FContent.Fields.Items(field).Name() + "\" of row " + std::to_string(row) +
               " is marked unchanged but the row has no earlier version",
           rowStart);
  const TRecordLayout &layout = FContent.Store.Layout();
  const TRecordPtr source = FAllRows[earlier - 1];
  if (layout.IsNull(source, field))
    return false;
  if (layout.IsVarying(field))
    FBuilder.AppendVarying(field, layout.Varying(source, field));
  else
    std::memcpy(FBuilder.Slot(field), layout.Slot(source, field), layout.SlotWidth(field));
  return true;
}

void TBinaryReader::ReadValue(int field) {
  const TFieldCodec &codec = FCodecs[static_cast<std::size_t>(field)];
  const std::string &what = FWhat[static_cast<std::size_t>(field)];
  // The unit tables' values first: plain numbers and short single-byte texts.
  if (codec.SameInMemory) {
    std::memcpy(FBuilder.Slot(field), C.Bytes(codec.Width, what).data(), codec.Width);
    return;
  }
  if (codec.Ansi) {
    const std::string_view bytes = C.Prefixed(codec.Width, what);
    if (IsAscii(bytes)) {
      FBuilder.AppendVarying(field, bytes);
    } else {
      DecodeCp1252(bytes, FText);
      FBuilder.AppendVarying(field, FText);
    }
    return;
  }
  switch (codec.Type) {
  case TFieldType::ftBoolean:
    *FBuilder.Slot(field) = C.Unsigned(codec.Width, what) != 0 ? 1 : 0;
    return;
  case TFieldType::ftSingle: {
    const auto bits = static_cast<std::uint32_t>(C.Unsigned(4, what));
    float single;
    std::memcpy(&single, &bits, sizeof single);
    const double value = single;
    std::memcpy(FBuilder.Slot(field), &value, sizeof value);
    return;
  }
  case TFieldType::ftString:
  case TFieldType::ftMemo: {
    std::string_view bytes = VaryingBytes(codec, what);
    if (!codec.Varying)
      bytes = bytes.substr(0, bytes.find('\0'));
    if (IsAscii(bytes)) { // the common case: the bytes are the text
      FBuilder.AppendVarying(field, bytes);
      return;
    }
    DecodeCp1252(bytes, FText);
    FBuilder.AppendVarying(field, FText);
    return;
  }
  case TFieldType::ftWideString: {
    FText = Utf16LeToUtf8(VaryingBytes(codec, what));
    FBuilder.AppendVarying(field, std::string_view(FText).substr(0, FText.find('\0')));
    return;
  }
  case TFieldType::ftBCD:
  case TFieldType::ftBytes:
  case TFieldType::ftVarBytes:
  case TFieldType::ftBlob: FBuilder.AppendVarying(field, VaryingBytes(codec, what)); return;
  default: { // integers, float, currency, date, time, date-time: same width in memory
    const std::string_view bytes = C.Bytes(codec.Width, what);
    std::memcpy(FBuilder.Slot(field), bytes.data(), bytes.size());
  }
  }
}

} // namespace

TPacketContent ReadBinaryPacket(std::string_view bytes, const std::string &fileName) {
  return TBinaryReader(bytes, fileName).Read();
}
