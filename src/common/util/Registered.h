#pragma once
// An interface a lower layer calls and a higher one implements: the implementing component
// registers itself while it lives. With none registered, or once it is gone, Current() is null and
// the caller does without.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VXO {

template <class Interface>
class Registered {
 public:
  static Interface* Current() { return life_ && life_->alive ? current_ : nullptr; }

 protected:
  ~Registered() = default;
  // `owner` is the component implementing the interface; the latest registration counts.
  void Register(const engine::Component& owner) {
    life_ = owner.life();
    current_ = static_cast<Interface*>(this);
  }

 private:
  static inline engine::LifeToken life_;
  static inline Interface* current_ = nullptr;
};

}  // namespace VXO
