#pragma once
// The engine log: every line is kept in memory (tests read it) and errors also go to stderr.
// Debug lines are diagnostics for developers: kept like the others, never shown to the player.
#include <string>
#include <string_view>
#include <vector>
#include <fmt/format.h>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  template <class... A>
  static void Debugf(fmt::format_string<A...> f, A&&... a) { Debug(fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

  static const std::vector<LogLine>& Lines();
  static void Clear();
  // True when some kept line contains the text (at the given level, or any level).
  static bool Contains(std::string_view text);
  static bool Contains(LogLevel level, std::string_view text);
  // Info and warning lines go to stdout too when set (the executable sets it; tests do not).
  static void SetEcho(bool on);
  // Lines beyond this many are dropped from the front so a long run cannot grow without bound.
  static constexpr size_t kMaxLines = 20000;
};

}  // namespace engine
