// Writer of the binary data packet: the header and descriptors as the reader's grammar gives them,
// the table properties without a change log, and every row as an unmodified current row.
#include <cstring>

#include "dataset/DataSetErrors.h"
#include "sysutils/Encoding.h"
#include "dataset/PacketCodec.h"
#include "dataset/PacketContent.h"
#include "sysutils/TextUtils.h"
#include "sysutils/Utf8Text.h"

namespace {

// Builds one packet in FOut in a single pass; PutField records each field's codec in field order,
// so PutValue can index FCodecs by field number. FFields, FLayout and FFileName are references, so
// the writer must not outlive them.
class TBinaryWriter {
public:
  TBinaryWriter(const TFieldDefs &fields, const TRecordLayout &layout, const std::string &fileName)
      : FFields(fields), FLayout(layout), FFileName(fileName) {}
  std::string Write(const TPacketProps &tableProps, const std::vector<TRecordPtr> &rows);

private:
  // Size is at most 8, the length of the buffer; the low size bytes go out least significant
  // first.
  void Put(std::uint64_t value, std::size_t size) {
    char bytes[8];
    for (std::size_t i = 0; i < size; ++i)
      bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    FOut.append(bytes, size);
  }
  void PutName(std::string_view name);
  void PutProps(const TPacketProps &props);
  void PutField(const TFieldDef &def);
  void PutRow(TRecordPtr record, std::size_t row);
  void PutValue(TRecordPtr record, int field, std::size_t row);
  void PutBytes(std::string_view bytes, const TFieldCodec &codec, int field, std::size_t row);
  [[noreturn]] void Refuse(int field, std::size_t row, std::string_view fault) const;

