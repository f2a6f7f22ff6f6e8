#pragma once
// Where tests write what they leave behind (pictures for a person to look at, files the game reads
// back): <build>/test-output/<run>/, never the source tree or a fixed name under the temporary
// folder. <run> is TRACETINT_TEST_RUN when set (scripts/test sets one per run, so one run's
// pictures sit together), else this process's start time and id; either way two runs from one
// build, or two builds, never write over each other. Runs older than two days are removed when a
// new one starts, so the build folder does not grow without end.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace test_support {

namespace detail {
inline std::string RunName() {
  // Only a plain name is taken: it must not lead out of the output folder, and tests put these
  // paths into shell command lines.
  if (const char* run = std::getenv("TRACETINT_TEST_RUN"); run && *run) {
    const std::string name(run);
    const bool plain = name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") ==
                       std::string::npos;
    if (plain && name.find_first_not_of('.') != std::string::npos) return name;
  }
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  return std::string(stamp) + "-" + std::to_string(::getpid());
}

inline void RemoveOldRuns(const std::filesystem::path& root, const std::filesystem::path& keep) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto cutoff = fs::file_time_type::clock::now() - std::chrono::hours(48);
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (it->path() != keep && it->is_directory(ignored) && it->last_write_time(ignored) < cutoff)
      fs::remove_all(it->path(), ignored);
  }
}
}  // namespace detail

// This run's output folder, made on first use.
inline const std::filesystem::path& RunFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path root = std::filesystem::path(TRACETINT_BINARY_DIR) / "test-output";
    std::filesystem::path run = root / detail::RunName();
    std::filesystem::create_directories(run);
    detail::RemoveOldRuns(root, run);
    return run;
  }();
  return folder;
}

// A file or folder name inside this run's output folder.
inline std::filesystem::path OutputPath(std::string_view name) { return RunFolder() / name; }

}  // namespace test_support
