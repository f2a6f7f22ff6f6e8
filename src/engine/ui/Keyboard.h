#pragma once
// Text typed on the keyboard, for input fields. The platform (or a test) feeds it between frames;
// what was fed is seen during the next frame only.
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

enum class KeyboardKey { Backspace, Enter, Escape };

class Keyboard : public System {
 public:
  explicit Keyboard(World& w);
  ~Keyboard() override;

  void Type(const std::string& utf8);
  void Press(KeyboardKey key);

  // This frame's typing, in the order it came.
  struct Event {
    bool isKey;
    KeyboardKey key;
    std::string text;
  };
  const std::vector<Event>& events() const { return events_; }

 private:
  World& world_;
  World::HookId hook_;
  std::vector<Event> pending_, events_;
};

}  // namespace engine
