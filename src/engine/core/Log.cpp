/*
 * Stores lines in one process-wide list and copies some to the standard streams. Write, Clear and
 * both Contains overloads take the same mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex gMutex;  // asset loader threads may log
std::vector<LogLine> gLines;
bool gEcho = false;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(gMutex);
  // At 20000 lines the oldest 2000 go at once, so the costly shift of the vector is not repeated
  // for every new line.
  if (gLines.size() >= kMaxLines) gLines.erase(gLines.begin(), gLines.begin() + kMaxLines / 10);
  gLines.push_back({level, std::string(text)});
  // Errors are printed whatever the echo setting; debug lines are only stored.
  if (level == LogLevel::Error) {
    std::fprintf(stderr, "error: %.*s\n", int(text.size()), text.data());
  } else if (gEcho && level != LogLevel::Debug) {
    std::fprintf(stdout, "%s%.*s\n", level == LogLevel::Warning ? "warning: " : "", int(text.size()), text.data());
    std::fflush(stdout);
  }
}

const std::vector<LogLine>& Log::Lines() { return gLines; }

void Log::Clear() {
  std::lock_guard lock(gMutex);
  gLines.clear();
}

bool Log::Contains(std::string_view text) {
  std::lock_guard lock(gMutex);
  for (auto& l : gLines)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

bool Log::Contains(LogLevel level, std::string_view text) {
  std::lock_guard lock(gMutex);
  for (auto& l : gLines)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

void Log::SetEcho(bool on) { gEcho = on; }

}  // namespace engine
