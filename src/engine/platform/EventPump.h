#pragma once
// Turns SDL's events into the engine's: mouse and touch into the InputSystem (game-area pixels,
// origin bottom-left; a touch screen reports finger 0 as the primary pointer), focus loss and
// minimising into World::NotifyPause(true) and their return into NotifyPause(false), F11 into full
// screen and back, closing the window into World::RequestQuit. Typed text and editing keys go to
// the callbacks; function keys to the InputSystem as key presses.
#include <functional>
#include <string>

namespace engine {

class World;
class Window;

enum class EditKey { Backspace, Enter, Escape };

class EventPump {
 public:
  EventPump(World& world, Window* window);
  // Handles every waiting event; call once before each frame.
  void Pump();

  std::function<void(const std::string& utf8)> onText;
  std::function<void(EditKey)> onEditKey;
  std::function<void()> onResize;  // after the window's game area was updated
  std::function<void()> onExposed;  // the window must be shown whole again (uncovered, restored)
  std::function<void(bool paused)> onPause;  // after the components heard it
  // While the window is out of focus or minimised (or the page hidden) the game does not advance.
  bool paused() const { return paused_; }
  // The browser's page was hidden or left (true) or shown again (false): a pause like focus loss.
  void SetPageHidden(bool hidden);

 private:
  void SetPaused(bool paused);
  World& world_;
  Window* window_;
  bool paused_ = false;
  bool focused_ = true, minimised_ = false, pageHidden_ = false;
  long long primaryFinger_ = -1;
};

}  // namespace engine
