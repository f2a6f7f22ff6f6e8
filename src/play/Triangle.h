#pragma once
// Barycentric mapping of a point on a triangle's plane to texture coordinates, used to map a ray
// hit on a perspective-viewed surface to image coordinates.
#include "engine/core/Math.h"

class Triangle {
 public:
  Triangle() = default;
  Triangle(engine::Vec3 v1, engine::Vec3 v2, engine::Vec3 v3, engine::Vec2 t1, engine::Vec2 t2, engine::Vec2 t3)
      : V1(v1), V2(v2), V3(v3), t1(t1), t2(t2), t3(t3) {}

  engine::Vec3 V1, V2, V3;
  engine::Vec2 t1, t2, t3;

  // Weights are signed, so points outside the triangle extrapolate linearly across the plane.
  // A degenerate triangle maps every point to (0, 0).
  engine::Vec2 GetUV(engine::Vec3 p) const;
};
