/*
 * Desktop answers to the platform hooks: frames run in a plain blocking loop, and hooks that only
 * a browser page needs do nothing.
 */
#include "engine/platform/Host.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {

bool Host::HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }
bool Host::HasThreads() { return true; }
void Host::StorageChanged() {}
void Host::Rest(double seconds) {
  // Whole milliseconds only: 0.0169 s asks for 16.
  if (seconds > 0) SDL_Delay(Uint32(seconds * 1000.0));
}

int Host::RunFrames(std::function<bool()> frame, std::function<int()> finish) {
  while (frame()) {
  }
  return finish();
}

void Host::OnPageHidden(std::function<void(bool)>) {}
void Host::Expose(const char*, std::function<double()>) {}

}  // namespace engine
