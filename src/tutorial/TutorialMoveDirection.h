#pragma once
// Starts drag hints from a centre point towards one of four points placed in the scene, or across
// between two of them.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCore.h"
#include "tutorial/Direction.h"
#include "tutorial/Gesture.h"

namespace VXO::Tutorial {

class TutorialMoveDirection : public engine::Component {
 public:
  void StartTut(Common::Direction dir, Gesture gesture, bool isRight, engine::LoopType loopType);
  void StartTut(Common::Orientation orientation, Gesture gesture, bool isRight, engine::LoopType loopType);
  void Fields(engine::FieldVisitor& v) override;

  engine::Ref<engine::RectTransform> tutPoint, upPoint, downPoint, leftPoint, rightpPoint;

 private:
  void Run(engine::Transform* from, engine::Transform* to, Gesture gesture, bool isRight, engine::LoopType loopType);
};

}  // namespace VXO::Tutorial
