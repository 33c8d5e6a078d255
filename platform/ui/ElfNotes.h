#pragma once
// Notes in the files of programs and shared libraries: records the build puts into a file (its
// version, its type library) that are read back from the file without loading it.
//
// Accepted layout: the ELF header (magic 7F 'E' 'L' 'F', class 32 or 64 bit, either byte order);
// the note areas are the sections of type SHT_NOTE and, for a file without section headers, the
// segments of type PT_NOTE. A note area is a run of notes: namesz, descsz, type (32-bit each), the
// name padded to 4 bytes, the descriptor padded to the area's alignment (4, or 8 when so aligned).
// The file is outside input: every offset and size is checked against its length before use.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TElfNote {
  std::vector<std::uint8_t> Desc;
  bool BigEndian = false; // the file's byte order, in which the descriptor's numbers are written
};

enum class TElfNoteStatus { Found, NotFound, NotElf };

struct TElfNoteLookup {
  TElfNoteStatus Status = TElfNoteStatus::NotElf;
  TElfNote Note;
};

// The first note of that owner and type in a note area of at most maxArea bytes.
TElfNoteLookup FindElfNote(const std::string &fileName, std::string_view owner, std::uint32_t type,
                           std::uint64_t maxArea);
// The same in the bytes of a whole file held in memory.
TElfNoteLookup FindElfNoteInBytes(std::string_view bytes, std::string_view owner, std::uint32_t type,
                                  std::uint64_t maxArea);
