#include "play/Dot.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/Tween.h"

ENGINE_COMPONENT(Dot);

void Dot::Awake() {
  if (!spr) engine::Log::Warningf("Dot on '{}' has no picture; it will not show", gameObject()->name());
}

void Dot::InitDot(engine::Color color_, engine::Vec3 pos, engine::Vec3 scale, float timeScale, bool isNormalLevel) {
  transform()->SetPosition(pos);
  if (!spr) return;
  engine::Transform* picture = spr->transform();
  engine::Tween::KillTweensOf(picture);  // a dot recycled while still growing
  const float s = isNormalLevel ? kStartScaleNormal : kStartScaleBonus;
  picture->SetLocalScale({s, s, s});
  engine::Tween::LocalScale(picture, scale, timeScale).SetEase(engine::Ease::Linear);
  spr->color = color_;
}

void Dot::Fields(engine::FieldVisitor& v) { v("spr", spr); }
