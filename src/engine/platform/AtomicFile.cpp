#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/core/Log.h"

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

}  // namespace

std::optional<std::string> AtomicFile::Read(const std::string& path) {
  std::string whyNot;
  auto bytes = Read(path, whyNot);
  if (!bytes && !whyNot.empty()) Log::Warningf("Cannot read '{}': {}", path, whyNot);
  return bytes;
}

std::optional<std::string> AtomicFile::Read(const std::string& path, std::string& whyNot) {
  whyNot.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) whyNot = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    whyNot = S_ISDIR(st.st_mode) ? "a folder, not a regular file" : "not a regular file";
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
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

bool AtomicFile::WriteTemp(std::string_view bytes) {
  int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Errorf("Cannot write '{}': {}", path_, std::strerror(errno));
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
    Log::Errorf("Cannot write '{}': {}; the previous file is kept", path_, std::strerror(err));
    ::unlink(temp_.c_str());
    tempWritten_ = false;
  }
  return ok;
}

bool AtomicFile::Commit() {
  if (!tempWritten_) return false;
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    Log::Errorf("Cannot replace '{}': {}; the previous file is kept", path_, std::strerror(errno));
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
