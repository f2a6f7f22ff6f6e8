/*
 * Computes easing curves as pure functions of progress. EaseValue settles the two ends itself and
 * passes the values between them to Raw, which picks the formula. Bounce, elastic and flash have
 * helpers, and their in and in-out forms are built by mirroring or by joining two half-size
 * copies. EaseName relies on a table kept in the order of the enum.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {

float OutBounce(float t) {
  // Since n equals d * d, the first parabola reaches 1 at t = 1 / d. The later pieces are the same
  // parabola shifted so that they meet at 1, with low points at 0.75, 0.9375 and 0.984375.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Elastic(float t, const EaseParams& p, float defaultPeriod, bool in) {
  float period = p.period > 0 ? p.period : defaultPeriod;
  // An amplitude below 1 would push 1 / amp outside the domain of asin and give NaN.
  float amp = p.amplitude < 1 ? 1 : p.amplitude;
  // This phase shift makes the sine equal -1 / amp at t = 0, so the out curve starts at 1 - 1 = 0.
  // With amp 1 it is a quarter of the period.
  float s = period / (2 * kPi) * std::asin(1 / amp);
  if (in) {
    t -= 1;
    return -(amp * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period));
  }
  return amp * std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

float Flash(float t, int flashes) {
  // Each flash is a rise, with a fall between neighbours. Two flashes give 3 halves; t = 0.5 maps
  // to x = 1.5, halfway down the single fall, and returns 0.5.
  int halves = 2 * (flashes < 1 ? 1 : flashes) - 1;
  float x = t * float(halves);
  int i = int(std::floor(x));
  if (i >= halves) return 1;
  float f = x - float(i);
  return i % 2 == 0 ? f : 1 - f;
}

// Expects t strictly between 0 and 1, as EaseValue ensures; the circular curves would take the
// root of a negative number beyond that range.
float Raw(Ease e, float t, const EaseParams& p) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // The two halves meet at 0.5 and mirror each other: t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return std::pow(t, 5.0f);
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    // Negative while t is below overshoot / (overshoot + 1), about 0.63 by default; t = 0.5 gives
    // about -0.088.
    case Ease::InBack: return t * t * ((p.overshoot + 1) * t - p.overshoot);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((p.overshoot + 1) * u + p.overshoot) + 1;
    }
    case Ease::InOutBack: {
      float s = p.overshoot * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InElastic: return Elastic(t, p, 0.3f, true);
    case Ease::OutElastic: return Elastic(t, p, 0.3f, false);
    case Ease::InOutElastic:
      // Each half runs a full elastic curve at double speed and half height. The first ends at
      // 0.5, where the second begins.
      return t < 0.5f ? Elastic(t * 2, p, 0.45f, true) / 2 : (Elastic(t * 2 - 1, p, 0.45f, false) + 1) / 2;
    // The in curve is the out curve turned by half a circle: both time and value are taken from 1.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Flash: return Flash(t, p.flashes);
  }
  // A value outside the enum behaves as linear; EaseName calls it Unknown.
  return t;
}

}  // namespace

float EaseValue(Ease ease, float t, const EaseParams& params) {
  // The end points are exact for every curve (expo and elastic only approach them).
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return Raw(ease, t, params);
}

std::string_view EaseName(Ease ease) {
  // Indexed by the enum value, so a new curve must take the same position here as in Ease.
  static constexpr std::string_view kNames[] = {
      "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic",
      "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint",
      "InOutQuint", "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InBack",
      "OutBack", "InOutBack", "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
      "InOutBounce", "Flash"};
  auto i = size_t(ease);
  return i < std::size(kNames) ? kNames[i] : "Unknown";
}

}  // namespace engine
