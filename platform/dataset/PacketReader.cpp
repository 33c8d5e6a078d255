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
#include <algorithm>
#include <cstring>
#include <vector>

#include "sysutils/ByteCursor.h"
#include "dataset/DataSetErrors.h"
#include "sysutils/Encoding.h"
#include "dataset/PacketCodec.h"
#include "dataset/PacketContent.h"
#include "sysutils/Utf8Text.h"

namespace {

std::string Hex(unsigned value, int digits) {
  static const char Digits[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    text.push_back(Digits[(value >> shift) & 0xF]);
  return text;
}

// How a row's value of a field is taken from the file, decided once for the field instead of once
// for every value.
enum class TValueKind : std::uint8_t {
  Copy1, Copy2, Copy4, Copy8, // the same bytes in the record as in the file
  Boolean,                    // any width, any non-zero value true
  Single,                     // a 4-byte float kept as a double
  AnsiText,                   // Windows-1252 with a length prefix
  FixedAnsiText,              // Windows-1252 in a fixed width, cut at the first NUL
  WideText,                   // UTF-16LE, cut at the first NUL
  Bytes                       // kept as they are
};

struct TFieldPlan {
  TValueKind Kind = TValueKind::Bytes;
  bool Prefixed = false;   // a length prefix of Width bytes comes first
  std::uint16_t Width = 0; // the value's width in the file, or its prefix's
  bool Varying = false;    // kept behind the fixed part of the record
  std::uint32_t Slot = 0;  // the offset of the field's slot in the record
  const std::string *What = nullptr; // "field \"Name\"", for messages
};

TValueKind KindOf(const TFieldCodec &codec) {
  if (codec.Ansi)
    return TValueKind::AnsiText;
  switch (codec.Type) {
  case TFieldType::ftBoolean: return TValueKind::Boolean;
  case TFieldType::ftSingle: return TValueKind::Single;
  case TFieldType::ftString:
  case TFieldType::ftMemo: return TValueKind::FixedAnsiText;
  case TFieldType::ftWideString: return TValueKind::WideText;
  case TFieldType::ftBCD:
  case TFieldType::ftBytes:
  case TFieldType::ftVarBytes:
  case TFieldType::ftBlob: return TValueKind::Bytes;
  default: // integers, float, currency, date, time, date-time: same width in memory
    switch (codec.Width) {
    case 1: return TValueKind::Copy1;
    case 2: return TValueKind::Copy2;
    case 4: return TValueKind::Copy4;
    default: return TValueKind::Copy8;
    }
  }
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
  void PlanRows();
  void ReserveRecords();
  void ReadRow(TByteCursor &c, std::uint32_t row);
  void ReadValue(TByteCursor &c, TRecordBuilder &record, const TFieldPlan &plan);
  bool ReadUnstored(TRecordBuilder &record, int field, unsigned flag, std::uint32_t row,
                    std::size_t rowStart);
  // Windows-1252 text: in the common case all ASCII, so the bytes are the text as they are.
  void AppendText(TRecordBuilder &record, const TFieldPlan &plan, std::string_view bytes) {
    if (!record.AppendAscii(plan.Slot, bytes))
      record.AppendVarying(plan.Slot, Decode1252(bytes));
  }
  std::string_view Decode1252(std::string_view bytes);
  std::string_view DecodeWide(std::string_view bytes);
  [[noreturn]] void FailFlag(int field, std::uint32_t row, std::size_t rowStart) const;
  TRecordPtr EarlierVersion(int field, std::uint32_t row, std::size_t rowStart) const;
  void PrepareChangeLog();

  TByteCursor C;
  TPacketContent FContent;
  std::vector<TFieldCodec> FCodecs;
  std::vector<TFieldPlan> FPlans;
  std::vector<std::string> FWhat; // "field \"Name\"", for messages
  std::uint16_t FFieldCount = 0;
  std::size_t FFlagBytes = 0; // of a row: 2 bits a field
  std::uint32_t FRowCount = 0;
  std::uint32_t FFlags = 0;
  std::uint16_t FFirstRow = 0;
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
  // A table without fields cannot be opened: refused here, where the file can be named.
  if (FFieldCount == 0)
    C.Fail(NoFieldsFault, 12);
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
  FFlagBytes = (std::size_t(FFieldCount) * 2 + 7) / 8;
  if (std::uint64_t(FRowCount) * (1 + FFlagBytes) > C.Left())
    C.Fail("row count " + std::to_string(FRowCount) + " exceeds the size of the file", 14);
  PrepareChangeLog();
  PlanRows();
  ReserveRecords();
  FContent.Store.Rows().reserve(FRowCount);
  TByteCursor c = C;
  for (std::uint32_t row = 1; row <= FRowCount; ++row)
    ReadRow(c, row);
  C = c;
  if (!C.AtEnd())
    C.Fail("unexpected data after row " + std::to_string(FRowCount));
  FContent.Store.Rows().shrink_to_fit();
}

void TBinaryReader::PlanRows() {
  const TRecordLayout &layout = FContent.Store.Layout();
  FPlans.clear();
  for (int i = 0; i < FFieldCount; ++i) {
    const TFieldCodec &codec = FCodecs[static_cast<std::size_t>(i)];
    FPlans.push_back({KindOf(codec), codec.Varying, codec.Width, layout.IsVarying(i),
                      static_cast<std::uint32_t>(layout.SlotOffset(i)),
                      &FWhat[static_cast<std::size_t>(i)]});
  }
}

// One chunk for the whole table when the row count, already checked against the bytes left, says
// how big it is: each row's fixed part, and the bytes of its varying values, about the bytes left
// less the rows' status, flags and fixed values. The guess follows from the file's size and is
// capped at 64 MiB; when it is too small, the rows that do not fit take more chunks.
void TBinaryReader::ReserveRecords() {
  constexpr std::uint64_t MaxReserve = std::uint64_t(64) << 20;
  const TRecordLayout &layout = FContent.Store.Layout();
  std::uint64_t fileFixed = 1 + FFlagBytes;
  for (const TFieldPlan &plan : FPlans)
    fileFixed += plan.Width;
  const std::uint64_t rows = FRowCount;
  const std::uint64_t varying = C.Left() > rows * fileFixed ? C.Left() - rows * fileFixed : 0;
  const std::uint64_t size =
      rows * layout.FixedSize() + (layout.VaryingFields().empty() ? 0 : varying);
  FContent.Store.Reserve(static_cast<std::size_t>(std::min(size, MaxReserve)));
}

// The loop every row of every load goes through. The cursor (a copy of C for the rows) and the
// record being built are locals, which the compiler keeps apart from the bytes the record is
// written with; all that is rare (a fault, a text that is not ASCII, a value of an earlier version)
// is out of line.
void TBinaryReader::ReadRow(TByteCursor &c, std::uint32_t row) {
  TRecordBuilder record(FContent.Store);
  const std::size_t rowStart = c.Offset();
  c.SetContext("truncated row", row);
  const std::uint8_t status = c.U8("the status");
  const auto *flags =
      reinterpret_cast<const std::uint8_t *>(c.Bytes(FFlagBytes, "the flags").data());
  const TFieldPlan *plans = FPlans.data();
  const int count = FFieldCount;
  record.Begin();
  unsigned flagBits = 0; // the flags of the fields up to the next multiple of 4, 2 bits each
  for (int i = 0; i < count; ++i, flagBits >>= 2) {
    if ((i & 3) == 0)
      flagBits = flags[i >> 2];
    const unsigned flag = flagBits & 3;
    if (flag == 0) {
      ReadValue(c, record, plans[i]);
    } else if (!ReadUnstored(record, i, flag, row, rowStart)) {
      record.SetNull(i);
      if (plans[i].Varying)
        record.EndVarying(plans[i].Slot);
    }
  }
  // A row that is not current is kept only while a change log may take values from it.
  const bool current = (status & 3) == 0;
  if (!current && FEarlier.empty())
    return;
  const TRecordPtr stored = record.Finish();
  if (!FEarlier.empty())
    FAllRows.push_back(stored);
  if (current)
    FContent.Store.Rows().push_back(stored);
}

inline void TBinaryReader::ReadValue(TByteCursor &c, TRecordBuilder &record,
                                     const TFieldPlan &plan) {
  const std::string_view what = *plan.What;
  std::uint8_t *slot = record.Slot(plan.Slot);
  switch (plan.Kind) {
  case TValueKind::Copy1: std::memcpy(slot, c.Bytes(1, what).data(), 1); return;
  case TValueKind::Copy2: std::memcpy(slot, c.Bytes(2, what).data(), 2); return;
  case TValueKind::Copy4: std::memcpy(slot, c.Bytes(4, what).data(), 4); return;
  case TValueKind::Copy8: std::memcpy(slot, c.Bytes(8, what).data(), 8); return;
  case TValueKind::AnsiText: AppendText(record, plan, c.Prefixed(plan.Width, what)); return;
  case TValueKind::Boolean: *slot = c.Unsigned(plan.Width, what) != 0 ? 1 : 0; return;
  case TValueKind::Single: {
    const auto bits = static_cast<std::uint32_t>(c.Unsigned(4, what));
    float single;
    std::memcpy(&single, &bits, sizeof single);
    const double value = single;
    std::memcpy(slot, &value, sizeof value);
    return;
  }
  case TValueKind::FixedAnsiText: {
    const std::string_view bytes = c.Bytes(plan.Width, what);
    AppendText(record, plan, bytes.substr(0, bytes.find('\0')));
    return;
  }
  case TValueKind::WideText:
  case TValueKind::Bytes: {
    const std::string_view bytes =
        plan.Prefixed ? c.Prefixed(plan.Width, what) : c.Bytes(plan.Width, what);
    record.AppendVarying(plan.Slot,
                         plan.Kind == TValueKind::WideText ? DecodeWide(bytes) : bytes);
    return;
  }
  }
}

std::string_view TBinaryReader::Decode1252(std::string_view bytes) {
  DecodeCp1252(bytes, FText);
  return FText;
}

// UTF-16LE text, which ends at its first NUL.
std::string_view TBinaryReader::DecodeWide(std::string_view bytes) {
  FText = Utf16LeToUtf8(bytes);
  return std::string_view(FText).substr(0, FText.find('\0'));
}

// A field whose value the row does not store: blank (flag 1), the earlier version's (flag 2), or
// invalid (flag 3). False when the field is blank.
bool TBinaryReader::ReadUnstored(TRecordBuilder &record, int field, unsigned flag,
                                 std::uint32_t row, std::size_t rowStart) {
  if (flag == 1)
    return false;
  if (flag == 3)
    FailFlag(field, row, rowStart);
  const TRecordPtr source = EarlierVersion(field, row, rowStart);
  const TRecordLayout &layout = FContent.Store.Layout();
  if (layout.IsNull(source, field))
    return false;
  const std::size_t slot = layout.SlotOffset(field);
  if (layout.IsVarying(field))
    record.AppendVarying(slot, layout.Varying(source, field));
  else
    std::memcpy(record.Slot(slot), layout.Slot(source, field), layout.SlotWidth(field));
  return true;
}

void TBinaryReader::FailFlag(int field, std::uint32_t row, std::size_t rowStart) const {
  C.Fail("invalid flag 3 of field \"" + FContent.Fields.Items(field).Name() + "\" in row " +
             std::to_string(row),
         rowStart + 1 + std::size_t(field) / 4);
}

// The earlier version of a row with a value marked "not changed".
TRecordPtr TBinaryReader::EarlierVersion(int field, std::uint32_t row, std::size_t rowStart) const {
  const std::uint32_t earlier = FEarlier.empty() ? 0 : FEarlier[row];
  if (earlier == 0)
    C.Fail("field \"" + FContent.Fields.Items(field).Name() + "\" of row " + std::to_string(row) +
               " is marked unchanged but the row has no earlier version",
           rowStart);
  return FAllRows[earlier - 1];
}

} // namespace

TPacketContent ReadBinaryPacket(std::string_view bytes, const std::string &fileName) {
  return TBinaryReader(bytes, fileName).Read();
}
