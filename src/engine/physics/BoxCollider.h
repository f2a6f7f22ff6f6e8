#pragma once
// A 3D box for ray casts: centre and size in the object's space, following its transform.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics3D.h"

namespace engine {

class BoxCollider : public Component {
 public:
  Vec3 center{};
  Vec3 size{1, 1, 1};
  bool isTrigger = false;

  // The entry point of a ray of unit direction from outside the box, within maxDistance.
  bool Raycast(Vec3 origin, Vec3 unitDirection, float maxDistance, RaycastHit& hit) const;

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
