#pragma once
// Makes the transparent parts of its object's UI image ignore taps: pixels with alpha below 0.1
// let the pointer through.
#include "engine/core/Component.h"

namespace VXO::UIExtend {

class AlphaHit : public engine::Component {
 public:
  static constexpr float kMinimumAlpha = 0.1f;
  void Awake() override;
};

}  // namespace VXO::UIExtend
