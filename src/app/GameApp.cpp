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
#include "engine/platform/Host.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Storage.h"
#include "engine/platform/Window.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Keyboard.h"
#include "game/GameManager.h"
#include "play/EraseProgress.h"
#include "play/LevelManager.h"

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

// One run of the game: set up by the constructor, advanced by Frame() once per display frame
// (from the desktop loop or the browser's frame callback alike), closed by Finish().
class GameSession {
 public:
  explicit GameSession(const CommandLine& cl) : cl_(cl) {}

  // False when the run cannot start (the exit code is then in code()).
  bool Start() {
    headless_ = cl_.headless || !engine::Host::HasDisplay();
    if (headless_ && !cl_.headless) engine::Log::Info("No display found: running headless");
    if (!headless_) {
      window_ = engine::Window::Open(cl_.windowWidth, cl_.windowHeight, "Trace & Tint");
      if (!window_) engine::Log::Warning("No window could be opened: running headless");
      headless_ = !window_;
    }
    if (headless_) engine::Screen::SetSize(engine::Screen::kReferenceWidth, engine::Screen::kReferenceHeight);
    fixedStep_ = headless_ || cl_.fixedStep;

    worldPtr_ = std::make_unique<engine::World>();
    engine::World& world = *worldPtr_;
    pumpPtr_ = std::make_unique<engine::EventPump>(world, window_.get());
    engine::EventPump& pump = *pumpPtr_;
    engine::RenderSystem& render = world.GetSystem<engine::RenderSystem>();
    render.skipStillFrames = !cl_.drawEveryFrame;
    engine::QuitSignal::Attach(world);
    world.GetSystem<engine::EventSystem>();
    ConnectKeyboard(pump, world);
    if (window_) {
      auto attach = [this, &render] {
        const engine::GameArea& a = window_->gameArea();
        if (window_->renderer()) render.AttachWindow(window_->renderer(), a.x, a.y, a.width, a.height);
        else render.AttachWindowSurface(window_->sdlWindow(), a.x, a.y, a.width, a.height);
      };
      attach();
      pump.onResize = attach;
      pump.onExposed = [&render] { render.WindowExposed(); };
      SetWindowIcon(*window_);
      pump.onPause = [](bool paused) { engine::AudioDevice::Get().SetPaused(paused); };
      engine::Host::OnPageHidden([this](bool hidden) { pumpPtr_->SetPageHidden(hidden); });
    }

    if (!shots_.Prepare()) {
      code_ = 1;
      return false;
    }
    // The player comes first, so its seed reaches every random draw the scene makes.
    if (cl_.autoplay) player_ = std::make_unique<AutoPlayer>(world, AutoPlayOptions{cl_.autoplayLevels, cl_.seed});
    LoadStartScene(world, cl_.scene);
    if (cl_.monkey) monkey_ = std::make_unique<Monkey>(world, cl_.seed);
    ExposeState();
    // The automatic player ends its own run.
    frames_ = cl_.frames < 0 && headless_ && !player_ ? 600 : cl_.frames;
    last_ = SDL_GetPerformanceCounter();
    return true;
  }

  // Advances one frame; false once the run is over.
  bool Frame() {
    engine::World& world = *worldPtr_;
    engine::EventPump& pump = *pumpPtr_;
    engine::RenderSystem& render = world.GetSystem<engine::RenderSystem>();
    if (frames_ >= 0 && f_ > frames_) return false;
    pump.Pump();
    if (world.quitRequested() || (player_ && !player_->playing())) return false;
    if (pump.paused()) {
      // Out of focus the game stands still and the frame does not count; time restarts on return.
      engine::Host::Rest(0.05);
      last_ = SDL_GetPerformanceCounter();
      return true;
    }
    auto paths = shots_.PathsFor(f_, f_ == frames_);
    if (!paths.empty()) render.CaptureNextFrame();
    if (fixedStep_) {
      // Frames wait for template reads, so a seeded run goes the same way on any machine.
      if (auto* loader = world.FindSystem<engine::AssetLoader>()) loader->WaitForReads();
      world.Step(kFrame);
    } else {
      Uint64 now = SDL_GetPerformanceCounter();
      world.Step(float(double(now - last_) / freq_));
      last_ = now;
    }
    for (const std::string& p : paths)
      if (!render.SaveScreenshot(p)) ++failedShots_;
    if (!headless_) {
      // The frame-rate cap: vsync usually waits already; this covers displays without it.
      double spent = double(SDL_GetPerformanceCounter() - last_) / freq_;
      if (spent < kFrame) engine::Host::Rest(kFrame - spent);
      if (fixedStep_) last_ = SDL_GetPerformanceCounter();
    }
    ++f_;
    return true;
  }

