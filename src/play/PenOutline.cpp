/*
 * Turns the pen in use to a random z angle between -110 and -35 degrees whenever a component of
 * this type is disabled.
 */
#include "play/PenOutline.h"

#include "common/tween/TweenManager.h"
#include "common/util/RefUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "play/PlayEvents.h"
#include "play/PlayState.h"

ENGINE_COMPONENT(PenOutline);

void PenOutline::OnDisable() {
  PlayState* gm = PlayState::Current();
  // The pen comes from the shared state, so it may differ from this object; without one nothing
  // happens.
  engine::Object* inUse = gm ? VXO::ObjectOf(gm->PenDrawOutline) : nullptr;
  if (!inUse) return;
  VXO::Animation::TweenManager::TweenRotate(inUse->transform(), {0, 0, engine::Random::Range(-110.0f, -35.0f)}, 0.2f,
                                            0, false);
}

void PenOutline::Fields(engine::FieldVisitor& v) {
  v("ID", ID);
  v("Color1", Color1);
  v("Color2", Color2);
}
