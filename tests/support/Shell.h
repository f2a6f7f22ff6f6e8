#pragma once
// Runs a shell command line for tests that start the game's executable, with stderr folded into
// the output.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace game_test {

struct RunResult {
  int code = -1;  // the exit status; -1 when it did not exit normally or could not start
  std::string output;
};

inline RunResult Shell(const std::string& cmd) {
  RunResult r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace game_test
