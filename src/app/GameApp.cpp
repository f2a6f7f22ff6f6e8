#include "app/GameApp.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Storage.h"

namespace tracetint {

int RunGame(const CommandLine& cl) {
  engine::Log::SetEcho(true);
  engine::QuitSignal::Install();
  if (!cl.dataDir.empty()) engine::Storage::SetFolder(cl.dataDir);
  if (cl.network >= 0) engine::Network::Force(cl.network ? engine::Reachability::LocalNetwork : engine::Reachability::None);
  bool headless = cl.headless || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"));
  if (headless && !cl.headless) engine::Log::Info("No display found: running headless");
  engine::World world;
  engine::QuitSignal::Attach(world);
  if (!world.LoadScene(cl.scene)) engine::Log::Warningf("Scene '{}' could not be loaded; running an empty scene", cl.scene);
  long long frames = cl.frames < 0 && headless ? 600 : cl.frames;
  for (long long f = 0; frames < 0 || f < frames; ++f) {
    if (world.quitRequested()) break;
    world.Step(1.0f / 60.0f);
  }
  world.NotifyQuit();
  engine::Log::Infof("Ran {} frames", world.frameCount());
  return 0;
}

}  // namespace tracetint
