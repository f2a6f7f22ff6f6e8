#include "app/GameApp.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/Monkey.h"
#include "app/RenderTestScene.h"
#include "app/Screenshots.h"
#include "data/RecordPrinter.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Storage.h"
#include "engine/platform/Window.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Keyboard.h"
#include "game/GameManager.h"

namespace tracetint {
namespace {
constexpr float kFrame = 1.0f / 60.0f;

void LoadStartScene(engine::World& world, const std::string& scene) {
  if (scene != "RenderTest" && world.LoadScene(scene)) return;
  if (scene != "RenderTest") engine::Log::Warningf("Scene '{}' could not be loaded; showing the render test scene", scene);
  BuildRenderTestScene(world);
}

// The window's icon is the pen of the pen-skin prize, from the baked art.
void SetWindowIcon(engine::Window& window) {
  const std::string path = engine::Paths::ResourcesRoot() + "/UI/pen_receive_1.png";
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::PixelImage icon = bytes.empty() ? engine::PixelImage{} : engine::Png::Decode(bytes.data(), bytes.size(), path);
  if (icon.empty() || !window.SetIcon(icon.width, icon.height, icon.rgba.data()))
    engine::Log::Infof("The window keeps the default icon ({} was not read)", path);
}

// Keyboard typing goes to the UI's input fields.
void ConnectKeyboard(engine::EventPump& pump, engine::World& world) {
  auto& keys = world.GetSystem<engine::Keyboard>();
  pump.onText = [&keys](const std::string& s) { keys.Type(s); };
  pump.onEditKey = [&keys](engine::EditKey k) {
    keys.Press(k == engine::EditKey::Backspace ? engine::KeyboardKey::Backspace
               : k == engine::EditKey::Enter   ? engine::KeyboardKey::Enter
                                               : engine::KeyboardKey::Escape);
  };
}
}  // namespace

int RunGame(const CommandLine& cl) {
  engine::Resources::UseOneHeap();
  engine::Log::SetEcho(true);
  engine::QuitSignal::Install();
  if (!cl.dataDir.empty()) engine::Storage::SetFolder(cl.dataDir);
  if (cl.printRecord) return RecordPrinter::Print(stdout, stderr);
  if (!cl.jumpLevel.empty()) GameManager::JumpLevelOnStart = cl.jumpLevel;
  if (cl.network >= 0) engine::Network::Force(cl.network ? engine::Reachability::LocalNetwork : engine::Reachability::None);
  bool headless = cl.headless || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"));
  if (headless && !cl.headless) engine::Log::Info("No display found: running headless");

  std::unique_ptr<engine::Window> window;
  if (!headless) {
    window = engine::Window::Open(cl.windowWidth, cl.windowHeight, "Trace & Tint");
    if (!window) engine::Log::Warning("No window could be opened: running headless");
    headless = !window;
  }
  if (headless) engine::Screen::SetSize(engine::Screen::kReferenceWidth, engine::Screen::kReferenceHeight);

  engine::World world;
  engine::QuitSignal::Attach(world);
  auto& render = world.GetSystem<engine::RenderSystem>();
  world.GetSystem<engine::EventSystem>();
  engine::EventPump pump(world, window.get());
  ConnectKeyboard(pump, world);
  auto attach = [&] {
    const engine::GameArea& a = window->gameArea();
    render.AttachWindow(window->renderer(), a.x, a.y, a.width, a.height);
  };
  if (window) {
    attach();
    pump.onResize = attach;
    SetWindowIcon(*window);
    pump.onPause = [](bool paused) { engine::AudioDevice::Get().SetPaused(paused); };
  }

  Screenshots shots(cl);
  if (!shots.Prepare()) return 1;
  // The player comes first, so its seed reaches every random draw the scene makes.
  std::unique_ptr<AutoPlayer> player;
  if (cl.autoplay) player = std::make_unique<AutoPlayer>(world, AutoPlayOptions{cl.autoplayLevels, cl.seed});
  LoadStartScene(world, cl.scene);
  std::unique_ptr<Monkey> monkey;
  if (cl.monkey) monkey = std::make_unique<Monkey>(world, cl.seed);

  // The automatic player ends its own run.
  long long frames = cl.frames < 0 && headless && !player ? 600 : cl.frames;
  int failedShots = 0;
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = double(SDL_GetPerformanceFrequency());
  for (long long f = 1; frames < 0 || f <= frames; ++f) {
    pump.Pump();
    if (world.quitRequested() || (player && !player->playing())) break;
    if (pump.paused()) {
      // Out of focus the game stands still and the frame does not count; time restarts on return.
      SDL_Delay(50);
      last = SDL_GetPerformanceCounter();
      --f;
      continue;
    }
    auto paths = shots.PathsFor(f, f == frames);
    if (!paths.empty()) render.CaptureNextFrame();
    if (headless) {
      // Frames wait for template reads, so a seeded run goes the same way on any machine.
      if (auto* loader = world.FindSystem<engine::AssetLoader>()) loader->WaitForReads();
      world.Step(kFrame);
    } else {
      Uint64 now = SDL_GetPerformanceCounter();
      world.Step(float(double(now - last) / freq));
      last = now;
    }
    for (const std::string& p : paths)
      if (!render.SaveScreenshot(p)) ++failedShots;
    if (!headless) {
      // The frame-rate cap: vsync usually waits already; this covers displays without it.
      double spent = double(SDL_GetPerformanceCounter() - last) / freq;
      if (spent < kFrame) SDL_Delay(Uint32((kFrame - spent) * 1000.0));
    }
  }
  world.NotifyQuit();
  render.DetachWindow();
  engine::Log::Infof("Ran {} frames", world.frameCount());
  if (monkey) {
    std::printf("%s\n", monkey->Summary().c_str());
    std::fflush(stdout);
  }
  if (player) {
    std::printf("%s\n", player->Summary().c_str());
    std::fflush(stdout);
    if (player->state() == AutoPlayer::State::Stuck) return 3;
  }
  return failedShots ? 1 : 0;
}

}  // namespace tracetint
