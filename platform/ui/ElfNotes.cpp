/*
 * Finds one note by owner and type in an ELF file, read either from disk or from memory. Find
 * checks the header and sets the byte order. NoteAreas lists the note sections, or the note
 * segments when there are no note sections. FindInArea then walks each area's notes until one
 * matches. Every read goes through TElfBytes::Read, which refuses any range past the end, and each
 * field taken with Get lies inside bytes already read.
 */
#include "ui/ElfNotes.h"

#include <fstream>

namespace {

constexpr std::uint32_t ShtNote = 7;
constexpr std::uint32_t PtNote = 4;

// A bounds-checked view of a file's bytes in its byte order, read from a file or from memory.
class TElfBytes {
public:
  // A file that cannot be opened keeps FSize at 0, and Read then fails on the stream check.
  explicit TElfBytes(const std::string &fileName) : FIn(fileName, std::ios::binary) {
    if (FIn) {
      FIn.seekg(0, std::ios::end);
      FSize = static_cast<std::uint64_t>(FIn.tellg());
    }
  }
  explicit TElfBytes(std::string_view bytes) : FMemory(bytes), FInMemory(true), FSize(bytes.size()) {}

  bool Read(std::uint64_t offset, std::uint64_t size, std::vector<std::uint8_t> &bytes) {
    // Written as size > FSize - offset so that offset + size cannot overflow; offset is already
    // known not to exceed FSize.
    if (offset > FSize || size > FSize - offset)
      return false;
    bytes.resize(size);
    if (FInMemory) {
      FMemory.copy(reinterpret_cast<char *>(bytes.data()), size, offset);
      return true;
    }
    if (!FIn)
      return false;
    FIn.seekg(static_cast<std::streamoff>(offset));
    FIn.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(size));
    return static_cast<bool>(FIn);
  }

  bool BigEndian = false;

  // The caller keeps at + width within b. For example, bytes 01 02 read as 0x0201 little-endian
  // and as 0x0102 big-endian.
  std::uint64_t Get(const std::vector<std::uint8_t> &b, std::size_t at, int width) const {
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) {
      const int shift = BigEndian ? (width - 1 - i) * 8 : i * 8;
      v |= std::uint64_t(b[at + i]) << shift;
    }
    return v;
  }

private:
  std::ifstream FIn;
  std::string_view FMemory;
  bool FInMemory = false;
  std::uint64_t FSize = 0;
};

struct TArea {
  std::uint64_t Offset;
  std::uint64_t Size;
  std::uint64_t Align;
};

struct TWanted {
  std::string_view Owner;
  std::uint32_t Type;
  std::uint64_t MaxArea;
};

std::uint64_t PadTo(std::uint64_t n, std::uint64_t align) {
  return (n + align - 1) / align * align;
}

std::optional<TElfNote> FindInArea(TElfBytes &file, const TArea &area, const TWanted &wanted) {
  std::vector<std::uint8_t> b;
  // An area larger than the limit is not read at all, so a large size field never leads to a
  // buffer of that size.
  if (area.Size > wanted.MaxArea || !file.Read(area.Offset, area.Size, b))
    return std::nullopt;
  const std::uint64_t align = area.Align == 8 ? 8 : 4;
  std::uint64_t at = 0;
  while (b.size() - at >= 12) {
    const std::uint64_t nameSize = file.Get(b, at, 4);
    const std::uint64_t descSize = file.Get(b, at + 4, 4);
    const std::uint64_t type = file.Get(b, at + 8, 4);
    const std::uint64_t name = at + 12;
    // A note whose name or descriptor runs past the area ends the search in that area; Find then
    // moves on to the next area.
    if (PadTo(nameSize, 4) > b.size() - name)
      return std::nullopt;
    const std::uint64_t desc = name + PadTo(nameSize, 4);
    if (descSize > b.size() - desc)
      return std::nullopt;
    const std::string_view owner(reinterpret_cast<const char *>(b.data() + name), nameSize);
    // The owner is stored with its terminating zero.
    if (nameSize == wanted.Owner.size() + 1 && owner.substr(0, wanted.Owner.size()) == wanted.Owner &&
        owner.back() == '\0' && type == wanted.Type)
      return TElfNote{{b.begin() + static_cast<std::ptrdiff_t>(desc),
                       b.begin() + static_cast<std::ptrdiff_t>(desc + descSize)},
                      file.BigEndian};
    // For example, owner "Valutrix" has nameSize 9, padded to 12. An 8-byte descriptor in a
    // 4-aligned area then puts the next note 12 + 12 + 8 = 32 bytes further on.
    at = desc + PadTo(descSize, align);
    if (at > b.size())
      break;
  }
  return std::nullopt;
}

