#pragma once
// Row storage of the client dataset. Every row is one compact byte record in an arena of large
// chunks, so a table of a hundred thousand rows costs two allocations per chunk, not one per value:
//
//   [null bits: 1 per field] [fixed slots in field order] [bytes of the varying values]
//
// A fixed slot holds the value at its natural width (1, 2, 4 or 8 bytes, little-endian as in
// memory). A varying field (text, bytes, BCD) has a 4-byte slot holding the end of its bytes,
// counted from the start of the record; its bytes start where the previous varying field's end.
// Texts are UTF-8. Records are immutable once stored: an edit stores a new record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FieldDefs.h"

using TRecordPtr = const std::uint8_t *;

// The largest value one field may hold; a record's offsets are 32-bit.
constexpr std::size_t MaxVaryingBytes = std::size_t(1) << 28;

class TRecordLayout {
public:
  TRecordLayout() = default;
  explicit TRecordLayout(const TFieldDefs &defs);

  int FieldCount() const { return static_cast<int>(FColumns.size()); }
  bool IsVarying(int field) const { return FColumns[field].Varying; }
  std::size_t SlotWidth(int field) const { return FColumns[field].Width; }
  std::size_t SlotOffset(int field) const { return FColumns[field].Offset; }
  std::size_t FixedSize() const { return FFixedSize; }

  bool IsNull(TRecordPtr record, int field) const {
    return (record[field >> 3] >> (field & 7)) & 1;
  }
  TRecordPtr Slot(TRecordPtr record, int field) const { return record + FColumns[field].Offset; }
  std::string_view Varying(TRecordPtr record, int field) const;
  std::size_t RecordSize(TRecordPtr record) const;

  // The varying fields in field order, and a varying field's place among them.
  const std::vector<int> &VaryingFields() const { return FVaryingFields; }
  std::size_t VaryingIndex(int field) const { return FColumns[field].VaryingIndex; }

  // The in-memory width of a fixed value of the kind; 0 for a varying kind.
  static std::size_t FixedWidth(TFieldType type);

private:
  std::uint32_t VaryingEnd(TRecordPtr record, int field) const;

  struct TColumn {
    std::uint32_t Offset = 0;
    std::uint8_t Width = 0;
    bool Varying = false;
    int PreviousVarying = -1;
    std::uint32_t VaryingIndex = 0;
  };
  std::vector<TColumn> FColumns;
  std::size_t FFixedSize = 0;
  int FLastVarying = -1;
  std::vector<int> FVaryingFields;
};

// Builds one record in a single pass, fields in order, the way a packet reader meets them: the
// fixed part first, each varying value appended behind it. One scratch buffer serves every row.
class TRecordBuilder {
public:
  // Starts a record whose null bits the caller sets, eight fields a byte.
  void Begin(const TRecordLayout &layout);
  void SetNullBits(std::size_t byte, std::uint8_t bits) { FBytes[byte] = bits; }
  std::uint8_t *Slot(int field) { return FBytes.data() + FLayout->SlotOffset(field); }
  // The value of a varying field; varying fields must come in field order.
  void AppendVarying(int field, std::string_view bytes) {
    if (FSize + bytes.size() > FBytes.size())
      FBytes.resize(2 * (FSize + bytes.size()));
    std::memcpy(FBytes.data() + FSize, bytes.data(), bytes.size());
    FSize += bytes.size();
    FLengths[FLayout->VaryingIndex(field)] = static_cast<std::uint32_t>(bytes.size());
  }
  // The bytes of the record, every varying field's end set.
  std::string_view Finish();

private:
  const TRecordLayout *FLayout = nullptr;
  std::vector<std::uint8_t> FBytes; // FSize bytes used
  std::size_t FSize = 0;
  std::vector<std::uint32_t> FLengths; // of the varying values, in field order
};

// A record being built or edited: fixed part as bytes, varying values as strings whose capacity is
// kept between rows, so filling it row after row allocates nothing.
class TRecordBuffer {
public:
  void Reset(const TRecordLayout &layout); // every field blank
  void Load(const TRecordLayout &layout, TRecordPtr record);

  bool IsNull(int field) const { return (FFixed[field >> 3] >> (field & 7)) & 1; }
  void SetNull(int field, bool null) {
    const auto bit = static_cast<std::uint8_t>(1u << (field & 7));
    if (!null) {
      FFixed[field >> 3] &= static_cast<std::uint8_t>(~bit);
      return;
    }
    FFixed[field >> 3] |= bit;
    FVarying[static_cast<std::size_t>(field)].clear();
  }
  std::uint8_t *Slot(int field) { return FFixed.data() + FLayout->SlotOffset(field); }
  const std::uint8_t *Slot(int field) const { return FFixed.data() + FLayout->SlotOffset(field); }
  std::string &Varying(int field) { return FVarying[static_cast<std::size_t>(field)]; }
  const std::string &Varying(int field) const { return FVarying[static_cast<std::size_t>(field)]; }

  std::size_t EncodedSize() const;
  void EncodeTo(std::uint8_t *target) const;

private:
  const TRecordLayout *FLayout = nullptr;
  std::vector<std::uint8_t> FFixed;
  std::vector<std::string> FVarying;
};

// The chunks that hold the records. Chunks are never moved, so record pointers stay valid until
// Clear.
class TRecordArena {
public:
  std::uint8_t *Allocate(std::size_t size) {
    if (size > FLeft)
      NewChunk(size);
    std::uint8_t *result = FNext;
    FNext += size;
    FLeft -= size;
    return result;
  }
  void Clear();
  std::size_t BytesReserved() const { return FReserved; }

private:
  // Chunks grow from small to large, so a one-row table stays small and a big one needs few.
  static constexpr std::size_t FirstChunkSize = 4 * 1024;
  static constexpr std::size_t MaxChunkSize = 256 * 1024;
  void NewChunk(std::size_t size);

  std::vector<std::unique_ptr<std::uint8_t[]>> FChunks;
  std::uint8_t *FNext = nullptr;
  std::size_t FLeft = 0;
  std::size_t FReserved = 0;
  std::size_t FLastChunk = 0;
};

// The rows of a table in their natural (stored) order.
class TRecordStore {
public:
  TRecordStore() = default;
  explicit TRecordStore(const TFieldDefs &defs) : FLayout(defs) {}
  TRecordStore(TRecordStore &&) noexcept = default;
  TRecordStore &operator=(TRecordStore &&) noexcept = default;

  const TRecordLayout &Layout() const { return FLayout; }
  TRecordPtr Store(const TRecordBuffer &buffer); // the record, not yet placed in Rows()
  TRecordPtr Store(std::string_view recordBytes) {
    std::uint8_t *record = FArena.Allocate(recordBytes.size());
    std::memcpy(record, recordBytes.data(), recordBytes.size());
    return record;
  }
  std::vector<TRecordPtr> &Rows() { return FRows; }
  const std::vector<TRecordPtr> &Rows() const { return FRows; }
  void Clear();

private:
  TRecordLayout FLayout;
  TRecordArena FArena;
  std::vector<TRecordPtr> FRows;
};
