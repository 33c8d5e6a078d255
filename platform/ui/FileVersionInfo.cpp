// Reads the version note of an ELF file; the notes themselves are found by ElfNotes.
#include "ui/FileVersionInfo.h"

#include "ui/ElfNotes.h"

#include <dlfcn.h>

namespace {
constexpr std::uint64_t MaxNoteArea = 1 << 20; // version notes are tiny; skip anything huge
}

std::optional<TFileVersion> ReadFileVersion(const std::string &fileName) {
  const TElfNoteLookup found = FindElfNote(fileName, VersionNoteOwner, VersionNoteType, MaxNoteArea);
  if (found.Status != TElfNoteStatus::Found || found.Note.Desc.size() != 8)
    return std::nullopt;
  const auto &d = found.Note.Desc;
  TFileVersion v;
  for (int i = 0; i < 4; ++i)
    v[i] = static_cast<std::uint16_t>(found.Note.BigEndian ? d[2 * i] << 8 | d[2 * i + 1]
                                                           : d[2 * i + 1] << 8 | d[2 * i]);
  return v;
}

std::string RunningProgramFile() {
  return "/proc/self/exe";
}

std::string ModuleFileOf(const void *address) {
  Dl_info info{};
  // A library names its own file; the main program may be named as it was started, perhaps
  // relative to a folder left long ago, so it is taken from /proc instead.
  if (dladdr(address, &info) != 0 && info.dli_fname && info.dli_fname[0] == '/')
    return info.dli_fname;
  return RunningProgramFile();
}
