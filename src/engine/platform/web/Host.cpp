#include "engine/platform/Host.h"

#include <emscripten.h>

#include <limits>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<int()> finish;
};
Loop gLoop;
std::function<void(bool)> gHidden;
std::map<std::string, std::function<double()>> gExposed;

// Time spent inside the game's frames, for the page's measurements.
double gBusyMs = 0;
long long gTicks = 0;

void Tick(void*) {
  const double start = emscripten_get_now();
  const bool more = gLoop.frame();
  gBusyMs += emscripten_get_now() - start;
  ++gTicks;
  if (more) return;
  emscripten_cancel_main_loop();
  const int code = gLoop.finish();
  Log::Infof("The game ended with code {}", code);
  EM_ASM({ if (Module.tracetintEnded) Module.tracetintEnded($0); }, code);
}

}  // namespace

bool Host::HasDisplay() { return true; }
bool Host::HasThreads() { return false; }
void Host::StorageChanged() {
  EM_ASM({ if (Module.tracetintSyncStorage) Module.tracetintSyncStorage(); });
}
void Host::Rest(double) {}

int Host::RunFrames(std::function<bool()> frame, std::function<int()> finish) {
  gLoop = {std::move(frame), std::move(finish)};
  Expose("busyMs", [] { return gBusyMs; });
  Expose("ticks", [] { return double(gTicks); });
  // 0: at the browser's own frame rate; true: main() stops here and never returns.
  emscripten_set_main_loop_arg(Tick, nullptr, 0, true);
  return 0;
}

void Host::OnPageHidden(std::function<void(bool)> f) { gHidden = std::move(f); }
void Host::Expose(const char* name, std::function<double()> read) { gExposed[name] = std::move(read); }

}  // namespace engine

// The page's visibilitychange and pagehide listeners call this (web/shell.js).
extern "C" EMSCRIPTEN_KEEPALIVE void tracetint_page_hidden(int hidden) {
  if (engine::gHidden) engine::gHidden(hidden != 0);
}

// Module.tracetintRead(name): the exposed number, or NaN for a name nobody exposed.
extern "C" EMSCRIPTEN_KEEPALIVE double tracetint_read(const char* name) {
  auto it = engine::gExposed.find(name ? name : "");
  return it == engine::gExposed.end() ? std::numeric_limits<double>::quiet_NaN() : it->second();
}
