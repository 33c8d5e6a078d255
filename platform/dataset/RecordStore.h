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

#include "dataset/FieldDefs.h"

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
    std::uint8_t *result = Open(size);
    Commit(size);
    return result;
  }
  // A record built in place at the top of the current chunk: Open makes room for `size` bytes,
  // Grow makes room for `size` in all (moving the `used` bytes built so far to a new chunk when
  // this one is full) and returns where the record now starts; Commit keeps its first `size`
  // bytes. A record never committed is overwritten by the next one.
  std::uint8_t *Open(std::size_t size) {
    if (size > FLeft || FNext == nullptr) // even an empty record gets a real address
      NewChunk(size);
    return FNext;
  }
  std::uint8_t *Grow(std::size_t used, std::size_t size) {
    return size <= FLeft ? FNext : MoveOpen(used, size);
  }
  void Commit(std::size_t size) {
    FNext += size;
    FLeft -= size;
  }
  // Room for `size` more bytes in one chunk, for a table whose size is known before its rows.
  void Reserve(std::size_t size) {
    if (size > FLeft)
      NewChunk(size);
  }
  std::size_t Left() const { return FLeft; } // free bytes of the current chunk
  void Clear();
  std::size_t BytesReserved() const { return FReserved; }

private:
  std::uint8_t *MoveOpen(std::size_t used, std::size_t size);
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
  std::vector<TRecordPtr> &Rows() { return FRows; }
  const std::vector<TRecordPtr> &Rows() const { return FRows; }
  // Room for `bytes` of records in one piece, when a reader knows about how many it will store.
  void Reserve(std::size_t bytes) { FArena.Reserve(bytes); }
  void Clear();

private:
  friend class TRecordBuilder;
  TRecordLayout FLayout;
  TRecordArena FArena;
  std::vector<TRecordPtr> FRows;
};

// Copies the short values of a packet (names, symbols, numbers) with a few overlapping word moves
// instead of a call to memcpy, and returns every byte copied ORed together, so a caller learns on
// the way whether a text is all ASCII (no bit 0x80). Long values go to memcpy.
inline std::uint64_t CopyShort(std::uint8_t *to, const char *from, std::size_t size) {
  const auto word = [](const char *at) {
    std::uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  };
  if (size >= 8) {
    if (size > 64) {
      std::memcpy(to, from, size);
      std::uint64_t any = 0;
      for (std::size_t i = 0; i < size; ++i)
        any |= static_cast<std::uint8_t>(from[i]);
      return any;
    }
    std::uint64_t any = 0;
    for (std::size_t i = 0; i + 8 < size; i += 8) {
      const std::uint64_t value = word(from + i);
      std::memcpy(to + i, &value, sizeof value);
      any |= value;
    }
    const std::uint64_t last = word(from + size - 8);
    std::memcpy(to + size - 8, &last, sizeof last);
    return any | last;
  }
  if (size >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + size - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + size - 4, &tail, 4);
    return head | tail;
  }
  if (size == 0)
    return 0;
  const auto first = static_cast<std::uint8_t>(from[0]);
  const auto middle = static_cast<std::uint8_t>(from[size / 2]);
  const auto last = static_cast<std::uint8_t>(from[size - 1]);
  to[0] = first;
  to[size / 2] = middle;
  to[size - 1] = last;
  return first | middle | last;
}

inline bool HasHighBit(std::uint64_t bytes) { return (bytes & 0x8080808080808080ULL) != 0; }

// Builds one record in place in a store's arena, fields in order, the way a packet reader meets
// them: the fixed part first, each varying value appended behind it, so a value is copied once,
// from the file's bytes to where the record keeps it. Fields left blank keep zero slots. Slots are
// named by their offset in the record (TRecordLayout::SlotOffset). A builder is a few pointers,
// made for each record on the reader's stack, where the compiler keeps it in registers.
class TRecordBuilder {
public:
  explicit TRecordBuilder(TRecordStore &store)
      : FArena(&store.FArena), FFixedSize(store.FLayout.FixedSize()) {}

  void Begin() {
    FRecord = FArena->Open(FFixedSize);
    FRoom = FArena->Left();
    FSize = FFixedSize;
    if (FFixedSize >= 8 && FFixedSize <= 64) { // a few fields: word stores, not a call
      for (std::size_t i = 0; i + 8 < FFixedSize; i += 8)
        std::memset(FRecord + i, 0, 8);
      std::memset(FRecord + FFixedSize - 8, 0, 8);
    } else {
      std::memset(FRecord, 0, FFixedSize);
    }
  }
  void SetNull(int field) { FRecord[field >> 3] |= static_cast<std::uint8_t>(1u << (field & 7)); }
  // Valid until the next varying value is added, which may move the record.
  std::uint8_t *Slot(std::size_t slot) { return FRecord + slot; }
  // The value of a varying field; varying fields must come in field order.
  void AppendVarying(std::size_t slot, std::string_view bytes) {
    if (bytes.size() > FRoom - FSize)
      Move(bytes.size());
    CopyShort(FRecord + FSize, bytes.data(), bytes.size());
    FSize += bytes.size();
    EndVarying(slot);
  }
  // The same for a text whose bytes are its value only when they are all ASCII; false, and
  // nothing added, when one is not.
  bool AppendAscii(std::size_t slot, std::string_view bytes) {
    if (bytes.size() > FRoom - FSize)
      Move(bytes.size());
    if (HasHighBit(CopyShort(FRecord + FSize, bytes.data(), bytes.size())))
      return false;
    FSize += bytes.size();
    EndVarying(slot);
    return true;
  }
  // A varying field that stays blank still marks where the next one starts.
  void EndVarying(std::size_t slot) {
    const auto end = static_cast<std::uint32_t>(FSize);
    std::memcpy(FRecord + slot, &end, sizeof end);
  }
  // Keeps the record in the arena; a record begun and not finished takes no room.
  TRecordPtr Finish() {
    FArena->Commit(FSize);
    return FRecord;
  }

private:
  // Makes room for `size` more bytes by moving the record to a new chunk.
  void Move(std::size_t size) {
    FRecord = FArena->Grow(FSize, FSize + size);
    FRoom = FArena->Left();
  }

  TRecordArena *FArena;
  std::size_t FFixedSize;
  std::uint8_t *FRecord = nullptr;
  std::size_t FSize = 0; // bytes built
  std::size_t FRoom = 0; // bytes free for the record from its start
};
