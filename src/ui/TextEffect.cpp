/*
 * Starts a hop and a tilt together on the word's transform, and ends both before removing the
 * object.
 */
#include "ui/TextEffect.h"

#include "common/tween/TweenManager.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace VXO::UIExtend {

using VXO::Animation::TweenManager;

ENGINE_COMPONENT(TextEffect);

void TextEffect::PlayEffect() {
  engine::Transform* t = transform();
  // The integer range excludes 2, so the step is -1, 0 or 1; from x = 5 the word lands at 4, 5 or
  // 6.
  const int a = engine::Random::Range(-1, 2);
  const engine::Vec3 p = t->position();
  TweenManager::TweenJumpTime(t, {p.x + float(a), p.y, p.z}, 1.0f, 1, kJumpSeconds, false);
  // A hop straight up tilts right, like a hop to the right.
  TweenManager::TweenRotate(t, {0, 0, a < 0 ? kTiltDegrees : -kTiltDegrees}, kTiltSeconds, 0, false);
}

void TextEffect::Destroy() {
  // The tweens go first, so none is left driving a transform that is being destroyed.
  engine::Tween::KillTweensOf(transform(), false);
  world().Destroy(gameObject());
}

}  // namespace VXO::UIExtend
