#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace engine {
namespace {
// Marks the list busy so callbacks that kill or add tweens never reshape it mid-walk.
struct Busy {
  explicit Busy(int& depth) : depth_(depth) { ++depth_; }
  ~Busy() { --depth_; }
  int& depth_;
};
}  // namespace

TweenSystem::TweenSystem(World& world) : world_(world) {
  tweens_.reserve(550);
  hook_ = world_.AddHook(Phase::Tweens, [this] { Step(world_.deltaTime(), world_.unscaledDeltaTime()); });
}

TweenSystem::~TweenSystem() { world_.RemoveHook(hook_); }

void TweenSystem::Add(std::shared_ptr<TweenCore> core) {
  if (core && !core->dead()) tweens_.push_back(std::move(core));
}

void TweenSystem::Step(float dt, float unscaledDt) {
  {
    Busy busy(busy_);
    // Tweens added by callbacks go to the back and wait for the next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
      TweenCore* t = tweens_[i].get();  // the vector may grow; the core stays owned by it
      if (t->dead() || t->paused || t->parent) continue;
      t->Step(t->unscaled ? unscaledDt : dt);
    }
  }
  Sweep();
}

void TweenSystem::Sweep() {
  if (busy_ > 0) return;
  std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return t->dead() || t->parent; });
}

int TweenSystem::Kill(const Liveness* target, bool complete) {
  if (!target) return 0;
  int count = 0;
  {
    Busy busy(busy_);
    // Callbacks may add tweens; those are not the ones being killed.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
      auto t = tweens_[i];
      if (t->dead() || t->parent || !t->Animates(target)) continue;
      t->Kill(complete);
      ++count;
    }
  }
  Sweep();
  return count;
}

int TweenSystem::Kill(const Component* target, bool complete) {
  return target ? Kill(target->life().get(), complete) : 0;
}

int TweenSystem::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  int count = Kill(target->life().get(), complete);
  for (const auto& c : target->components()) count += Kill(c->life().get(), complete);
  return count;
}

int TweenSystem::KillAll(bool complete) {
  int count = 0;
  {
    Busy busy(busy_);
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
      auto t = tweens_[i];
      if (t->dead() || t->parent) continue;
      t->Kill(complete);
      ++count;
    }
  }
  Sweep();
  return count;
}

bool TweenSystem::IsTweening(const Liveness* target) const {
  return target && std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<TweenCore>& t) {
           return !t->dead() && !t->parent && t->Animates(target);
         });
}

size_t TweenSystem::ActiveCount() const {
  return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<TweenCore>& t) {
    return !t->dead() && !t->parent && t->TargetsAlive();
  }));
}

}  // namespace engine
