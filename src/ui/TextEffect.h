#pragma once
// A floating word of praise: when first shown it hops one unit left, not at all or right (picked
// at random) in one 3 s arc and tilts 30 degrees away from its hop in 2 s. Destroy() (bound by
// designers, for instance at the end of an animation) stops both and removes the word.
#include "engine/core/Component.h"

namespace VXO::UIExtend {

class TextEffect : public engine::Component {
 public:
  static constexpr float kJumpSeconds = 3.0f, kTiltSeconds = 2.0f, kTiltDegrees = 30.0f;

  void Start() override { PlayEffect(); }
  void PlayEffect();
  void Destroy();
};

}  // namespace VXO::UIExtend
