#pragma once
// What the web toolchain's older C and C++ libraries lack, filled in so the engine and the game
// build unchanged for WebAssembly. The web build includes this before every source file; the
// desktop build never sees it.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <experimental/coroutine>

// C++20 coroutines live under std::experimental in this library (<coroutine> forwards here).
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

// Floating-point to_chars: the shortest decimal that reads back as the same float, which is what
// the library's own form gives.
inline to_chars_result to_chars(char* first, char* last, float value) {
  char buf[32];
  int n = 0;
  for (int precision = 1; precision <= 9; ++precision) {
    n = std::snprintf(buf, sizeof buf, "%.*g", precision, double(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  for (int i = 0; i < n; ++i) first[i] = buf[i];
  return {first + n, errc()};
}
}  // namespace std

// No atomic no-replace rename here: callers fall back to looking first, as on file systems
// without it.
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
#endif
inline int renameat2(int, const char*, int, const char*, unsigned) {
  errno = ENOSYS;
  return -1;
}
