#pragma once
// Easing curves: map linear progress t in 0..1 to eased progress. Every curve starts at 0 and ends
// at 1; back and elastic overshoot on the way, and flash blinks between the two ends.
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  // Linear runs to the end value and back `flashes` times, ending on the end value: with two
  // flashes it goes 0 -> 1 -> 0 -> 1 in three equal thirds.
  Flash,
};

// The default ease of every tween (sequences run linear).
constexpr Ease kDefaultEase = Ease::OutQuad;

struct EaseParams {
  float overshoot = 1.70158f;  // back: how far past the end it swings
  float amplitude = 1.0f;      // elastic: peak height (values below 1 count as 1)
  float period = 0.0f;         // elastic: length of one wobble; 0 picks 0.3 (0.45 for in-out)
  int flashes = 2;             // flash: how many times the end value is reached
};

float EaseValue(Ease ease, float t, const EaseParams& params = {});
std::string_view EaseName(Ease ease);

}  // namespace engine
