#pragma once
// The version record of a built program or library: an ELF note, owner "Valutrix", type 1, whose
// descriptor is four 16-bit numbers (major, minor, release, build) in the file's byte order.
// cmake/VersionNote.cmake puts it into every program and library the build makes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr char VersionNoteOwner[] = "Valutrix";
inline constexpr std::uint32_t VersionNoteType = 1;

using TFileVersion = std::array<std::uint16_t, 4>;

// The version record of the file; nothing when the file cannot be read, is not an ELF file, is
// damaged or carries no record. The file is outside input: every offset and size is checked
// against the file's length before it is used.
std::optional<TFileVersion> ReadFileVersion(const std::string &fileName);

// The running program's file.
std::string RunningProgramFile();
// The file of the program or shared library whose code holds address.
std::string ModuleFileOf(const void *address);
