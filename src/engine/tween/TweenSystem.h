#pragma once
// Runs the tweens of one world in the tween phase of each frame: scaled tweens with the frame's
// scaled time, unscaled ones with real time. Completed, killed and orphaned tweens are dropped at
// the end of the step. Reached with world.GetSystem<TweenSystem>(); the Tween shortcuts use the
// current world's.
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class TweenSystem : public System {
 public:
  explicit TweenSystem(World& world);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // Takes a new tween; a tween added while the system steps is first stepped next frame.
  void Add(std::shared_ptr<TweenCore> core);
  // One frame: the world's hook calls this with its scaled and real frame times.
  void Step(float dt, float unscaledDt);
  // Room for this many tweens without growing while the game runs.
  void Reserve(size_t tweens) { tweens_.reserve(tweens); }

  // Kills (or completes, then kills) every tween animating the target; returns how many.
  int Kill(const Liveness* target, bool complete = false);
  int Kill(const Component* target, bool complete = false);
  int Kill(const Object* target, bool complete = false);  // the object and all its components
  int KillAll(bool complete = false);
  bool IsTweening(const Liveness* target) const;
  // Tweens and sequences playing or waiting at the top level.
  size_t ActiveCount() const;

 private:
  void Sweep();

  World& world_;
  World::HookId hook_ = 0;
  std::vector<std::shared_ptr<TweenCore>> tweens_;
  int busy_ = 0;  // inside Step or a Kill: sweeping waits
};

}  // namespace engine
