/*
 * Lays out each record as one byte block and stores it in growing chunks. A block starts with a
 * null bitmap of one bit per field, followed by a fixed slot per field. A varying field's 4-byte
 * slot holds the end offset of its bytes, which follow the fixed part in field order, so each
 * begins where the previous varying field ends. TRecordBuffer gathers values into separate vectors
 * and EncodeTo flattens them. TRecordStore takes exactly that many bytes from TRecordArena, whose
 * records stay in place until Clear.
 */
#include "dataset/RecordStore.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t LoadU32(const std::uint8_t *at) {
  std::uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

} // namespace

// A width of 0 marks a varying field. ftSingle takes 8 bytes because it is stored as a double.
std::size_t TRecordLayout::FixedWidth(TFieldType type) {
  switch (type) {
  case TFieldType::ftShortint:
  case TFieldType::ftByte:
  case TFieldType::ftBoolean:
    return 1;
  case TFieldType::ftSmallint:
  case TFieldType::ftWord:
    return 2;
  case TFieldType::ftInteger:
  case TFieldType::ftLongWord:
  case TFieldType::ftDate:
  case TFieldType::ftTime:
    return 4;
  case TFieldType::ftLargeint:
  case TFieldType::ftLargeUint:
  case TFieldType::ftFloat:
  case TFieldType::ftSingle:
  case TFieldType::ftCurrency:
  case TFieldType::ftDateTime:
    return 8;
  default:
    return 0;
  }
}

// For example, fields (ftInteger, ftString, ftBoolean) give a 1-byte bitmap, the integer at offset
// 1, the string's end slot at 5 and the boolean at 9, for a fixed size of 10.
TRecordLayout::TRecordLayout(const TFieldDefs &defs) {
  const int count = defs.Count();
  std::size_t offset = (static_cast<std::size_t>(count) + 7) / 8;
  for (int i = 0; i < count; ++i) {
    TColumn column;
    const std::size_t width = FixedWidth(defs.Items(i).DataType());
    column.Varying = width == 0;
    column.Width = static_cast<std::uint8_t>(column.Varying ? 4 : width);
    column.Offset = static_cast<std::uint32_t>(offset);
    if (column.Varying) {
      // Each varying column links to the previous one. VaryingEnd maps a negative link to the
      // fixed size, so the first varying field's bytes begin right after the fixed part.
      column.PreviousVarying = FLastVarying;
      FLastVarying = i;
      column.VaryingIndex = static_cast<std::uint32_t>(FVaryingFields.size());
      FVaryingFields.push_back(i);
    }
    offset += column.Width;
    FColumns.push_back(column);
  }
  FFixedSize = offset;
}

std::uint32_t TRecordLayout::VaryingEnd(TRecordPtr record, int field) const {
  return field < 0 ? static_cast<std::uint32_t>(FFixedSize) : LoadU32(Slot(record, field));
}

// For example, with a fixed size of 10, a first string whose slot holds 13 spans bytes 10..12,
// "abc".
std::string_view TRecordLayout::Varying(TRecordPtr record, int field) const {
  const std::uint32_t begin = VaryingEnd(record, FColumns[field].PreviousVarying);
  const std::uint32_t end = VaryingEnd(record, field);
  return {reinterpret_cast<const char *>(record) + begin, end - begin};
}

// The end of the last varying field; when FLastVarying is negative this is the fixed size.
std::size_t TRecordLayout::RecordSize(TRecordPtr record) const {
  return VaryingEnd(record, FLastVarying);
}

void TRecordBuffer::Reset(const TRecordLayout &layout) {
  FLayout = &layout;
  FFixed.assign(layout.FixedSize(), 0);
  // All-ones bitmap bytes mark every field null; the remaining fixed bytes are zero.
  std::memset(FFixed.data(), 0xFF, (static_cast<std::size_t>(layout.FieldCount()) + 7) / 8);
  FVarying.resize(static_cast<std::size_t>(layout.FieldCount()));
  for (const int field : layout.VaryingFields())
    FVarying[static_cast<std::size_t>(field)].clear();
}

void TRecordBuffer::Load(const TRecordLayout &layout, TRecordPtr record) {
  Reset(layout);
  // Also copies the varying slots' end offsets; EncodeTo recomputes them from the strings.
  std::memcpy(FFixed.data(), record, layout.FixedSize());
  for (const int field : layout.VaryingFields())
    FVarying[static_cast<std::size_t>(field)] = layout.Varying(record, field);
}

// Equals the final end reached by EncodeTo, so Store's allocation fits exactly.
std::size_t TRecordBuffer::EncodedSize() const {
  std::size_t size = FFixed.size();
  for (const int field : FLayout->VaryingFields())
    size += FVarying[static_cast<std::size_t>(field)].size();
  return size;
}

// VaryingFields is walked in the same order as the PreviousVarying chain that Varying follows;
// otherwise begin and end offsets would not pair up.
void TRecordBuffer::EncodeTo(std::uint8_t *target) const {
  std::memcpy(target, FFixed.data(), FFixed.size());
  std::size_t end = FFixed.size();
  for (const int i : FLayout->VaryingFields()) {
    const std::string &bytes = FVarying[static_cast<std::size_t>(i)];
    std::memcpy(target + end, bytes.data(), bytes.size());
    end += bytes.size();
    const auto end32 = static_cast<std::uint32_t>(end);
    std::memcpy(target + FLayout->SlotOffset(i), &end32, sizeof end32);
  }
}

void TRecordArena::NewChunk(std::size_t size) {
  // Chunk sizes double from FirstChunkSize up to MaxChunkSize. FLastChunk keeps that grown size
  // rather than an oversized request, so one large record does not enlarge later chunks.
  const std::size_t grown = FChunks.empty() ? FirstChunkSize : std::min(2 * FLastChunk, MaxChunkSize);
  FLastChunk = grown;
  const std::size_t chunk = size > grown ? size : grown;
  FChunks.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(chunk));
  FNext = FChunks.back().get();
  FLeft = chunk;
  FReserved += chunk;
}

// The partly built record is read from the old chunk after NewChunk, which leaves earlier chunks
// allocated, so copying from it is still valid and older records keep their addresses.
std::uint8_t *TRecordArena::MoveOpen(std::size_t used, std::size_t size) {
  const std::uint8_t *built = FNext;
  NewChunk(size);
  std::memcpy(FNext, built, used);
  return FNext;
}

// Frees every chunk, so every TRecordPtr taken from this arena becomes invalid.
void TRecordArena::Clear() {
  FChunks.clear();
  FNext = nullptr;
  FLeft = 0;
  FReserved = 0;
  FLastChunk = 0;
}

// Uses exactly EncodedSize bytes; the pointer stays valid until Clear.
TRecordPtr TRecordStore::Store(const TRecordBuffer &buffer) {
  const std::size_t size = buffer.EncodedSize();
  std::uint8_t *record = FArena.Allocate(size);
  buffer.EncodeTo(record);
  return record;
}

void TRecordStore::Clear() {
  FArena.Clear();
  FRows.clear();
  // Releases the row vector's capacity, not just its elements.
  FRows.shrink_to_fit();
}
