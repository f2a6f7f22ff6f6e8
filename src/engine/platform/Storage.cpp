/*
 * Maps plain file names onto one folder and does whole-file operations there. The folder is chosen
 * on first use unless SetFolder came earlier, and a mutex guards that choice. Each operation
 * checks the name before it touches the disk. Reads and writes go through AtomicFile, and a
 * successful change then calls Host::StorageChanged so the platform can make it last.
 */
#include "engine/platform/Storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Host.h"

namespace engine {
namespace {

std::mutex gMutex;
std::string gFolder;
bool gResolved = false;

// A failure is only logged; callers go on with the folder regardless.
void EnsureExists(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Log::Errorf("Cannot create the storage folder '{}': {}", folder, ec.message());
}

}  // namespace

std::string Storage::DefaultFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TRACETINT_DATA_DIR"); env && *env) return env;
  if (char* pref = SDL_GetPrefPath("tracetint", "tracetint")) {
    std::string s = pref;
    // SDL allocated the path, so it is copied first and then released with SDL's own free.
    SDL_free(pref);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
  }
  Log::Warningf("No per-user folder available ({}); storing data in ./data", SDL_GetError());
  return "data";
}

const std::string& Storage::Folder() {
  std::lock_guard lock(gMutex);
  if (!gResolved) {
    gFolder = DefaultFolder();
    EnsureExists(gFolder);
    gResolved = true;
  }
  return gFolder;
}

// Trailing slashes go because PathOf adds its own separator, but a lone "/" stays: "/tmp/a//"
// becomes "/tmp/a".
void Storage::SetFolder(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  EnsureExists(folder);
  std::lock_guard lock(gMutex);
  gFolder = std::move(folder);
  gResolved = true;
}

bool Storage::IsValidName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::string Storage::PathOf(std::string_view name) {
  if (!IsValidName(name)) {
    Log::Errorf("Refused storage file name '{}': names must not contain folders", name);
    return {};
  }
  return Folder() + "/" + std::string(name);
}

std::optional<std::string> Storage::Read(std::string_view name) {
  std::string path = PathOf(name);
  if (path.empty()) return std::nullopt;
  return AtomicFile::Read(path);
}

std::optional<std::string> Storage::Read(std::string_view name, std::string& whyNot) {
  whyNot.clear();
  std::string path = PathOf(name);
  if (path.empty()) {
    whyNot = "not a plain file name";
    return std::nullopt;
  }
  return AtomicFile::Read(path, whyNot);
}

bool Storage::Write(std::string_view name, std::string_view bytes) {
  std::string path = PathOf(name);
  if (path.empty() || !AtomicFile::Write(path, bytes)) return false;
  Host::StorageChanged();
  return true;
}

bool Storage::Exists(std::string_view name) {
  if (!IsValidName(name)) return false;
  struct stat st {};
  // stat follows links, so a link to a regular file counts, while a folder does not.
  return ::stat((Folder() + "/" + std::string(name)).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Storage::Remove(std::string_view name) {
  std::string path = PathOf(name);
  if (path.empty()) return false;
  if (::unlink(path.c_str()) == 0) {
    Host::StorageChanged();
    return true;
  }
  // A file that was already missing also returns false, but without a log line.
  if (errno != ENOENT) Log::Warningf("Cannot remove '{}': {}", path, std::strerror(errno));
  return false;
}

bool Storage::Occupied(std::string_view name) {
  if (!IsValidName(name)) return false;
  struct stat st {};
  // lstat looks at the link itself, so even a link whose target is gone occupies the name.
  return ::lstat((Folder() + "/" + std::string(name)).c_str(), &st) == 0;
}

bool Storage::Rename(std::string_view from, std::string_view to, std::string& whyNot) {
  whyNot.clear();
  if (!IsValidName(from) || !IsValidName(to)) {
    whyNot = "not a plain file name";
    return false;
  }
  const std::string a = Folder() + "/" + std::string(from), b = Folder() + "/" + std::string(to);
  // The kernel checks and renames in one step, so nothing can appear at the target in between.
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) {
    Host::StorageChanged();
    return true;
  }
  if (errno == EINVAL || errno == ENOSYS) {
    // A file system without the no-replace form: look first (a race only with ourselves).
    if (Occupied(to)) {
      // Occupied leaves no useful errno when it finds something; this gives the shared exit below
      // its reason.
      errno = EEXIST;
    } else if (::rename(a.c_str(), b.c_str()) == 0) {
      Host::StorageChanged();
      return true;
    }
  }
  whyNot = std::strerror(errno);
  return false;
}

}  // namespace engine
