// The window's game area and the event pump, on SDL's dummy video driver.
#include "engine/platform/EventPump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"

namespace engine {
namespace {

// Keeps every notice in order, so a repeated pause shows up as clearly as a missing one.
struct PauseLog : Component {
  std::vector<bool> seen;
  void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

class EventPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = Window::Open(700, 900, "test");
    ASSERT_TRUE(window) << SDL_GetError();
    // Opening a window can queue events of its own, such as focus changes. They are dropped so
    // that a test sees what it pushed.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    pump = std::make_unique<EventPump>(world, window.get());
  }
  // The screen size is static and the window changes it, so it is put back for later tests in the
  // same process.
  void TearDown() override { Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight); }
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
  }
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // Motion and button data are different members of the SDL_Event union, so the coordinates must
    // go into the one that matches the type.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  void WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    Push(e);
  }
  // Pumping comes first, so the step already works with this frame's input.
  void Frame() {
    pump->Pump();
    world.Step(1.0f / 60);
  }
  // Members are destroyed in reverse order: the pump goes before the window and the world it was
  // given.
  World world;
  std::unique_ptr<Window> window;
  std::unique_ptr<EventPump> pump;
};

TEST_F(EventPumpTest, GameAreaIsLetterboxedAndPointsAreBottomLeftPixels) {
  const GameArea& a = window->gameArea();
  EXPECT_EQ(a.height, 900);
  // The width is 9/16 of the height, cut to whole pixels: 506.25 becomes 506. The remaining 194
  // pixels make two bars of 97.
  EXPECT_EQ(a.width, 506);
  EXPECT_EQ(a.x, (700 - 506) / 2);
  EXPECT_EQ(Screen::width(), 506);
  EXPECT_EQ(Screen::height(), 900);
  // Window y runs down and game y runs up, so the window's bottom edge, 900, maps to 0.
  Vec2 bl = window->ToGamePixels(float(a.x), 900);
  EXPECT_EQ(bl, Vec2(0, 0));
  Vec2 tr = window->ToGamePixels(float(a.x + 506), 0);
  EXPECT_EQ(tr, Vec2(506, 900));
}

TEST_F(EventPumpTest, ResizingKeepsThePortraitAreaAndTellsTheGame) {
  int resized = 0;
  pump->onResize = [&] { ++resized; };
  SDL_SetWindowSize(window->sdlWindow(), 1000, 500);
  pump->Pump();
  // SDL can report one size change through more than one window event; the game must be told once.
  // The new width is 500 * 9 / 16 = 281.25, cut to 281.
  EXPECT_EQ(resized, 1);
  EXPECT_EQ(Screen::height(), 500);
  EXPECT_EQ(Screen::width(), 281);
  EXPECT_EQ(window->gameArea().x, (1000 - 281) / 2);
}

TEST_F(EventPumpTest, MouseDrivesThePrimaryPointerAndFingerZero) {
  auto& in = world.GetSystem<InputSystem>();
  // 97 is the left bar, so window x 197 is game x 100, and y 800 is 900 - 800 = 100 from the
  // bottom.
  Mouse(SDL_MOUSEBUTTONDOWN, 97 + 100, 800);
  Frame();
  EXPECT_TRUE(in.buttonDown);
  EXPECT_EQ(in.position, Vec2(100, 100));
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Began);
  // No button event comes with this move, so button must still be held from the frame before.
  Mouse(SDL_MOUSEMOTION, 97 + 150, 700);
  Frame();
  EXPECT_TRUE(in.button);
  EXPECT_EQ(in.position, Vec2(150, 200));
  Mouse(SDL_MOUSEBUTTONUP, 97 + 150, 700);
  Frame();
  EXPECT_TRUE(in.buttonUp);
  EXPECT_FALSE(in.button);
}

TEST_F(EventPumpTest, FocusAndMinimiseBecomeOnePauseEachWayAndCloseQuits) {
  auto* log = world.CreateObject("log")->AddComponent<PauseLog>();
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // Either cause alone pauses the game and both must be gone before it resumes, so this second one
  // adds no notice.
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Frame();
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  Frame();
  EXPECT_EQ(log->seen, std::vector<bool>{true}) << "still unfocused: still paused";
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frame();
  EXPECT_EQ(log->seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(world.quitRequested());
  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);
  pump->Pump();
  EXPECT_TRUE(world.quitRequested());
}

TEST_F(EventPumpTest, TypedTextAndEditingKeysReachTheCallbacks) {
  std::string typed;
  std::vector<EditKey> keys;
  pump->onText = [&](const std::string& s) { typed += s; };
  pump->onEditKey = [&](EditKey k) { keys.push_back(k); };
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  // The text is a fixed array inside the event; snprintf bounds the copy and terminates it.
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "42");
  Push(t);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_BACKSPACE;
  Push(k);
  // SDL_PushEvent copies the event into the queue, so the same variable can be changed and pushed
  // again.
  k.key.keysym.sym = SDLK_RETURN;
  Push(k);
  pump->Pump();
  EXPECT_EQ(typed, "42");
  EXPECT_EQ(keys, (std::vector<EditKey>{EditKey::Backspace, EditKey::Enter}));
}

TEST_F(EventPumpTest, FunctionKeysAreReportedOncePerPressForOneFrame) {
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_F2;
  Push(k);
  k.key.repeat = 1;  // held down: not a new press
  Push(k);
  k.key.repeat = 0;
  k.key.keysym.sym = SDLK_F11;
  Push(k);
  Frame();
  EXPECT_EQ(world.GetSystem<InputSystem>().keysDown, (std::vector<KeyCode>{KeyCode::F2, KeyCode::F11}));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::F2));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::F1));
  // This frame has no events: F2 must drop out although no key-up was pushed.
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::F2));
}

}  // namespace
}  // namespace engine
