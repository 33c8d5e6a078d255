// Reads the version note of an ELF file.
//
// Accepted layout: the ELF header (magic 7F 'E' 'L' 'F', class 32 or 64 bit, either byte order);
// the note areas are the sections of type SHT_NOTE and, for a file without section headers, the
// segments of type PT_NOTE. A note area is a run of notes: namesz, descsz, type (32-bit each), the
// name padded to 4 bytes, the descriptor padded to the area's alignment (4, or 8 when so aligned).
#include "FileVersionInfo.h"

#include <dlfcn.h>

#include <fstream>
#include <vector>

namespace {

constexpr std::uint32_t ShtNote = 7;
constexpr std::uint32_t PtNote = 4;
constexpr std::uint64_t MaxNoteArea = 1 << 20; // version notes are tiny; skip anything huge

// A bounds-checked view of a file's bytes in its byte order.
class TElfFile {
public:
  explicit TElfFile(const std::string &fileName) : FIn(fileName, std::ios::binary) {
    if (FIn) {
      FIn.seekg(0, std::ios::end);
      FSize = static_cast<std::uint64_t>(FIn.tellg());
    }
  }

  bool Read(std::uint64_t offset, std::uint64_t size, std::vector<unsigned char> &bytes) {
    if (!FIn || offset > FSize || size > FSize - offset)
      return false;
    bytes.resize(size);
    FIn.seekg(static_cast<std::streamoff>(offset));
    FIn.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(size));
    return static_cast<bool>(FIn);
  }

  bool BigEndian = false;

  std::uint64_t Get(const std::vector<unsigned char> &b, std::size_t at, int width) const {
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) {
      const int shift = BigEndian ? (width - 1 - i) * 8 : i * 8;
      v |= std::uint64_t(b[at + i]) << shift;
    }
    return v;
  }

private:
  std::ifstream FIn;
  std::uint64_t FSize = 0;
};

struct TArea {
  std::uint64_t Offset;
  std::uint64_t Size;
  std::uint64_t Align;
};

std::uint64_t PadTo(std::uint64_t n, std::uint64_t align) { return (n + align - 1) / align * align; }

std::optional<TFileVersion> FindInArea(TElfFile &file, const TArea &area) {
  std::vector<unsigned char> b;
  if (area.Size > MaxNoteArea || !file.Read(area.Offset, area.Size, b))
    return std::nullopt;
  const std::uint64_t align = area.Align == 8 ? 8 : 4;
  std::uint64_t at = 0;
  while (b.size() - at >= 12) {
    const std::uint64_t nameSize = file.Get(b, at, 4);
    const std::uint64_t descSize = file.Get(b, at + 4, 4);
    const std::uint64_t type = file.Get(b, at + 8, 4);
    const std::uint64_t name = at + 12;
    if (PadTo(nameSize, 4) > b.size() - name)
      return std::nullopt;
    const std::uint64_t desc = name + PadTo(nameSize, 4);
    if (descSize > b.size() - desc)
      return std::nullopt;
    const std::string owner(reinterpret_cast<const char *>(b.data() + name), nameSize);
    if (owner == std::string(VersionNoteOwner, sizeof VersionNoteOwner) &&
        type == VersionNoteType && descSize == 8) {
      TFileVersion v;
      for (int i = 0; i < 4; ++i)
        v[i] = static_cast<std::uint16_t>(file.Get(b, desc + 2 * i, 2));
      return v;
    }
    at = desc + PadTo(descSize, align);
    if (at > b.size())
      break;
  }
  return std::nullopt;
}

// The note areas named by the section headers, or else by the program headers.
std::vector<TArea> NoteAreas(TElfFile &file, const std::vector<unsigned char> &h, bool is64) {
  std::vector<TArea> areas;
  const int w = is64 ? 8 : 4;
  struct Table {
    std::uint64_t Offset, EntrySize, Count;
    std::uint32_t Type;
    bool Sections;
  };
  const Table tables[] = {
      {file.Get(h, is64 ? 0x28 : 0x20, w), file.Get(h, is64 ? 0x3A : 0x2E, 2),
       file.Get(h, is64 ? 0x3C : 0x30, 2), ShtNote, true},
      {file.Get(h, is64 ? 0x20 : 0x1C, w), file.Get(h, is64 ? 0x36 : 0x2A, 2),
       file.Get(h, is64 ? 0x38 : 0x2C, 2), PtNote, false}};
  for (const auto &t : tables) {
    const std::uint64_t minEntry = t.Sections ? (is64 ? 64 : 40) : (is64 ? 56 : 32);
    std::vector<unsigned char> e;
    if (t.Offset == 0 || t.Count == 0 || t.EntrySize < minEntry ||
        !file.Read(t.Offset, t.EntrySize * t.Count, e))
      continue;
    for (std::uint64_t i = 0; i < t.Count; ++i) {
      const std::size_t at = i * t.EntrySize;
      if (file.Get(e, at + (t.Sections ? 4 : 0), 4) != t.Type)
        continue;
      if (t.Sections)
        areas.push_back({file.Get(e, at + (is64 ? 0x18 : 0x10), w),
                         file.Get(e, at + (is64 ? 0x20 : 0x14), w),
                         file.Get(e, at + (is64 ? 0x30 : 0x20), w)});
      else
        areas.push_back({file.Get(e, at + (is64 ? 0x08 : 0x04), w),
                         file.Get(e, at + (is64 ? 0x20 : 0x10), w),
                         file.Get(e, at + (is64 ? 0x30 : 0x1C), w)});
    }
    if (!areas.empty())
      break;
  }
  return areas;
}

} // namespace

std::optional<TFileVersion> ReadFileVersion(const std::string &fileName) {
  TElfFile file(fileName);
  std::vector<unsigned char> h;
  if (!file.Read(0, 52, h) || h[0] != 0x7F || h[1] != 'E' || h[2] != 'L' || h[3] != 'F')
    return std::nullopt;
  const bool is64 = h[4] == 2;
  if ((h[4] != 1 && h[4] != 2) || (h[5] != 1 && h[5] != 2))
    return std::nullopt;
  file.BigEndian = h[5] == 2;
  if (is64 && !file.Read(0, 64, h))
    return std::nullopt;
  for (const auto &area : NoteAreas(file, h, is64)) {
    if (auto v = FindInArea(file, area))
      return v;
  }
  return std::nullopt;
}

std::string RunningProgramFile() { return "/proc/self/exe"; }

std::string ModuleFileOf(const void *address) {
  Dl_info info{};
  // A library names its own file; the main program may be named as it was started, perhaps
  // relative to a folder left long ago, so it is taken from /proc instead.
  if (dladdr(address, &info) != 0 && info.dli_fname && info.dli_fname[0] == '/')
    return info.dli_fname;
  return RunningProgramFile();
}
