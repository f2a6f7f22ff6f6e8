/*
 * Counts every pop and plays a short rumble on the first haptic device that can do one. The count
 * rises even when there is no such device.
 */
#include "engine/platform/Vibration.h"

#include <SDL.h>

#include <atomic>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kStrength = 0.5f;
constexpr Uint32 kPopMs = 40;

std::atomic<int> gCount{0};

struct Haptic {
  SDL_Haptic* device = nullptr;
  Haptic() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
      Log::Infof("Vibration unavailable ({}); pops are not felt", SDL_GetError());
      return;
    }
    for (int i = 0; i < SDL_NumHaptics() && !device; ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      // A device that opens but cannot rumble is closed again, and the search goes on.
      if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) device = h;
      else if (h) SDL_HapticClose(h);
    }
    if (!device) Log::Info("No vibration device; pops are not felt");
  }
};

// The static is built on the first Pop or hasDevice call, so the search and its log line happen
// once.
Haptic& Get() {
  static Haptic h;
  return h;
}

}  // namespace

void Vibration::Pop() {
  ++gCount;
  if (SDL_Haptic* h = Get().device)
    if (SDL_HapticRumblePlay(h, kStrength, kPopMs) != 0) Log::Warningf("Vibration failed: {}", SDL_GetError());
}

int Vibration::popCount() { return gCount; }
void Vibration::ResetCount() { gCount = 0; }
bool Vibration::hasDevice() { return Get().device != nullptr; }

}  // namespace engine
