/*
 * Turns a direction or an axis into two scene points and hands their world positions to the
 * tutorial presenter as a drag hint. Both StartTut forms choose the points; Run checks them and
 * starts the loop. Positions are passed by value at that moment, so points moved later do not
 * shift a running hint.
 */
#include "tutorial/TutorialMoveDirection.h"

#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "tutorial/TutorialManager.h"

namespace VXO::Tutorial {

ENGINE_COMPONENT(TutorialMoveDirection);

void TutorialMoveDirection::StartTut(Common::Direction dir, Gesture gesture, bool isRight, engine::LoopType loopType) {
  // The centre's rotation is reset before its position and the target's are read in Run.
  if (tutPoint) tutPoint->SetLocalEulerAngles({0, 0, 0});
  engine::RectTransform* target = nullptr;
  switch (dir) {
    case Common::Direction::Up: target = upPoint.get(); break;
    case Common::Direction::Down: target = downPoint.get(); break;
    case Common::Direction::Left: target = leftPoint.get(); break;
    case Common::Direction::Right: target = rightpPoint.get(); break;
    default: return;
  }
  Run(tutPoint.get(), target, gesture, isRight, loopType);
}

void TutorialMoveDirection::StartTut(Common::Orientation orientation, Gesture gesture, bool isRight,
                                     engine::LoopType loopType) {
  switch (orientation) {
    case Common::Orientation::Vertical: Run(upPoint.get(), downPoint.get(), gesture, isRight, loopType); break;
    case Common::Orientation::Horizontal: Run(leftPoint.get(), rightpPoint.get(), gesture, isRight, loopType); break;
    default: break;
  }
}

void TutorialMoveDirection::Run(engine::Transform* from, engine::Transform* to, Gesture gesture, bool isRight,
                                engine::LoopType loopType) {
  if (!from || !to) {
    engine::Log::Errorf("TutorialMoveDirection on '{}': a point of the hint is not set", name());
    return;
  }
  TutorialManager* m = TutorialManager::Instance();
  if (!m) return;
  // Run calls the loop form directly, so it must set the first-wait mark that StartPointer would
  // set; otherwise the hint could wait NoReactTime (5 s by default) instead of DelayStartTime (3
  // s).
  m->isFirstTime = true;
  m->StartPointerLoop(from->position(), to->position(), gesture, isRight, loopType);
}

void TutorialMoveDirection::Fields(engine::FieldVisitor& v) {
  v("tutPoint", tutPoint);
  v("upPoint", upPoint);
  v("downPoint", downPoint);
  v("leftPoint", leftPoint);
  v("rightpPoint", rightpPoint);
}

}  // namespace VXO::Tutorial
