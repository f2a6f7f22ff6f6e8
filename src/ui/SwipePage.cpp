/*
 * Turns album pages from a touch: the press stores its world x, and the release passes that stored
 * value to EvaluateSwipe(), which picks the direction.
 */
#include "ui/SwipePage.h"

#include <cmath>

#include "album/SaveImageLevelManager.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"

using VXO::UIExtend::PressStyle;
using Step = PressStyle::Step;

namespace {
// The click has no Action step, because the page turn hangs on the pointer-up instead.
const PressStyle kStyle{
    .registration = PressStyle::Registration::AtCreation,
    .down = {Step::PressTween, Step::Listeners},
    .up = {Step::ReleaseTween, Step::Listeners},
    .click = {Step::Observer, Step::Listeners},
};
}  // namespace

ENGINE_COMPONENT(SwipePage);

SwipePage::SwipePage() : CustomButton(kStyle) {}

void SwipePage::Callback_OnPointerDown(const PointerEventData& data) {
  // The base callback runs designer listeners, which may destroy this object; the token outlives
  // it and tells whether members may still be touched.
  const engine::LifeToken life = this->life();
  CustomButton::Callback_OnPointerDown(data);
  if (!life->alive) return;
  if (engine::Camera* cam = engine::Camera::main())
    StartPoint.x = cam->ScreenToWorldPoint({data.position.x, data.position.y, 0}).x;
}

void SwipePage::Callback_OnPointerUp(const PointerEventData& data) {
  const engine::LifeToken life = this->life();
  CustomButton::Callback_OnPointerUp(data);
  if (life->alive) EvaluateSwipe();
}

void SwipePage::EvaluateSwipe() {
  const float d = StartPoint.x;
  // Where the finger lifts plays no part: a press at 3.5 goes forward wherever it ends, and one at
  // exactly 2 or -2 does nothing.
  if (std::abs(d) <= kDeadZone) return;
  SaveImageLevelManager* album = SaveImageLevelManager::instance.get();
  if (!album) return;
  if (d > 0) album->NextPage();
  else album->PreviousPage();
}

void SwipePage::Fields(engine::FieldVisitor& v) {
  v("StartPoint", StartPoint);
  PatternFields(v);
}
