/*
 * Tests rays against a box that follows its object's transform, and keeps the collider registered
 * with Physics3D while it is enabled. The ray is carried into the box's space, where the box is
 * axis-aligned, and the hit is reported back in world space.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

namespace engine {

ENGINE_COMPONENT(BoxCollider);

// Slab test in the box's own space; the ray's parameter there is the world distance because the
// direction is carried over by the same matrix.
bool BoxCollider::Raycast(Vec3 origin, Vec3 dir, float maxDistance, RaycastHit& hit) const {
  Vec3 s = transform()->lossyScale();
  // A scale of zero on one axis flattens the box and leaves the matrix without an inverse.
  if (s.x == 0 || s.y == 0 || s.z == 0) return false;
  Mat4 inv = transform()->WorldToLocal();
  Vec3 o = inv.MultiplyPoint(origin);
  Vec3 d = inv.MultiplyVector(dir);
  // Taking the absolute size keeps lo below hi: a size of -2 around centre 0 still spans -1 to 1.
  float lo[3] = {center.x - std::fabs(size.x) / 2, center.y - std::fabs(size.y) / 2, center.z - std::fabs(size.z) / 2};
  float hi[3] = {center.x + std::fabs(size.x) / 2, center.y + std::fabs(size.y) / 2, center.z + std::fabs(size.z) / 2};
  float oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
  float tEnter = -INFINITY, tExit = INFINITY;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces never crosses them, so it misses unless it starts between
    // them; this also avoids dividing by zero.
    if (dd[i] == 0) {
      if (oo[i] < lo[i] || oo[i] > hi[i]) return false;
      continue;
    }
    // For faces at -0.5 and 0.5, a ray from -5 along +1 enters at 4.5 and leaves at 5.5, with
    // normal sign -1. From 5 along -1 the two come out swapped, and the sign becomes 1.
    float t1 = (lo[i] - oo[i]) / dd[i], t2 = (hi[i] - oo[i]) / dd[i];
    float s1 = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s1 = 1;
    }
    // The ray is inside the box only once it has entered all the slabs, so the latest entry gives
    // the distance and the face hit.
    if (t1 > tEnter) {
      tEnter = t1;
      axis = i;
      sign = s1;
    }
    tExit = std::min(tExit, t2);
  }
  // A negative entry means the ray starts inside the box or past it, and neither counts as a hit.
  if (axis < 0 || tEnter > tExit || tEnter < 0 || tEnter > maxDistance) return false;
  // Normals go to world space through the inverse transpose.
  float n[3] = {0, 0, 0};
  n[axis] = sign;
  Vec3 wn{inv.m[0][0] * n[0] + inv.m[0][1] * n[1] + inv.m[0][2] * n[2],
          inv.m[1][0] * n[0] + inv.m[1][1] * n[1] + inv.m[1][2] * n[2],
          inv.m[2][0] * n[0] + inv.m[2][1] * n[1] + inv.m[2][2] * n[2]};
  hit.collider = const_cast<BoxCollider*>(this);
  hit.distance = tEnter;
  hit.point = origin + dir * tEnter;
  hit.normal = wn.Normalized();
  return true;
}

void BoxCollider::OnEnable() { world().GetSystem<Physics3D>().Add(this); }

void BoxCollider::OnDisable() {
  // FindSystem does not create the system, so disabling never brings physics into being just to
  // leave it.
  if (auto* p = world().FindSystem<Physics3D>()) p->Remove(this);
}

void BoxCollider::Fields(FieldVisitor& v) {
  v("center", center);
  v("size", size);
  v("isTrigger", isTrigger);
}

}  // namespace engine