  const TFieldDefs &FFields;
  const TRecordLayout &FLayout;
  const std::string &FFileName;
  std::vector<TFieldCodec> FCodecs;
  std::string FOut;
  std::string FScratch;
};

std::string TBinaryWriter::Write(const TPacketProps &tableProps,
                                 const std::vector<TRecordPtr> &rows) {
  // Only a reserve: 256 bytes for the header and descriptors plus each record's size and 8 more;
  // FOut still grows past it.
  std::size_t estimate = 256;
  for (const TRecordPtr record : rows)
    estimate += FLayout.RecordSize(record) + 8;
  FOut.reserve(estimate);
  FOut.append(reinterpret_cast<const char *>(PacketSignature), 4);
  // Version 1, minor 0, which lies inside the 1 to 3 that the reader accepts.
  Put(1, 2);
  Put(0, 2);
  Put(PacketHeaderSize, 4);
  Put(static_cast<std::uint64_t>(FFields.Count()), 2);
  Put(rows.size(), 4);
  // Flag 1 says descriptions are present and flag 2 that the first-row offset is valid.
  Put(3, 4);
  Put(0, 2); // the first-row offset, set below
  for (int i = 0; i < FFields.Count(); ++i)
    PutField(FFields.Items(i));
  TPacketProps props = tableProps;
  props.Remove("CHANGE_LOG"); // only current rows are written, so nothing has an earlier version
  PutProps(props);
  // After the descriptors and table properties, FOut.size() is where the rows begin; byte 18 is
  // the flags' low byte, so setting it to 1 clears flag 2; otherwise bytes 22 and 23 take the
  // offset, so 300 becomes 2C 01.
  if (FOut.size() > 0xFFFF)
    FOut[18] = 1; // descriptions longer than the 16-bit offset can say: flag 2 off
  else
    for (std::size_t i = 0; i < 2; ++i)
      FOut[22 + i] = static_cast<char>((FOut.size() >> (8 * i)) & 0xFF);
  // Rows are numbered from 1 for the messages of Refuse.
  for (std::size_t row = 0; row < rows.size(); ++row)
    PutRow(rows[row], row + 1);
  return std::move(FOut);
}

void TBinaryWriter::PutName(std::string_view name) {
  // The limit counts encoded Windows-1252 bytes, since the length goes into one byte.
  const std::string bytes = Utf8ToCp1252(name);
  if (bytes.size() > 255)
    throw EWriteError(FFileName, BaseFileName(FFileName) + ": the name \"" + std::string(name) +
                                     "\" is longer than 255 characters");
  Put(bytes.size(), 1);
  FOut += bytes;
}

void TBinaryWriter::PutProps(const TPacketProps &props) {
  Put(static_cast<std::uint64_t>(props.Count()), 2);
  for (const TPacketProp &prop : props.Items()) {
    PutName(prop.Name);
    Put(prop.Size, 2);
    Put(prop.TypeWord, 2);
    // Arrays get an element count of value bytes over Size, or 0 when Size is 0; varying values
    // get a length prefix of Size bytes; plain values are written with no prefix, so properties
    // kept as read go back out unchanged.
    if (prop.IsArray())
      Put(prop.Size == 0 ? 0 : prop.Value.size() / prop.Size, 4);
    else if (prop.IsVarying())
      Put(prop.Value.size(), prop.Size);
    FOut += prop.Value;
  }
}

void TBinaryWriter::PutField(const TFieldDef &def) {
  const TPacketFieldDesc &desc = def.Packet();
  // The reader decodes with CodecOf too, so a descriptor it rejects is not written.
  const auto codec = CodecOf(desc);
  if (!codec)
    throw EWriteError(FFileName, BaseFileName(FFileName) + ": field \"" + def.Name() +
                                     "\" has no packet form");
  FCodecs.push_back(*codec);
  PutName(def.Name());
  Put(desc.Width, 2);
  Put(desc.TypeWord, 2);
  Put(desc.Attributes, 2);
  PutProps(desc.Props);
}

void TBinaryWriter::PutRow(TRecordPtr record, std::size_t row) {
  // Status 0 has its low two bits clear, which the reader takes as a current row.
  FOut.push_back('\0'); // status: unmodified
  const std::size_t flagsAt = FOut.size();
  // The flag bytes start at zero, meaning a stored value; a null field gets flag 1 (blank) at bits
  // 2*(i%4) of byte i/4, so field 5 sets 0x04 in the second byte.
  FOut.append((static_cast<std::size_t>(FFields.Count()) * 2 + 7) / 8, '\0');
  for (int i = 0; i < FFields.Count(); ++i) {
    if (FLayout.IsNull(record, i))
      FOut[flagsAt + std::size_t(i) / 4] |= static_cast<char>(1 << (2 * (i % 4)));
    else
      PutValue(record, i, row);
  }
}

// The message names the file, the field and the 1-based row.
void TBinaryWriter::Refuse(int field, std::size_t row, std::string_view fault) const {
  throw EWriteError(FFileName, BaseFileName(FFileName) + ": field \"" +
                                   FFields.Items(field).Name() + "\" of row " +
                                   std::to_string(row) + ": " + std::string(fault));
}

void TBinaryWriter::PutBytes(std::string_view bytes, const TFieldCodec &codec, int field,
                             std::size_t row) {
  if (codec.Varying) {
    // A 1-byte prefix holds at most 255 and a 2-byte prefix at most 65535, so a 256-byte value
    // behind a 1-byte prefix is refused.
    if (codec.Width < 4 && bytes.size() >= (std::size_t(1) << (8 * codec.Width)))
      Refuse(field, row, "the value is longer than its packet form allows");
    Put(bytes.size(), codec.Width);
    FOut += bytes;
  } else {
    // Fixed width: cut or padded with zero bytes.
    FOut += bytes.substr(0, codec.Width);
    if (bytes.size() < codec.Width)
      FOut.append(codec.Width - bytes.size(), '\0');
  }
}

void TBinaryWriter::PutValue(TRecordPtr record, int field, std::size_t row) {
  const TFieldCodec &codec = FCodecs[static_cast<std::size_t>(field)];
  const std::uint8_t *slot = FLayout.Slot(record, field);
  switch (codec.Type) {
  // Any non-zero byte is written as 1, in the codec's width.
  case TFieldType::ftBoolean: Put(*slot != 0 ? 1 : 0, codec.Width); return;
  // The record holds the value as a double; it is narrowed to a 4-byte float, which the reader
  // widens back.
  case TFieldType::ftSingle: {
    double value;
    std::memcpy(&value, slot, sizeof value);
    const float single = static_cast<float>(value);
    std::uint32_t bits;
    std::memcpy(&bits, &single, sizeof bits);
    Put(bits, 4);
    return;
  }
  case TFieldType::ftString:
  case TFieldType::ftMemo: {
    const std::string_view text = FLayout.Varying(record, field);
    // ASCII text is the same bytes in UTF-8 and Windows-1252, so the conversion into FScratch is
    // skipped; a conversion failure becomes an EWriteError through Refuse.
    if (IsAscii(text)) {
      PutBytes(text, codec, field, row);
      return;
    }
    try {
      FScratch = Utf8ToCp1252(text);
    } catch (const EEncodingError &error) {
      Refuse(field, row, error.Message());
    }
    PutBytes(FScratch, codec, field, row);
    return;
  }
  case TFieldType::ftWideString:
    // The UTF-8 text is stored as UTF-16LE, so the prefix or fixed width counts bytes of UTF-16.
    PutBytes(Utf8ToUtf16Le(FLayout.Varying(record, field)), codec, field, row);
    return;
  case TFieldType::ftBCD:
  case TFieldType::ftBytes:
  case TFieldType::ftVarBytes:
  case TFieldType::ftBlob: PutBytes(FLayout.Varying(record, field), codec, field, row); return;
  // Integers, floats, currency and dates are copied as the slot's bytes, codec.Width of them, as
  // the reader's copy kinds read them.
  default: FOut.append(reinterpret_cast<const char *>(slot), codec.Width);
  }
}

} // namespace

std::string WriteBinaryPacket(const TFieldDefs &fields, const TPacketProps &tableProps,
                              const TRecordLayout &layout, const std::vector<TRecordPtr> &rows,
                              const std::string &fileName) {
  return TBinaryWriter(fields, layout, fileName).Write(tableProps, rows);
}

bool IsXmlPacketName(std::string_view fileName) {
  // Names shorter than four characters are never XML.
  return fileName.size() >= 4 && SameText(fileName.substr(fileName.size() - 4), ".xml");
}
