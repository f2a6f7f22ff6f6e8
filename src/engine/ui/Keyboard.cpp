/*
 * Collects typed text and key presses, then at the input phase replaces the readable list with
 * them, so each event lasts one frame.
 */
#include "engine/ui/Keyboard.h"

namespace engine {

Keyboard::Keyboard(World& w) : world_(w) {
  hook_ = w.AddHook(Phase::Input, [this] {
    events_ = std::move(pending_);
    pending_.clear();
  });
}

Keyboard::~Keyboard() { world_.RemoveHook(hook_); }

void Keyboard::Type(const std::string& utf8) {
  // The key of a text event is only a filler; readers check isKey first.
  if (!utf8.empty()) pending_.push_back({false, KeyboardKey::Enter, utf8});
}

void Keyboard::Press(KeyboardKey key) { pending_.push_back({true, key, {}}); }

}  // namespace engine
