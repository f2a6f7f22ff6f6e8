// The game in a window. On a virtual X display with the X11 video driver: it starts in a real
// window, draws the letterboxed game, plays music from two seconds in on a real sound device (SDL's
// file-writing one) and, quitting in order, stores the record. In the process, with SDL's dummy
// video driver: focus, minimise, close and F11 reach the game as they should.
#include <gtest/gtest.h>

#include <unistd.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/BinaryDataManager.h"
#include "data/DataStatusGame.h"
#include "data/LocalData.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "../support/GameProcess.h"
#include "../support/Shell.h"

namespace {

namespace fs = std::filesystem;

using game_test::RunResult;
using game_test::Shell;

std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A virtual X display of its own: parallel runs start their search for a free one apart. On the
// sanitizer build the system bus library's connection, kept until exit, is not the game's leak.
std::string Xvfb() {
  return "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) +
         " -s '-screen 0 1280x1024x24' env -u WAYLAND_DISPLAY LSAN_OPTIONS=suppressions=" TRACETINT_SOURCE_DIR
         "/tests/app/window.lsan.supp:print_suppressions=0 ";
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The loudest 16-bit sample in [from, to) seconds of 44.1 kHz stereo.
int Loudest(const std::vector<uint8_t>& pcm, double from, double to) {
  const size_t frameBytes = 4;
  size_t a = size_t(from * 44100) * frameBytes, b = std::min(pcm.size(), size_t(to * 44100) * frameBytes);
  int loudest = 0;
  for (size_t i = a; i + 1 < b; i += 2) {
    int v = int16_t(uint16_t(pcm[i]) | uint16_t(pcm[i + 1]) << 8);
    loudest = std::max(loudest, std::abs(v));
  }
  return loudest;
}

TEST(Window, UnderXvfbTheGameRunsInARealWindowWithMusicAndQuitsInOrder) {
  ASSERT_EQ(Shell("command -v xvfb-run").code, 0) << "xvfb-run is missing; scripts/deps installs it";
  const fs::path dir = fs::temp_directory_path() / ("tracetint-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path shot = dir / "window.png", sound = dir / "sound.raw", data = dir / "data";
  const std::string game = std::string(TRACETINT_BINARY_DIR) + "/tracetint";

  // A landscape window: the portrait game sits in the middle with bars on both sides.
  RunResult r = Shell(Xvfb() + "SDL_VIDEODRIVER=x11 "
                      "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + sound.string() + " " + game +
                      " --frames 240 --window 800x600 --data-dir " + data.string() + " --screenshot " + shot.string());
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("Window 800x600 with the"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("headless"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Ran 240 frames"), std::string::npos) << r.output;
  EXPECT_EQ(Count(r.output, "No audio device"), 0u) << "the file-writing device is a real one\n" << r.output;

  std::vector<uint8_t> png = ReadBytes(shot);
  engine::PixelImage img = engine::Png::Decode(png.data(), png.size());
  ASSERT_FALSE(img.empty()) << r.output;
  EXPECT_EQ(img.height, 600);
  EXPECT_EQ(img.width, 338) << "600 x 9/16, letterboxed";
  // The game's cream paper fills the corner of the game area.
  const uint8_t* corner = &img.rgba[(size_t(590) * size_t(img.width) + 5) * 4];
  EXPECT_GT(corner[0], 200);
  EXPECT_GT(corner[1], 200);
  // And the first level's picture is drawn on it: its dark outline ink.
  size_t ink = 0;
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) ink += img.rgba[i] < 90 && img.rgba[i + 1] < 90;
  EXPECT_GT(ink, size_t(img.width * img.height) / 200) << "dark pixels of the picture's outline";

  // Music waits two seconds of real time; the run lasts four.
  std::vector<uint8_t> pcm = ReadBytes(sound);
  ASSERT_GT(pcm.size(), size_t(3 * 44100 * 4)) << "under three seconds of sound were written";
  EXPECT_EQ(Loudest(pcm, 0, 1.2), 0) << "silence before the music";
  EXPECT_GT(Loudest(pcm, 2.0, 10), 1000) << "music after two seconds";

  // Quitting stored the record: this launch is counted.
  RunResult record = Shell(game + " --data-dir " + data.string() + " --print-record");
  ASSERT_EQ(record.code, 0) << record.output;
  EXPECT_NE(record.output.find("\"_countNumberOpenApp\": 1"), std::string::npos) << record.output;
  fs::remove_all(dir);
}

TEST(Window, WithoutASoundDeviceTheNullDeviceIsUsedAndSaidOnce) {
  ASSERT_EQ(Shell("command -v xvfb-run").code, 0) << "xvfb-run is missing; scripts/deps installs it";
  const fs::path data = fs::temp_directory_path() / ("tracetint-window-null-" + std::to_string(::getpid()));
  fs::remove_all(data);
  RunResult r = Shell(Xvfb() + "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " +
                      std::string(TRACETINT_BINARY_DIR) + "/tracetint --frames 150 --data-dir " + data.string());
  fs::remove_all(data);
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("Window 540x960 with the"), std::string::npos) << r.output;
  EXPECT_EQ(Count(r.output, "No audio device"), 1u) << r.output;
}

// SDL's dummy video driver makes windows without a display; events are pushed as the platform
// would deliver them.
class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    savedScreen_ = {engine::Screen::width(), engine::Screen::height()};
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    world = std::make_unique<engine::World>();
    window = engine::Window::Open(540, 960, "Trace & Tint");
    ASSERT_NE(window, nullptr);
    pump = std::make_unique<engine::EventPump>(*world, window.get());
    pump->onPause = [this](bool p) { pauses.push_back(p); };
  }
  void TearDown() override {
    pump.reset();
    window.reset();
    world.reset();
    DataStatusGame::Unload();
    engine::Resources::Clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    engine::Screen::SetSize(savedScreen_.first, savedScreen_.second);  // the window told Screen its size
  }

  void Push(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    e.window.windowID = SDL_GetWindowID(window->sdlWindow());
    SDL_PushEvent(&e);
  }
  void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.windowID = SDL_GetWindowID(window->sdlWindow());
    SDL_PushEvent(&e);
  }

