#pragma once
// The type library a library file carries embedded as its type library resource number 1 (an ELF
// note, owner "Valutrix", type 2: the resource number, 32-bit in the file's byte order, then the
// text form), read from the file without loading the library. cmake/TypeLibNote.cmake embeds it.
#include "com/TypeLibrary.h"

#include <string>
#include <string_view>

inline constexpr std::uint32_t TypeLibNoteType = 2;
inline constexpr std::uint32_t TypeLibResourceId = 1;

// Raises ETypeLibError naming the file: "Cannot open file '...'", "'...' is not a library file",
// "'...' carries no type library", or the reader's complaint about the embedded text.
TTypeLibrary ReadTypeLibraryFile(const std::string &fileName);
// The same over the bytes of a whole file in memory; name stands for the file in messages.
TTypeLibrary ReadTypeLibraryImage(std::string_view bytes, const std::string &name);
// The running library's own type library (the one the build embedded into it).
TTypeLibrary ParseEmbeddedTypeLibrary(const unsigned char *text, unsigned long size);
