#pragma once
// Paint dots under the fill pen: one per frame while the finger rubs a region (never while an
// outline is traced, never where a 3D collider lies in front of the pen), in the region's colour,
// taken from the scene's pool, cut to the region's picture where it overlaps the region's edge. Every dot goes back to the pool 0.2 s of real time after the
// RecycleDots event.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "play/Dot.h"

class SpawnDotManager : public engine::Component {
 public:
  static constexpr float kRecycleDelaySeconds = 0.2f;
  static constexpr float kDepth = 10;  // dots sit this far behind the pen along +z
  static constexpr float kGrowSeconds = 0.5f;
  static constexpr float kEndScaleNormal = 0.75f, kEndScaleBonus = 0.5f;

  engine::Ref<Dot> dotPre;  // the dot template; the pool's start-up list must hold it

  // Returns every dot to the pool 0.2 s of real time from now.
  void RecycleDots();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;
};
