/*
 * Weighs each corner's texture coordinates by the signed area of the sub-triangle opposite it,
 * relative to the whole, so at V1 the result is t1.
 */
#include "play/Triangle.h"

using engine::Vec2;
using engine::Vec3;

Vec2 Triangle::GetUV(Vec3 p) const {
  Vec3 n = Vec3::Cross(V1 - V2, V1 - V3);
  float area = n.Length();
  if (area <= 0) return {};
  Vec3 d1 = V1 - p, d2 = V2 - p, d3 = V3 - p;
  auto weight = [&](Vec3 ni) {
    float w = ni.Length() / area;
    return Vec3::Dot(ni, n) < 0 ? -w : w;
  };
  float w1 = weight(Vec3::Cross(d2, d3));
  float w2 = weight(Vec3::Cross(d3, d1));
  float w3 = weight(Vec3::Cross(d1, d2));
  return t1 * w1 + t2 * w2 + t3 * w3;
}