  int Finish() {
    engine::World& world = *worldPtr_;
    engine::RenderSystem& render = world.GetSystem<engine::RenderSystem>();
    world.NotifyQuit();
    render.DetachWindow();
    engine::Log::Infof("Ran {} frames ({} drawn, the others showed what was already on screen)", world.frameCount(),
                       render.framesDrawn());
    if (monkey_) {
      std::printf("%s\n", monkey_->Summary().c_str());
      std::fflush(stdout);
    }
    if (player_) {
      std::printf("%s\n", player_->Summary().c_str());
      std::fflush(stdout);
      if (player_->state() == AutoPlayer::State::Stuck) return 3;
    }
    return failedShots_ ? 1 : 0;
  }

  int code() const { return code_; }

 private:
  // What the page's tests read of a running game.
  void ExposeState() {
    engine::Host::Expose("frame", [this] { return double(worldPtr_->frameCount()); });
    engine::Host::Expose("started", [] { return GameManager::Ins && GameManager::Ins->IsGameStart ? 1.0 : 0.0; });
    engine::Host::Expose("level", [] {
      LevelManager* l = GameManager::Ins ? GameManager::Ins->IDCurrentLevel() : nullptr;
      return l ? double(l->IDLevel) : -1.0;
    });
    engine::Host::Expose("step", [] {
      LevelManager* l = GameManager::Ins ? GameManager::Ins->IDCurrentLevel() : nullptr;
      return l ? double(l->CurrentStep) : -1.0;
    });
    // The reveal surface's share still hidden: 1 all hidden, 0 all shown.
    engine::Host::Expose("hidden", [] {
      EraseProgress* e = GameManager::Ins ? GameManager::Ins->Eraseprocess.get() : nullptr;
      return e ? double(e->GetProgress()) : -1.0;
    });
    engine::Host::Expose("reachable", [] { return engine::Network::IsReachable() ? 1.0 : 0.0; });
    engine::Host::Expose("levelsFinished", [this] { return player_ ? double(player_->levelsFinished()) : -1.0; });
  }

  const CommandLine cl_;
  bool headless_ = false, fixedStep_ = false;
  // In this order: the window first (it tells Screen its size), the world, then its event pump.
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::World> worldPtr_;
  std::unique_ptr<engine::EventPump> pumpPtr_;
  Screenshots shots_{cl_};
  std::unique_ptr<AutoPlayer> player_;
  std::unique_ptr<Monkey> monkey_;
  long long frames_ = -1, f_ = 1;
  int failedShots_ = 0, code_ = 0;
  Uint64 last_ = 0;
  const double freq_ = double(SDL_GetPerformanceFrequency());
};

}  // namespace

int RunGame(const CommandLine& cl) {
  engine::Resources::UseOneHeap();
  engine::Log::SetEcho(true);
  engine::QuitSignal::Install();
  if (!cl.dataDir.empty()) engine::Storage::SetFolder(cl.dataDir);
  if (cl.printRecord) return RecordPrinter::Print(stdout, stderr);
  if (!cl.jumpLevel.empty()) GameManager::JumpLevelOnStart = cl.jumpLevel;
  if (cl.network >= 0) engine::Network::Force(cl.network ? engine::Reachability::LocalNetwork : engine::Reachability::None);

  // On the heap: in the browser the frames go on after this function has returned.
  auto* session = new GameSession(cl);
  if (!session->Start()) {
    int code = session->code();
    delete session;
    return code;
  }
  const int code = engine::Host::RunFrames([session] { return session->Frame(); },
                                           [session] { return session->Finish(); });
  // Only the desktop comes back here: the browser's page keeps the session and shows its last frame.
  delete session;
  return code;
}

}  // namespace tracetint