// The note areas named by the section headers, or else by the program headers.
std::vector<TArea> NoteAreas(TElfBytes &file, const std::vector<std::uint8_t> &h, bool is64) {
  std::vector<TArea> areas;
  const int w = is64 ? 8 : 4;
  struct Table {
    std::uint64_t Offset, EntrySize, Count;
    std::uint32_t Type;
    bool Sections;
  };
  // The header fields are e_shoff, e_shentsize and e_shnum, then e_phoff, e_phentsize and e_phnum,
  // each at its 64-bit or 32-bit offset. The sections are tried first.
  const Table tables[] = {{file.Get(h, is64 ? 0x28 : 0x20, w), file.Get(h, is64 ? 0x3A : 0x2E, 2),
                           file.Get(h, is64 ? 0x3C : 0x30, 2), ShtNote, true},
                          {file.Get(h, is64 ? 0x20 : 0x1C, w), file.Get(h, is64 ? 0x36 : 0x2A, 2),
                           file.Get(h, is64 ? 0x38 : 0x2C, 2), PtNote, false}};
  for (const auto &t : tables) {
    // An entry shorter than a standard section or program header would leave the fields read below
    // outside the entry.
    const std::uint64_t minEntry = t.Sections ? (is64 ? 64 : 40) : (is64 ? 56 : 32);
    std::vector<std::uint8_t> e;
    if (t.Offset == 0 || t.Count == 0 || t.EntrySize < minEntry ||
        !file.Read(t.Offset, t.EntrySize * t.Count, e))
      continue;
    for (std::uint64_t i = 0; i < t.Count; ++i) {
      const std::size_t at = i * t.EntrySize;
      if (file.Get(e, at + (t.Sections ? 4 : 0), 4) != t.Type)
        continue;
      if (t.Sections)
        areas.push_back({file.Get(e, at + (is64 ? 0x18 : 0x10), w), file.Get(e, at + (is64 ? 0x20 : 0x14), w),
                         file.Get(e, at + (is64 ? 0x30 : 0x20), w)});
      else
        areas.push_back({file.Get(e, at + (is64 ? 0x08 : 0x04), w), file.Get(e, at + (is64 ? 0x20 : 0x10), w),
                         file.Get(e, at + (is64 ? 0x30 : 0x1C), w)});
    }
    // Program headers are looked at only when no section of type SHT_NOTE was found.
    if (!areas.empty())
      break;
  }
  return areas;
}

TElfNoteLookup Find(TElfBytes &file, const TWanted &wanted) {
  std::vector<std::uint8_t> h;
  // 52 bytes is the size of the 32-bit header. Byte 4 is the class (1 or 2) and byte 5 the byte
  // order (1 for little, 2 for big).
  if (!file.Read(0, 52, h) || h[0] != 0x7F || h[1] != 'E' || h[2] != 'L' || h[3] != 'F' ||
      (h[4] != 1 && h[4] != 2) || (h[5] != 1 && h[5] != 2))
    return {};
  const bool is64 = h[4] == 2;
  file.BigEndian = h[5] == 2;
  if (is64 && !file.Read(0, 64, h))
    return {};
  for (const auto &area : NoteAreas(file, h, is64))
    if (auto note = FindInArea(file, area, wanted))
      return {TElfNoteStatus::Found, std::move(*note)};
  // A valid header with no matching note, or with no note areas, reports NotFound; an unreadable
  // or non-ELF file keeps the default NotElf.
  return {TElfNoteStatus::NotFound, {}};
}

} // namespace

TElfNoteLookup FindElfNote(const std::string &fileName, std::string_view owner, std::uint32_t type,
                           std::uint64_t maxArea) {
  TElfBytes file(fileName);
  return Find(file, {owner, type, maxArea});
}

TElfNoteLookup FindElfNoteInBytes(std::string_view bytes, std::string_view owner, std::uint32_t type,
                                  std::uint64_t maxArea) {
  TElfBytes file(bytes);
  return Find(file, {owner, type, maxArea});
}
