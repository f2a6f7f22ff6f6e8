#pragma once
// The timeline shared by every tween and sequence: delay, duration, loops, ease and callbacks.
// Game code holds a Tween handle; the TweenSystem (or a parent sequence) owns the core.
//
// Step(dt) advances time and hands back what is left once the tween is complete; Goto(seconds)
// places it anywhere on its timeline; Update(t) shows progress t (0..1) of the current loop.
// Start values are captured when the delay is over. A core whose target's life token has died
// is dropped without running any more callbacks.
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
  Restart,      // jump back to the start value each loop
  Yoyo,         // run back and forth
  Incremental,  // each loop continues from where the last one ended
};

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Advances by dt seconds; returns the part of dt not used because the tween completed.
  float Step(float dt);
  // Places the tween `seconds` after its start (delay included) and fires the callbacks passed.
  void Goto(double seconds);
  // Shows progress t (0..1, before easing) of the current loop.
  void Update(float t);
  // Jumps to the end value and fires the completion; infinite loops end their current loop.
  void Complete();
  // Marks the core dead (after completing it when asked); runs onKill.
  void Kill(bool complete);
  // Back to the start values and time 0, paused; Restart plays again from there.
  void Rewind();
  void Restart();
  // Back to the start values and time 0 without pausing (sequences restarting their children).
  void Reset();
  // Marks the core dead without any callback (its target died, or its sequence went away).
  void Drop() { killed_ = true; }

  bool dead() const { return killed_ || completed_; }
  bool completed() const { return completed_; }
  bool started() const { return started_; }
  double elapsed() const { return elapsed_; }
  int completedLoops() const { return completedLoops_; }
  bool infinite() const { return loops < 0; }
  // Delay plus every loop; infinity for endless loops.
  double TotalDuration() const;
  // False once a target this core is bound to has been destroyed.
  virtual bool TargetsAlive() const { return !target || target->alive; }
  // True when this core (or one of its children) animates the target.
  virtual bool Animates(const Liveness* target) const;

  // Settings, read when stepping.
  float delay = 0;
  float duration = 0;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  EaseParams easeParams;
  std::function<float(float)> curve;  // replaces ease when set
  bool unscaled = false;
  bool paused = false;
  bool relative = false;
  LifeToken target;                  // null for a tween bound to nothing
  TweenCore* parent = nullptr;       // the sequence that owns it

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

 protected:
  // Captures start values from the target (once, when the delay is over).
  virtual void Begin() {}
  // Shows eased progress of loop `loop_`; t is the linear progress it came from.
  virtual void Apply(float t, float eased) = 0;
  // A restart loop is about to begin (sequences rewind their children).
  virtual void OnLoopRestart() {}
  // Rewind has put the core back at time 0.
  virtual void OnRewound() {}
  int loop_ = 0;  // the loop being shown

 private:
  void Show(int loop, float t);
  bool Fire(const std::function<void()>& fn);

  double elapsed_ = 0;
  int completedLoops_ = 0;
  unsigned serial_ = 0;  // bumped by every Goto so a callback that moves the tween is noticed
  bool started_ = false;
  bool completed_ = false;
  bool killed_ = false;
};

}  // namespace engine
