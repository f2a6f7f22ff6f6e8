/*
 * Finds the nearest box a ray hits by testing the registered boxes one after another; the static
 * form asks the current world's system.
 */
#include "engine/physics/Physics3D.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"

namespace engine {

bool Physics3D::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance) const {
  Vec3 dir = direction.Normalized();
  // Written as a negated comparison so that a NaN distance is refused too.
  if (dir.SqrLength() == 0 || !(maxDistance >= 0)) return false;
  RaycastHit best;
  bool found = false;
  for (BoxCollider* b : boxes_) {
    RaycastHit h;
    // Hits at 5, 3 and 4 leave 3; a tie keeps the earlier box.
    if (b->Raycast(origin, dir, maxDistance, h) && (!found || h.distance < best.distance)) {
      best = h;
      found = true;
    }
  }
  if (found && hit) *hit = best;
  return found;
}

void Physics3D::Add(BoxCollider* b) {
  if (std::find(boxes_.begin(), boxes_.end(), b) == boxes_.end()) boxes_.push_back(b);
}

void Physics3D::Remove(BoxCollider* b) { std::erase(boxes_, b); }

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance) {
  World* w = World::Current();
  return w && w->GetSystem<Physics3D>().Raycast(origin, direction, hit, maxDistance);
}

}  // namespace engine
