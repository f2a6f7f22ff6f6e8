#pragma once
// Timing and layering of the tutorial hand, read from the settings asset "Tutorial setting";
// stored values replace these defaults.
#include <string>

#include "engine/render/Sprite.h"

namespace engine {
class FieldVisitor;
}

namespace VXO::Tutorial {

class TutorialSettings {
 public:
  static constexpr const char* AssetName = "Tutorial setting";

  const std::string& SortingLayer() const { return sortingLayer; }
  int OrderInLayer() const { return orderInLayer; }
  float DelayStartTime() const { return delayStartTime; }
  void SetDelayStartTime(float s) { delayStartTime = s; }
  float NoReactTime() const { return noReactTime; }
  void SetNoReactTime(float s) { noReactTime = s; }
  float PointerVelocity() const { return pointerVelocity; }
  void SetPointerVelocity(float v) { pointerVelocity = v; }
  const engine::SpriteRef& SpinArrowSprite() const { return spinArrowSprite; }

  void Fields(engine::FieldVisitor& v);

  std::string sortingLayer;
  int orderInLayer = 0;
  float delayStartTime = 3;  // seconds without reaction before a new hint first shows
  float noReactTime = 5;     // seconds without reaction before it shows again
  float pointerVelocity = 7;  // world units per second in drag hints
  engine::SpriteRef spinArrowSprite;
};

}  // namespace VXO::Tutorial
