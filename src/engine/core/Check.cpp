/*
 * Ends the program with a message on stderr for a fatal check, or just logs the message for a mild
 * one.
 */
#include "engine/core/Check.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine::detail {

void CheckFailed(const char* file, int line, const char* expr, std::string_view message) {
  // The precision is needed because a string_view may lack a terminator.
  std::fprintf(stderr, "%s:%d: check failed (%s): %.*s\n", file, line, expr, int(message.size()),
               message.data());
  std::fflush(stderr);
  std::abort();
}

void CheckLogged(std::string_view message) { Log::Error(message); }

}  // namespace engine::detail
