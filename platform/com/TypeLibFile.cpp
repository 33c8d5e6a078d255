/*
 * Reads the type library embedded in a library file, or in a file's bytes in memory: the ELF note
 * search locates the note, FromLookup checks it and parses the text after its resource number.
 */
#include "com/TypeLibFile.h"

#include "com/TypeLibText.h"
#include "ui/ElfNotes.h"

#include <fstream>

namespace {

// Type libraries are small; a larger note area is refused before anything is read.
constexpr std::uint64_t MaxTypeLibArea = 16u << 20;

// Turns each way the note search can fail into its message, then parses; the parser's errors are
// raised again with the file name in front.
TTypeLibrary FromLookup(const TElfNoteLookup &found, const std::string &name) {
  if (found.Status == TElfNoteStatus::NotElf)
    throw ETypeLibError("'" + name + "' is not a library file");
  const auto &d = found.Note.Desc;
  if (found.Status == TElfNoteStatus::NotFound || d.size() < 4)
    throw ETypeLibError("'" + name + "' carries no type library");
  // The resource number is read in the file's own byte order: little-endian bytes 01 00 00 00 give
  // 1.
  const std::uint32_t resource =
      found.Note.BigEndian
          ? std::uint32_t(d[0]) << 24 | std::uint32_t(d[1]) << 16 | std::uint32_t(d[2]) << 8 | d[3]
          : std::uint32_t(d[3]) << 24 | std::uint32_t(d[2]) << 16 | std::uint32_t(d[1]) << 8 | d[0];
  if (resource != TypeLibResourceId)
    throw ETypeLibError("'" + name + "' carries no type library");
  try {
    return ParseTypeLibrary(std::string_view(reinterpret_cast<const char *>(d.data()) + 4, d.size() - 4));
  } catch (const ETypeLibError &e) {
    throw ETypeLibError("'" + name + "': " + e.Message());
  }
}

} // namespace

TTypeLibrary ReadTypeLibraryFile(const std::string &fileName) {
  // Checked first so that an unreadable file is reported as such, not as a file that is not a
  // library.
  if (!std::ifstream(fileName, std::ios::binary))
    throw ETypeLibError("Cannot open file '" + fileName + "'");
  return FromLookup(FindElfNote(fileName, "Valutrix", TypeLibNoteType, MaxTypeLibArea), fileName);
}

TTypeLibrary ReadTypeLibraryImage(std::string_view bytes, const std::string &name) {
  return FromLookup(FindElfNoteInBytes(bytes, "Valutrix", TypeLibNoteType, MaxTypeLibArea), name);
}

TTypeLibrary ParseEmbeddedTypeLibrary(const unsigned char *text, unsigned long size) {
  return ParseTypeLibrary(std::string_view(reinterpret_cast<const char *>(text), size));
}
