#pragma once
// Two levels of error. Bad content, files and other outside bytes are logged and the game carries
// on (engine::Log). A programmer's mistake (a call that breaks a stated precondition) is checked
// here: in checked builds it stops the program with a message for the caller, so the mistake is
// found where it is made; in release builds it keeps the release behaviour, a log line and the
// caller's fallback, so a player never loses a game to it.
//
// Checks are on in debug builds and wherever TRACETINT_CHECKS is defined (the sanitizer build
// defines it, since it builds with NDEBUG).
//
//   if (!ENGINE_CHECK(target, "Tween: a null target; bind the tween to a live object")) return {};
//   ENGINE_ASSERT(index < size_, "Pool: index {} past the end ({})", index, size_);
//
// Never check outside bytes this way: a damaged file is not a programmer's mistake.
#include <string>
#include <string_view>
#include <fmt/format.h>

#if defined(TRACETINT_CHECKS) || !defined(NDEBUG)
#define ENGINE_CHECKS_ON 1
#else
#define ENGINE_CHECKS_ON 0
#endif

namespace engine {

inline constexpr bool kChecksOn = ENGINE_CHECKS_ON;

namespace detail {
// Prints "file:line: check failed (expr): message" to stderr and aborts.
[[noreturn]] void CheckFailed(const char* file, int line, const char* expr, std::string_view message);
// Logs the message as an error (the release build's answer to a failed check).
void CheckLogged(std::string_view message);
}  // namespace detail

}  // namespace engine

#if ENGINE_CHECKS_ON
// True when the condition holds; otherwise stops the program.
#define ENGINE_CHECK(cond, ...)                                                            \
  (static_cast<bool>(cond) ? true                                                          \
                           : (::engine::detail::CheckFailed(__FILE__, __LINE__, #cond,     \
                                                            ::fmt::format(__VA_ARGS__)),   \
                              false))
// Stops the program when the condition fails; nothing at all in release builds.
#define ENGINE_ASSERT(cond, ...) static_cast<void>(ENGINE_CHECK(cond, __VA_ARGS__))
#else
// True when the condition holds; otherwise logs the message as an error and returns false.
#define ENGINE_CHECK(cond, ...) \
  (static_cast<bool>(cond) ? true : (::engine::detail::CheckLogged(::fmt::format(__VA_ARGS__)), false))
// Type-checks its arguments without evaluating them.
#define ENGINE_ASSERT(cond, ...)                               \
  do {                                                         \
    if (false) {                                               \
      static_cast<void>(static_cast<bool>(cond));              \
      static_cast<void>(::fmt::format(__VA_ARGS__));           \
    }                                                          \
  } while (0)
#endif
