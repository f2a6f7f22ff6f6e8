#pragma once
// The cores that animate values: a value through a getter and setter (positions, scales, sizes,
// colours, plain numbers), Euler rotations, jumps and shakes.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Arithmetic the value tweens need, for each animatable type.
// Weighted so that t = 0 and t = 1 give exactly a and b.
inline float TweenLerp(float a, float b, float t) { return a * (1 - t) + b * t; }
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) { return {TweenLerp(a.x, b.x, t), TweenLerp(a.y, b.y, t)}; }
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float t) {
  return {TweenLerp(a.x, b.x, t), TweenLerp(a.y, b.y, t), TweenLerp(a.z, b.z, t)};
}
inline Color TweenLerp(Color a, Color b, float t) {
  return {TweenLerp(a.r, b.r, t), TweenLerp(a.g, b.g, t), TweenLerp(a.b, b.b, t), TweenLerp(a.a, b.a, t)};
}
inline float TweenAdd(float a, float b) { return a + b; }
inline Vec2 TweenAdd(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 TweenAdd(Vec3 a, Vec3 b) { return a + b; }
inline Color TweenAdd(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline float TweenSub(float a, float b) { return a - b; }
inline Vec2 TweenSub(Vec2 a, Vec2 b) { return a - b; }
inline Vec3 TweenSub(Vec3 a, Vec3 b) { return a - b; }
inline Color TweenSub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline float TweenScale(float a, float s) { return a * s; }
inline Vec2 TweenScale(Vec2 a, float s) { return a * s; }
inline Vec3 TweenScale(Vec3 a, float s) { return a * s; }
inline Color TweenScale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

// One value from its current value (or a given start) to an end value.
template <class T>
class ValueTween : public TweenCore {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;
  ValueTween(Getter get, Setter set, T end) : get_(std::move(get)), set_(std::move(set)), end_(end) {}

  // A given start replaces the value read when the tween begins; shown at once when asked.
  void SetFrom(T from, bool showNow) {
    from_ = from;
    hasFrom_ = true;
    if (showNow && TargetsAlive() && set_) set_(from);
  }
  T start() const { return start_; }
  T end() const { return resolvedEnd_; }

 protected:
  void Begin() override {
    start_ = hasFrom_ || !get_ ? from_ : get_();
    resolvedEnd_ = relative ? TweenAdd(start_, end_) : end_;
  }
  void Apply(float, float eased) override {
    T v = TweenLerp(start_, resolvedEnd_, eased);
    if (loopType == LoopType::Incremental && loop_ > 0)
      v = TweenAdd(v, TweenScale(TweenSub(resolvedEnd_, start_), float(loop_)));
    set_(v);
  }

  Getter get_;
  Setter set_;
  T end_{}, from_{}, start_{}, resolvedEnd_{};
  bool hasFrom_ = false;
};

// How a rotation reaches its end angles.
enum class RotateMode {
  Fast = 0,           // each angle takes the shortest way (never more than 180 degrees)
  FastBeyond360 = 1,  // angles are taken as given: 0 to 720 turns twice
};

// Euler angles in degrees, per axis.
class RotateTween : public ValueTween<Vec3> {
 public:
  RotateTween(Getter get, Setter set, Vec3 end, RotateMode mode)
      : ValueTween<Vec3>(std::move(get), std::move(set), end), mode_(mode) {}

 protected:
  void Begin() override;

 private:
  RotateMode mode_;
};

// A position that hops to its end: `count` arcs of height `power` on the way.
class JumpTween : public ValueTween<Vec3> {
 public:
  JumpTween(Getter get, Setter set, Vec3 end, float power, int count)
      : ValueTween<Vec3>(std::move(get), std::move(set), end), power_(power), count_(count < 1 ? 1 : count) {}

 protected:
  void Apply(float t, float eased) override;

 private:
  float power_;
  int count_;
};

struct ShakeSettings {
  Vec3 strength{1, 1, 0};  // largest offset per axis
  int vibrato = 10;        // shakes per second
  float randomness = 90;   // degrees each new direction may stray from the opposite of the last
  bool snapping = false;   // round the values to whole numbers
  bool fadeOut = true;     // the shakes shrink to nothing by the end
};

// Random offsets around the value the tween starts from; ends exactly on that value.
class ShakeTween : public TweenCore {
 public:
  using Getter = std::function<Vec3()>;
  using Setter = std::function<void(Vec3)>;
  ShakeTween(Getter get, Setter set, ShakeSettings settings)
      : get_(std::move(get)), set_(std::move(set)), settings_(settings) {}

 protected:
  void Begin() override;
  void Apply(float t, float eased) override;

 private:
  Getter get_;
  Setter set_;
  ShakeSettings settings_;
  Vec3 origin_{};
  std::vector<Vec3> points_;  // offsets from the origin, 0 at both ends
};

}  // namespace engine
