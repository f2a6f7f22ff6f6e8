#pragma once
// The second loading screen: a pen travels the route `path` in 30 equal fractions at 1.5 world
// units a second with the line's tip on it (placed after the frame's tweens, so it never lags a
// frame behind), then the screen waits for the save component to be running, fades its group out
// and lets play begin (GameManager.IsGameStart). Runs once per game scene.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "play/CustomPath.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

class LoadingV2 : public engine::Component {
 public:
  engine::Ref<engine::Image> LoadingFill;
  engine::Ref<engine::Transform> trans;
  engine::Ref<VXO::ActionLib::CustomPath> path;
  engine::Tween moveTween;
  static constexpr int32_t totalPoint = 30;
  int32_t count = 0;

  void Start() override;
  void LateUpdate() override;
  void Fields(engine::FieldVisitor& v) override;

  // Moves the pen along segment `order`; startPos and endPos are taken from the path.
  void MoveElement(engine::Vec3 startPos, engine::Vec3 endPos, int32_t order);
  void StopMove();
  engine::Routine CheckLoadedLevel();
};
