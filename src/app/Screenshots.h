#pragma once
// Which frames the executable captures (--screenshot after the last, --screenshot-dir every N)
// and where each one goes.
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace tracetint {

class Screenshots {
 public:
  explicit Screenshots(const CommandLine& cl) : cl_(cl) {}
  // Makes the folder for --screenshot-dir; false (logged) when it cannot be made.
  bool Prepare();
  // Paths to write after the given frame (1-based); lastFrame when the run ends with it.
  std::vector<std::string> PathsFor(long long frame, bool lastFrame) const;
  bool any() const { return !cl_.screenshot.empty() || cl_.screenshotEvery > 0; }

 private:
  const CommandLine& cl_;
};

}  // namespace tracetint
