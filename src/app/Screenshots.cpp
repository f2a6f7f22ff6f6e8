/*
 * Makes the output folder before the run, then names the image files due after each frame.
 */
#include "app/Screenshots.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace tracetint {

bool Screenshots::Prepare() {
  if (cl_.screenshotDir.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(cl_.screenshotDir, ec);
  if (ec || !std::filesystem::is_directory(cl_.screenshotDir)) {
    engine::Log::Errorf("Screenshot folder '{}' could not be made: {}", cl_.screenshotDir, ec.message());
    return false;
  }
  return true;
}

std::vector<std::string> Screenshots::PathsFor(long long frame, bool lastFrame) const {
  std::vector<std::string> out;
  // The test for a positive interval also prevents a modulo by zero. With 30, frame 60 gives
  // frame_000060.png; a last frame can yield both paths.
  if (cl_.screenshotEvery > 0 && frame % cl_.screenshotEvery == 0)
    out.push_back(fmt::format("{}/frame_{:06}.png", cl_.screenshotDir, frame));
  if (lastFrame && !cl_.screenshot.empty()) out.push_back(cl_.screenshot);
  return out;
}

}  // namespace tracetint
