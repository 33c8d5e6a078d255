#pragma once
// Test support: the bytes of a small ELF file that carries one note, so tests of the version
// routines and of the type-library reader need no built program. Header-only; product code never includes it.
#include "ui/FileVersionInfo.h"

#include <cstdint>
#include <string>

namespace elfnote {

inline void Put(std::string &b, std::size_t at, std::uint64_t v, int width) {
  for (int i = 0; i < width; ++i)
    b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 64-bit little-endian file with a null section and one SHT_NOTE section holding one note of
// the given owner, type and descriptor bytes.
inline std::string ImageWithDescriptor(const std::string &owner, std::uint32_t type,
                                       const std::string &desc) {
  const std::size_t nameSize = owner.size() + 1;
  const std::size_t paddedName = (nameSize + 3) / 4 * 4;
  const std::size_t paddedDesc = (desc.size() + 3) / 4 * 4;
  const std::size_t noteAt = 64, noteSize = 12 + paddedName + paddedDesc;
  const std::size_t sectionsAt = noteAt + noteSize;
  std::string b(sectionsAt + 2 * 64, '\0');
  b.replace(0, 4,
            "\x7F"
            "ELF");
  b[4] = 2; // 64-bit
  b[5] = 1; // little-endian
  b[6] = 1;
  Put(b, 0x10, 2, 2);          // executable
  Put(b, 0x12, 62, 2);         // x86-64
  Put(b, 0x28, sectionsAt, 8); // section headers
  Put(b, 0x34, 64, 2);
  Put(b, 0x3A, 64, 2);
  Put(b, 0x3C, 2, 2);
  Put(b, noteAt, nameSize, 4);
  Put(b, noteAt + 4, desc.size(), 4);
  Put(b, noteAt + 8, type, 4);
  b.replace(noteAt + 12, owner.size(), owner);
  b.replace(noteAt + 12 + paddedName, desc.size(), desc);
  const std::size_t note = sectionsAt + 64;
  Put(b, note + 4, 7, 4); // SHT_NOTE
  Put(b, note + 0x18, noteAt, 8);
  Put(b, note + 0x20, noteSize, 8);
  Put(b, note + 0x30, 4, 8);
  return b;
}

// The same with a version record's descriptor: the four numbers.
inline std::string Image(TFileVersion version, const std::string &owner = VersionNoteOwner,
                         std::uint32_t type = VersionNoteType) {
  std::string desc(8, '\0');
  for (int i = 0; i < 4; ++i)
    Put(desc, 2 * i, version[i], 2);
  return ImageWithDescriptor(owner, type, desc);
}

} // namespace elfnote
