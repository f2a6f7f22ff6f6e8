#include "engine/platform/Vibration.h"

#include <emscripten.h>

#include "engine/core/Log.h"

// The browser's vibration call where it has one (most phones); elsewhere a log line, once.
namespace engine {
namespace {

constexpr int kPopMs = 40;
int gCount = 0;

bool Available() {
  static const bool has = [] {
    bool h = EM_ASM_INT({ return typeof navigator.vibrate === 'function' ? 1 : 0; }) != 0;
    if (!h) Log::Info("This browser cannot vibrate; pops are not felt");
    return h;
  }();
  return has;
}

}  // namespace

void Vibration::Pop() {
  ++gCount;
  // Browsers refuse before the first touch and answer false; nothing to report then.
  if (Available()) EM_ASM({ navigator.vibrate($0); }, kPopMs);
}

int Vibration::popCount() { return gCount; }
void Vibration::ResetCount() { gCount = 0; }
bool Vibration::hasDevice() { return Available(); }

}  // namespace engine