  game_test::GameFolders folders_{"window-events"};
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::EventPump> pump;
  std::vector<bool> pauses;

 private:
  std::pair<int, int> savedScreen_;
};

TEST_F(WindowEvents, LosingFocusPausesAndStoresTheRecordOnceForOverlappingCauses) {
  DataStatusGame* data = DataStatusGame::Instance();
  ASSERT_NE(data, nullptr);
  data->LocalData().CountNumberOpenApp() = 41;

  Push(SDL_WINDOWEVENT_FOCUS_LOST);
  pump->Pump();
  EXPECT_TRUE(pump->paused());
  EXPECT_EQ(VXO::BinaryData::BinaryDataManager::LoadData<LocalData>("data.vxo").CountNumberOpenApp(), 41);

  // Minimised while out of focus, then focus back: still paused until the window is restored.
  Push(SDL_WINDOWEVENT_MINIMIZED);
  Push(SDL_WINDOWEVENT_FOCUS_GAINED);
  pump->Pump();
  EXPECT_TRUE(pump->paused());
  Push(SDL_WINDOWEVENT_RESTORED);
  pump->Pump();
  EXPECT_FALSE(pump->paused());
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(WindowEvents, ClosingTheWindowAsksTheGameToQuit) {
  Push(SDL_WINDOWEVENT_CLOSE);
  pump->Pump();
  EXPECT_TRUE(world->quitRequested());
}

TEST_F(WindowEvents, AResizedWindowLetterboxesThePortraitGameInItsMiddle) {
  bool resized = false;
  pump->onResize = [&] { resized = true; };
  SDL_SetWindowSize(window->sdlWindow(), 1000, 500);
  pump->Pump();
  ASSERT_TRUE(resized);
  const engine::GameArea& a = window->gameArea();
  EXPECT_EQ(a.height, 500);
  EXPECT_EQ(a.width, 281);
  EXPECT_EQ(a.x, (1000 - 281) / 2);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(engine::Screen::width(), 281);
  // A click in the left bar is left of the game; one in the middle is its centre.
  EXPECT_LT(window->ToGamePixels(100, 250).x, 0);
  engine::Vec2 centre = window->ToGamePixels(500, 250);
  EXPECT_NEAR(centre.x, 140.5f, 1);
  EXPECT_NEAR(centre.y, 250, 1);
}

TEST_F(WindowEvents, F11TogglesFullScreenAndTheGameAreaKeepsItsAspect) {
  ASSERT_FALSE(window->fullscreen());
  PushKey(SDLK_F11);
  pump->Pump();
  EXPECT_TRUE(window->fullscreen());
  const engine::GameArea& a = window->UpdateGameArea();
  EXPECT_NEAR(double(a.width) / double(a.height), 9.0 / 16.0, 0.01);
  PushKey(SDLK_F11);
  pump->Pump();
  EXPECT_FALSE(window->fullscreen());
}

// Without a GPU (forced here through SDL's render-driver hint) the window draws in software. A
// large picture turned a little, as a level zooms in, is what SDL's own software rasteriser reads
// far outside of; it must draw, clipped to the letterboxed game area, before and after a resize.
class WindowWithoutGpu : public ::testing::Test {
 protected:
  void SetUp() override {
    savedScreen_ = {engine::Screen::width(), engine::Screen::height()};
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  void TearDown() override {
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    engine::Screen::SetSize(savedScreen_.first, savedScreen_.second);
  }
  // What the window shows at (x, y) from its top-left corner.
  static SDL_Color Shown(SDL_Window* w, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(w);
    SDL_Color c{0, 0, 0, 255};
    if (!s || s->format->BytesPerPixel != 4 || x >= s->w || y >= s->h) return {1, 2, 3, 0};
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
    SDL_GetRGB(row[x], s->format, &c.r, &c.g, &c.b);
    return c;
  }

 private:
  std::pair<int, int> savedScreen_;
};

bool Same(SDL_Color a, SDL_Color b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; }
std::string Text(SDL_Color c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

TEST_F(WindowWithoutGpu, ALargeTurnedPictureIsDrawnInTheLetterboxBeforeAndAfterAResize) {
  engine::World world;
  std::unique_ptr<engine::Window> window = engine::Window::Open(1200, 1920, "Trace & Tint");
  ASSERT_NE(window, nullptr);
  auto& render = world.GetSystem<engine::RenderSystem>();
  engine::EventPump pump(world, window.get());
  ASSERT_EQ(window->renderer(), nullptr) << "the software renderer SDL chose is not used";
  auto attach = [&] {
    const engine::GameArea& a = window->gameArea();
    render.AttachWindowSurface(window->sdlWindow(), a.x, a.y, a.width, a.height);
  };
  attach();
  pump.onResize = attach;

  engine::Object* cam = world.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>()->backgroundColor = {1, 1, 1, 1};
  // 832 texels drawn 1100 pixels wide in a 1080 x 1920 game area (96 pixels a unit), turned 0.65 degrees.
  auto tex = std::make_shared<engine::Texture>(832, 832, engine::Color{0.2f, 0.6f, 1.0f, 1});
  engine::Object* pic = world.CreateObject("picture");
  pic->transform()->SetEulerAngles({0, 0, 0.65f});
  pic->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(tex, {0.5f, 0.5f}, 832.0f * 96 / 1100);

  const SDL_Color picture{51, 153, 255, 255}, paper{255, 255, 255, 255}, bar{0, 0, 0, 255};
  struct Probe {
    int x, y;
    SDL_Color want;
    const char* what;
  };
  struct Size {
    int width, height;
    std::vector<Probe> probes;
  };
  // Game areas: 1080 x 1920 from x = 60, then 338 x 600 from x = 231 (30 pixels a unit, the
  // picture 344 wide); the picture's top edge runs about half its height above the middle.
  const std::vector<Size> sizes{
      {1200, 1920, {{600, 960, picture, "middle"}, {600, 960 - 550 + 8, picture, "inside the top edge"},
                    {600, 960 - 550 - 8, paper, "above the top edge"}, {55, 960, bar, "left bar"},
                    {1145, 960, bar, "right bar"}, {65, 960, picture, "left end of the game area"}}},
      {800, 600, {{400, 300, picture, "middle"}, {400, 300 - 172 + 4, picture, "inside the top edge"},
                  {400, 300 - 172 - 4, paper, "above the top edge"}, {228, 300, bar, "left bar"},
                  {572, 300, bar, "right bar"}, {234, 300, picture, "left end of the game area"}}}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    SDL_SetWindowSize(window->sdlWindow(), size.width, size.height);
    pump.Pump();
    world.Step(1.0f / 60);
    for (const Probe& p : size.probes)
      EXPECT_TRUE(Same(Shown(window->sdlWindow(), p.x, p.y), p.want))
          << p.what << " at " << p.x << "," << p.y << ": " << Text(Shown(window->sdlWindow(), p.x, p.y));
  }
  render.DetachWindow();
}


// Only what was drawn again is copied into the window: frame after frame its game area holds the
// whole frame as drawn, the bars stay, and a window that lost what it showed is given it all again.
TEST_F(WindowWithoutGpu, TheGameAreaHoldsEachFrameAsDrawn) {
  engine::World world;
  std::unique_ptr<engine::Window> window = engine::Window::Open(400, 600, "Trace & Tint");
  ASSERT_NE(window, nullptr);
  auto& render = world.GetSystem<engine::RenderSystem>();
  engine::EventPump pump(world, window.get());
  ASSERT_EQ(window->renderer(), nullptr);
  const engine::GameArea& area = window->gameArea();
  render.AttachWindowSurface(window->sdlWindow(), area.x, area.y, area.width, area.height);
  engine::Object* cam = world.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>()->backgroundColor = {1, 1, 1, 1};
  engine::Object* dot = world.CreateObject("dot");
  dot->AddComponent<engine::SpriteRenderer>()->sprite =
      engine::Sprite::Create(std::make_shared<engine::Texture>(8, 8, engine::Color{0.9f, 0.2f, 0.1f, 1}), {0.5f, 0.5f}, 8);
  SDL_Window* sdl = window->sdlWindow();
  auto mismatches = [&] {
    const engine::PixelImage frame = render.Capture();
    int bad = 0;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const uint8_t* p = &frame.rgba[(size_t(y) * size_t(frame.width) + size_t(x)) * 4];
        bad += !Same(Shown(sdl, area.x + x, area.y + y), SDL_Color{p[0], p[1], p[2], 255});
      }
    return bad;
  };
  for (int k = 0; k < 6; ++k) {
    dot->transform()->SetPosition({-3 + 1.3f * float(k), 4 - 1.7f * float(k), 0});
    world.Step(1.0f / 60);
    ASSERT_EQ(mismatches(), 0) << "frame " << k;
    EXPECT_TRUE(Same(Shown(sdl, area.x / 2, 300), SDL_Color{0, 0, 0, 255})) << "left bar, frame " << k;
  }
  // What the window showed is lost; a still frame gives it back once the window says so.
  SDL_Surface* shown = SDL_GetWindowSurface(sdl);
  SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 255, 0, 255));
  render.WindowExposed();
  world.Step(1.0f / 60);
  EXPECT_FALSE(render.lastFrameDrawn());
  EXPECT_EQ(mismatches(), 0);
  EXPECT_TRUE(Same(Shown(sdl, area.x / 2, 300), SDL_Color{0, 0, 0, 255})) << "left bar";
  render.DetachWindow();
}

}  // namespace
