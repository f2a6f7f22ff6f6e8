// The game's executable: parses the command line, then runs the game in a window or headless.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
  tracetint::CommandLine cl;
  std::string error;
  if (!cl.Parse(argc, argv, error) || (!cl.help && !cl.CheckAgainstMachine(error))) {
    std::fprintf(stderr, "tracetint: %s\n\n%s", error.c_str(), tracetint::CommandLine::Usage().c_str());
    return 2;
  }
  if (cl.help) {
    std::printf("%s", tracetint::CommandLine::Usage().c_str());
    return 0;
  }
  return tracetint::RunGame(cl);
}
