#include "sysutils/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sysutils/Exceptions.h"

namespace {

std::string Reason() {
  return std::strerror(errno);
}

// Closes a descriptor and, unless released, removes the temporary file it was writing.
class TTempFile {
public:
  TTempFile(int fd, std::string path) : FFd(fd), FPath(std::move(path)) {}
  ~TTempFile() {
    if (FFd >= 0)
      ::close(FFd);
    if (!FPath.empty())
      ::unlink(FPath.c_str());
  }
  TTempFile(const TTempFile &) = delete;
  TTempFile &operator=(const TTempFile &) = delete;
  int Fd() const { return FFd; }
  const std::string &Path() const { return FPath; }
  bool Close() {
    const int fd = FFd;
    FFd = -1;
    return ::close(fd) == 0;
  }
  void Release() { FPath.clear(); }

private:
  int FFd;
  std::string FPath;
};

std::string FolderOf(const std::string &fileName) {
  const auto slash = fileName.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : fileName.substr(0, slash);
}

void WriteAll(const TTempFile &file, std::string_view bytes, const std::string &fileName) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(file.Fd(), bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      throw EWriteError(fileName, "Cannot write file \"" + fileName + "\". " +
                                      (written < 0 ? Reason() : std::string("No space left")));
    done += static_cast<std::size_t>(written);
  }
}

void SyncFolder(const std::string &folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd); // makes the rename itself durable; a failure here loses nothing
    ::close(fd);
  }
}

} // namespace

std::string ReadWholeFile(const std::string &fileName) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw EFOpenError(fileName, "Cannot open file \"" + fileName + "\". " + Reason());
  TTempFile guard(fd, {});
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    throw EFOpenError(fileName, "Cannot open file \"" + fileName + "\". Not a regular file");
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      throw EReadError(fileName, "Cannot read file \"" + fileName + "\". " + Reason());
    if (got == 0)
      break; // the file shrank while being read
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

void WriteFileAtomically(const std::string &fileName, std::string_view bytes) {
  std::string pattern =
      FolderOf(fileName) + "/." + fileName.substr(fileName.find_last_of('/') + 1) + ".XXXXXX";
  // Close-on-exec: a program started meanwhile must not inherit the half-written file.
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0)
    throw EFCreateError(fileName, "Cannot create file \"" + fileName + "\". " + Reason());
  TTempFile temp(fd, pattern);
  // The new file keeps the old one's permissions; one that cannot take them is not written, as
  // a data file that silently became private (or public) would be worse than a refused save.
  struct stat old {};
  if (::fchmod(fd, ::stat(fileName.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644) != 0)
    throw EFCreateError(fileName, "Cannot create file \"" + fileName + "\". " + Reason());
  WriteAll(temp, bytes, fileName);
  if (::fsync(temp.Fd()) != 0 || !temp.Close())
    throw EWriteError(fileName, "Cannot write file \"" + fileName + "\". " + Reason());
  if (::rename(temp.Path().c_str(), fileName.c_str()) != 0)
    throw EWriteError(fileName, "Cannot write file \"" + fileName + "\". " + Reason());
  temp.Release();
  SyncFolder(FolderOf(fileName));
}
