#include "app/GameApp.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace tracetint {
namespace {
volatile std::sig_atomic_t gQuitSignal = 0;
void OnSignal(int) { gQuitSignal = 1; }
}  // namespace

int RunGame(const CommandLine& cl) {
  engine::Log::SetEcho(true);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  bool headless = cl.headless || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"));
  if (headless && !cl.headless) engine::Log::Info("No display found: running headless");
  engine::World world;
  if (!world.LoadScene(cl.scene)) engine::Log::Warningf("Scene '{}' could not be loaded; running an empty scene", cl.scene);
  long long frames = cl.frames < 0 && headless ? 600 : cl.frames;
  for (long long f = 0; frames < 0 || f < frames; ++f) {
    if (gQuitSignal) world.RequestQuit();
    if (world.quitRequested()) break;
    world.Step(1.0f / 60.0f);
  }
  world.NotifyQuit();
  engine::Log::Infof("Ran {} frames", world.frameCount());
  return 0;
}

}  // namespace tracetint
