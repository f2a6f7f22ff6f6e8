/*
 * Computes the values for turning, hopping and shaking tweens. Begin settles the end angles or the
 * list of shake points once, and Apply only blends between what Begin stored and passes the result
 * to the setter, so Begin has to come first.
 */
#include "engine/tween/ValueTween.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void RotateTween::Begin() {
  ValueTween<Vec3>::Begin();
  if (mode_ != RotateMode::Fast || relative) return;
  // From 350 to 10 the end becomes 370, so the blend turns 20 degrees on instead of 340 back.
  resolvedEnd_ = {start_.x + DeltaAngle(start_.x, end_.x), start_.y + DeltaAngle(start_.y, end_.y),
                  start_.z + DeltaAngle(start_.z, end_.z)};
}

void JumpTween::Apply(float t, float eased) {
  Vec3 p = TweenLerp(start_, resolvedEnd_, eased);
  // Each hop is a parabola over its share of the time, 0 at both of its ends.
  float x = t * float(count_);
  float s = x - std::floor(x);
  if (t >= 1) s = 0;
  // At s = 0.5 the factor 4 * s * (1 - s) is 1, so power_ is the full height of a hop.
  p.y += power_ * 4 * s * (1 - s);
  set_(p);
}

void ShakeTween::Begin() {
  origin_ = get_();
  int n = std::max(2, int(std::lround(float(settings_.vibrato) * duration)));
  float spread = std::clamp(settings_.randomness, 0.0f, 180.0f);
  points_.assign(1, Vec3{});
  float angle = Random::Range(0.0f, 360.0f);
  for (int i = 0; i < n; ++i) {
    float fade = settings_.fadeOut ? float(n - i) / float(n) : 1.0f;
    float a = angle * kDeg2Rad;
    Vec3 dir{std::cos(a), std::sin(a), Random::Range(-1.0f, 1.0f)};
    points_.push_back(Vec3::Scale(dir, settings_.strength) * fade);
    angle += 180 + Random::Range(-spread, spread);
  }
  points_.push_back(Vec3{});
}

void ShakeTween::Apply(float, float eased) {
  float e = Clamp01(eased);
  size_t segments = points_.size() - 1;
  float x = e * float(segments);
  // At e = 1, x equals segments; the cap keeps i + 1 inside points_.
  size_t i = std::min(size_t(x), segments - 1);
  Vec3 v = origin_ + TweenLerp(points_[i], points_[i + 1], x - float(i));
  if (e >= 1) v = origin_;
  if (settings_.snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
  set_(v);
}

}  // namespace engine
