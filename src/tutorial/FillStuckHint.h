#pragma once
// The hand that helps a child stuck on a region. While a region is being coloured (a fill step
// of a level or a bonus picture, the fill pen out, no done button yet), it watches the share of
// the region still hidden: when that share has not gone down for kStillSeconds of real time while
// more than kHiddenAbove of the region is hidden, the tutorial hand points at the largest part of
// the region still hidden. The hand goes as soon as the share goes down, the step ends or the done
// button shows. Placed on the game controller's object.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ScratchCard;
namespace engine {
class Sprite;
}

class FillStuckHint : public engine::Component {
 public:
  static constexpr float kStillSeconds = 3;
  static constexpr float kHiddenAbove = 0.25f;  // at or below it, the done button is the cue
  static constexpr float kProgressStep = 0.005f;  // smaller changes are no progress
  static constexpr int kGrid = 48;  // the region is looked at in this many cells across

  // A point inside the largest connected part of the region that the mask still hides (the cell
  // of that part nearest its centre), in world space; none when the mask cannot be read or hides
  // nothing of the region.
  static std::optional<engine::Vec3> LargestHiddenPart(const ScratchCard& card, const engine::Sprite* region);

  bool IsPointing() const { return pointing_; }

  void Update() override;
  void OnDisable() override;

 private:
  void Watch(float hidden, const void* step);
  void Point();
  void StopPointing();
  const void* step_ = nullptr;  // the region watched (its sprite), so a new step starts afresh
  float best_ = 2;  // the least hidden share seen in this step
  float still_ = 0;
  bool pointing_ = false;
  engine::Vec3 point_;  // where the hand points
};
