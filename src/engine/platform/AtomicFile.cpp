#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/QuitSignal.h"

namespace engine {
namespace {

std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a regular file";
  if (S_ISFIFO(mode)) return "a pipe, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  return "not a regular file";
}

}  // namespace

std::optional<std::string> AtomicFile::Read(const std::string& path) {
  std::string whyNot;
  auto bytes = Read(path, whyNot);
  if (!bytes && !whyNot.empty()) Log::Warningf("Cannot read '{}': {}", path, whyNot);
  return bytes;
}

std::optional<std::string> AtomicFile::Read(const std::string& path, std::string& whyNot) {
  whyNot.clear();
  // Non-blocking, so a pipe or a device at the name cannot stall the open; it is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) whyNot = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    whyNot = KindOf(st.st_mode);
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      // A read stuck on a slow file system ends when the player asks the game to quit.
      if (errno == EINTR && !QuitSignal::Pending()) continue;
      whyNot = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, size_t(n));
  }
  ::close(fd);
  return out;
}

bool AtomicFile::Write(const std::string& path, std::string_view bytes) {
  // Writers of one file share its temporary name, so writes from several threads take turns.
  static std::mutex writing;
  std::lock_guard lock(writing);
  AtomicFile f(path);
  return f.WriteTemp(bytes) && f.Commit();
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)), temp_(path_ + ".tmp") {}

AtomicFile::~AtomicFile() {
  if (tempWritten_) ::unlink(temp_.c_str());
}

int AtomicFile::CreateTemp() {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  const std::string usual = path_ + ".tmp";
  // A leftover of a crash is ours to replace; anything else there (a link, a folder, another
  // user's file) is left alone and a name of our own is used instead.
  struct stat st {};
  if (::lstat(usual.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) ::unlink(usual.c_str());
  temp_ = usual;
  int fd = ::open(temp_.c_str(), kFlags, 0644);
  for (int n = 1; fd < 0 && errno == EEXIST && n <= 100; ++n) {
    temp_ = fmt::format("{}-{}-{}", usual, ::getpid(), n);
    fd = ::open(temp_.c_str(), kFlags, 0644);
  }
  return fd;
}

bool AtomicFile::WriteTemp(std::string_view bytes) {
  int fd = CreateTemp();
  if (fd < 0) {
    Log::Errorf("Cannot write '{}': cannot create '{}': {}", path_, temp_, std::strerror(errno));
    return false;
  }
  tempWritten_ = true;
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    Log::Errorf("Cannot write '{}' (through '{}'): {}; the previous file is kept", path_, temp_, std::strerror(err));
    ::unlink(temp_.c_str());
    tempWritten_ = false;
  }
  return ok;
}

bool AtomicFile::Commit() {
  if (!tempWritten_) return false;
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    Log::Errorf("Cannot replace '{}' with '{}': {}; the previous file is kept", path_, temp_, std::strerror(errno));
    return false;  // the destructor removes the temporary file
  }
  tempWritten_ = false;
  // Without this the rename itself may be lost in a power cut.
  int dir = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    if (::fsync(dir) != 0) Log::Warningf("Cannot flush the folder of '{}': {}", path_, std::strerror(errno));
    ::close(dir);
  }
  return true;
}

}  // namespace engine
