#pragma once
// Tweens: animate one value of one target to an end value over a duration.
//
//   Tween::LocalScale(t, 1.2f, 0.25f).SetEase(Ease::OutBack).OnComplete([this] { InitEvent(); });
//   Tween::To(image->life(), [=] { return image->color(); }, [=](Color c) { image->SetColor(c); },
//             Color::Clear(), 0.3f);
//
// A tween starts from the value its target has when its delay is over (or from SetFrom), uses the
// out-quad ease unless told, runs in scaled time unless SetUnscaledTime, and is first stepped in
// the tween phase of the frame it is made in (the next frame when made in or after that phase,
// by a tween callback for instance). A duration of 0 sets the end value at that step. A tween
// dies with its target: once the target's life token is dead the tween is dropped without
// callbacks. Tweens keep running on inactive objects.
//
// Handles are weak: once the tween completes or is killed, every call on its handle does nothing
// and IsActive() is false. A tween inside a sequence is driven by the sequence; control the
// sequence instead (Kill on the inner handle only takes that tween out).
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/ValueTween.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Component;
class Object;
class Transform;
class RectTransform;

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(core) {}

  // State ----------------------------------------------------------------------------------
  // Neither completed nor killed (nor dropped with its target).
  bool IsActive() const;
  bool IsPlaying() const;  // active and not paused
  explicit operator bool() const { return IsActive(); }
  // Seconds played, delay excluded; within the current loop unless includeLoops.
  float Elapsed(bool includeLoops = true) const;
  // One loop's duration, or every loop's (infinity for endless loops).
  float Duration(bool includeLoops = false) const;
  int CompletedLoops() const;
  // The core while the tween is active, else null (for sequences and property shortcuts).
  std::shared_ptr<TweenCore> core() const;

  // Settings (chainable) -------------------------------------------------------------------
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, EaseParams params);
  // A designer curve mapping 0..1 to eased progress.
  Tween& SetEase(std::function<float(float)> curve);
  Tween& SetDelay(float seconds);
  // loops: 1 plays once, -1 forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetUnscaledTime(bool on = true);
  // The end value counts from the start value (end = start + given end).
  Tween& SetRelative(bool on = true);
  // Binds the tween to a target's life as well (the tween dies with it; Kill by target finds it).
  Tween& SetTarget(LifeToken target);
  // Starts from this value instead of the current one; the target shows it at once.
  Tween& SetFrom(float from);
  Tween& SetFrom(Vec2 from);
  Tween& SetFrom(Vec3 from);
  Tween& SetFrom(Color from);
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);  // after each loop
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);          // when killed before finishing

  // Controls -------------------------------------------------------------------------------
  void Pause();
  void Play();
  // Back to the start values and time 0, then playing (Restart) or paused (Rewind).
  void Restart();
  void Rewind();
  // Jumps to the end value and runs the completion callback; the tween is then done.
  void Complete();
  // Stops the tween where it is (or completes it first when asked).
  void Kill(bool complete = false);
  // Advances by dt seconds at once; returns the time left over once the tween completed.
  float Step(float dt);

  // Shortcuts on the engine's own types ----------------------------------------------------
  // A null target logs an error and returns an inactive handle.
  static Tween Move(Transform* t, Vec3 end, float duration);
  static Tween MoveX(Transform* t, float end, float duration);
  static Tween MoveY(Transform* t, float end, float duration);
  static Tween MoveZ(Transform* t, float end, float duration);
  static Tween LocalMove(Transform* t, Vec3 end, float duration);
  static Tween LocalMoveX(Transform* t, float end, float duration);
  static Tween LocalMoveY(Transform* t, float end, float duration);
  static Tween LocalMoveZ(Transform* t, float end, float duration);
  static Tween LocalScale(Transform* t, Vec3 end, float duration);
  static Tween LocalScale(Transform* t, float end, float duration);  // uniform
  static Tween LocalScaleX(Transform* t, float end, float duration);
  static Tween LocalScaleY(Transform* t, float end, float duration);
  // Euler angles in degrees, world or local.
  static Tween Rotate(Transform* t, Vec3 end, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform* t, Vec3 end, float duration, RotateMode mode = RotateMode::Fast);
  static Tween AnchorPos(RectTransform* t, Vec2 end, float duration);
  static Tween AnchorPosX(RectTransform* t, float end, float duration);
  static Tween AnchorPosY(RectTransform* t, float end, float duration);
  static Tween SizeDelta(RectTransform* t, Vec2 end, float duration);
  static Tween SizeDeltaY(RectTransform* t, float end, float duration);
  // Hops to `end` (world, or local when `local`) in `count` arcs of height `power` along y.
  static Tween Jump(Transform* t, Vec3 end, float power, int count, float duration, bool local = false);
  // Shakes around the current value and ends on it; linear ease unless set.
  static Tween ShakePosition(Transform* t, float duration, ShakeSettings settings = {});  // local
  static Tween ShakeRotation(Transform* t, float duration, ShakeSettings settings = {});  // local, degrees
  static Tween ShakeScale(Transform* t, float duration, ShakeSettings settings = {});

  // Any value through a getter and a setter, bound to a target's life (may be null).
  static Tween To(LifeToken target, std::function<float()> get, std::function<void(float)> set, float end, float duration);
  static Tween To(LifeToken target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
  static Tween To(LifeToken target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
  static Tween To(LifeToken target, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
  // A plain number from `from` to `to`; onUpdate gets each new value.
  static Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate, LifeToken target = {});
  // Calls fn after `seconds` (real seconds when unscaled).
  static Tween Delay(float seconds, std::function<void()> fn, bool unscaled = false, LifeToken target = {});
  // Adds a core made elsewhere (other folders' shortcuts) to the current world's tweens.
  static Tween Start(std::shared_ptr<TweenCore> core);

  // Every tween of a target, or all ------------------------------------------------------
  // Kills (or completes, then kills) the tweens animating the target; returns how many.
  static int KillTweensOf(const LifeToken& target, bool complete = false);
  static int KillTweensOf(const Component* target, bool complete = false);
  // The object's own tweens and those of its components (transform included).
  static int KillTweensOf(const Object* target, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const Component* target);

 protected:
  TweenCore* live() const;

 private:
  template <class T> Tween& SetFromValue(T from);
  std::weak_ptr<TweenCore> core_;
};

}  // namespace engine
