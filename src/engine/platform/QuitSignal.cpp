#include "engine/platform/QuitSignal.h"

#include <csignal>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
volatile std::sig_atomic_t gPending = 0;
void OnSignal(int) { gPending = 1; }
}  // namespace

void QuitSignal::Install() {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART: a call blocked when the signal comes returns, so a stuck read cannot keep the
  // game from quitting (our own loops retry only while no quit is pending).
  sa.sa_flags = 0;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

bool QuitSignal::Pending() { return gPending != 0; }
void QuitSignal::Clear() { gPending = 0; }

void QuitSignal::Attach(World& w) {
  w.AddHook(Phase::Input, [&w] {
    if (gPending && !w.quitRequested()) {
      Log::Info("Quit signal received; quitting");
      w.RequestQuit();
    }
  });
}

}  // namespace engine
