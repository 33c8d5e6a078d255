// The temporary file of an atomic write: it is not inherited by programs started while it is being
// written, and it takes the old file's permissions or the write is refused. This program stands in
// for the C library's fchmod, so it sees the temporary file's descriptor and can make the copy
// of the permissions fail.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "../../support/MessageOf.h"
#include "../../support/TempFolder.h"
#include "sysutils/AtomicFile.h"

namespace {

struct TChmodSpy {
  int Calls = 0;
  bool CloseOnExec = false;
  int FailWith = 0; // an errno to fail with, 0 to change the mode
} Spy;

} // namespace

extern "C" int fchmod(int fd, mode_t mode) noexcept {
  ++Spy.Calls;
  Spy.CloseOnExec = (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
  if (Spy.FailWith != 0) {
    errno = Spy.FailWith;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fchmod, fd, mode));
}

namespace {

mode_t ModeOf(const std::string &file) {
  struct stat info {};
  ::stat(file.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(AtomicFile, TheTemporaryFileIsClosedOnExecAndTakesTheOldPermissions) {
  TempFolder folder;
  const std::string file = folder.File("Currency.dat");
  Spy = {};
  WriteFileAtomically(file, "first");
  EXPECT_EQ(Spy.Calls, 1);
  EXPECT_TRUE(Spy.CloseOnExec);
  EXPECT_EQ(ModeOf(file), 0644u);
  ::chmod(file.c_str(), 0600);
  WriteFileAtomically(file, "second");
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(TempFolder::Read(file), "second");
}

TEST(AtomicFile, APermissionCopyThatFailsRefusesTheWriteAndKeepsTheOldFile) {
  TempFolder folder;
  const std::string file = folder.File("Currency.dat");
  WriteFileAtomically(file, "old content");
  Spy = {};
  Spy.FailWith = EPERM;
  EXPECT_EQ(MessageOf([&] { WriteFileAtomically(file, "new content"); }),
            "Cannot create file \"" + file + "\". Operation not permitted");
  Spy = {};
  EXPECT_EQ(TempFolder::Read(file), "old content");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
      << "the temporary file is gone";
}

} // namespace
