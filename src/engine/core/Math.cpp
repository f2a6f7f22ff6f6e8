/*
 * Holds the longer rotation and matrix routines. Products of both kinds apply the right-hand
 * operand first, and Euler and TRS rely on that order. Rotations are expected to have unit length,
 * and several branches exist to keep rounding errors out of acos, asin and divisions.
 */
#include "engine/core/Math.h"

namespace engine {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  // A quaternion stores half the angle: 90 degrees about y gives roughly (0, 0.707, 0, 0.707).
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w,
          w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * inverse(q) into two cross products, which is valid only for a unit quaternion.
Vec3 Quat::operator*(Vec3 v) const {
  Vec3 q{x, y, z};
  Vec3 t = Vec3::Cross(q, v) * 2.0f;
  return v + t * w + Vec3::Cross(q, t);
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-8f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

Quat Quat::Euler(Vec3 d) {
  // Applied z first, then x, then y.
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
  if (a < 0) a += 360.0f;
  if (a >= 359.9995f) a = 0;  // keep tiny negative rounding from reading as 360
  return a;
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  float sinx = 2.0f * (w * x - y * z);
  // Rounding can push the sine slightly past 1, where asin gives NaN.
  sinx = std::clamp(sinx, -1.0f, 1.0f);
  float ex, ey, ez;
  // Near x = 90 or -90 the y and z turns share one axis and cannot be told apart. All of it goes
  // to y: Euler(90, 30, 10) reads back as about (90, 20, 0).
  if (std::fabs(sinx) > 0.99999f) {
    ex = std::asin(sinx);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  } else {
    ex = std::asin(sinx);
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping one takes the shorter way round.
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // For nearly equal rotations the sine below approaches 0, so blend linearly and restore unit
  // length.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::Angle(const Quat& a, const Quat& b) {
  // The absolute value makes q and -q count as equal, and the cap keeps acos in its domain.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the difference is -340, which becomes 20. Exactly -180 becomes 180.
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace engine

namespace engine {

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
  Mat4 out;
  // Each column is a rotated axis times its scale, so a point is scaled, then rotated, then moved.
  Vec3 cx = r * Vec3{1, 0, 0}, cy = r * Vec3{0, 1, 0}, cz = r * Vec3{0, 0, 1};
  out.m[0][0] = cx.x * s.x; out.m[0][1] = cx.y * s.x; out.m[0][2] = cx.z * s.x;
  out.m[1][0] = cy.x * s.y; out.m[1][1] = cy.y * s.y; out.m[1][2] = cy.z * s.y;
  out.m[2][0] = cz.x * s.z; out.m[2][1] = cz.y * s.z; out.m[2][2] = cz.z * s.z;
  out.m[3][0] = t.x; out.m[3][1] = t.y; out.m[3][2] = t.z;
  return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row)
      r.m[c][row] = m[0][row] * o.m[c][0] + m[1][row] * o.m[c][1] + m[2][row] * o.m[c][2] + m[3][row] * o.m[c][3];
  return r;
}

Mat4 Mat4::InverseAffine() const {
  const float a = m[0][0], b = m[1][0], c = m[2][0];
  const float d = m[0][1], e = m[1][1], f = m[2][1];
  const float g = m[0][2], h = m[1][2], i = m[2][2];
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // The determinant grows with the cube of a uniform scale, so a scale of 0.00005 already counts
  // as singular.
  if (std::fabs(det) < 1e-12f) return Identity();
  float inv = 1.0f / det;
  Mat4 r;
  r.m[0][0] = (e * i - f * h) * inv; r.m[1][0] = (c * h - b * i) * inv; r.m[2][0] = (b * f - c * e) * inv;
  r.m[0][1] = (f * g - d * i) * inv; r.m[1][1] = (a * i - c * g) * inv; r.m[2][1] = (c * d - a * f) * inv;
  r.m[0][2] = (d * h - e * g) * inv; r.m[1][2] = (b * g - a * h) * inv; r.m[2][2] = (a * e - b * d) * inv;
  Vec3 t = Translation();
  // Undoing p * M + t needs the offset -(inverse M * t), so the inverted 3x3 part must be filled
  // in first.
  Vec3 nt = r.MultiplyVector(t);
  r.m[3][0] = -nt.x; r.m[3][1] = -nt.y; r.m[3][2] = -nt.z;
  return r;
}

}  // namespace engine
