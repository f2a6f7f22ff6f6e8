#pragma once
#include "app/CommandLine.h"

namespace tracetint {

// Runs the game until it quits; returns the process exit code.
int RunGame(const CommandLine& cl);

}  // namespace tracetint
