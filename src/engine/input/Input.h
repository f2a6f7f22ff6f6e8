#pragma once
// The primary pointer and touches as the game reads them. Positions are screen pixels with the
// origin at the bottom-left corner. The platform (or the test harness) feeds InputSystem each frame.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Keys the game reads as presses (typing goes to input fields through the Keyboard instead).
enum class KeyCode { F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// Size of the game's screen in pixels (the window's drawable area without letterbox bars).
class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int w, int h);
  static constexpr int kReferenceWidth = 1080;
  static constexpr int kReferenceHeight = 1920;
};

class InputSystem : public System {
 public:
  explicit InputSystem(World& w);
  ~InputSystem() override;

  // Feeding, between frames. A press and a release inside one frame are both seen.
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  void TouchEvent(int finger, Vec2 screen, TouchPhase phase);
  // A key went down (not a held key's repeat).
  void KeyDown(KeyCode key);
  // Whether the device has a touch screen: without one the mouse is reported as finger 0.
  bool touchSupported = false;
  bool multiTouchEnabled = true;

  // Reading, during a frame.
  bool buttonDown = false, buttonUp = false, button = false;
  Vec2 position;
  std::vector<Touch> touches;
  std::vector<KeyCode> keysDown;  // went down since the last frame, in order

 private:
  void BeginFrame();
  World& world_;
  World::HookId hook_;
  bool pendingDown_ = false, pendingUp_ = false;
  Vec2 lastTouchPos_;
  std::vector<Touch> pendingTouches_;
  std::vector<KeyCode> pendingKeys_;
};

class Input {
 public:
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);
  static Vec3 mousePosition();
  static int touchCount();
  static Touch GetTouch(int i);
  static bool GetKeyDown(KeyCode key);
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);
};

}  // namespace engine
