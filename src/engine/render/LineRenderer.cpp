/*
 * Builds a strip of quads through a list of points and hands it to the render context as one
 * untextured mesh. Render places the points, drops repeats, measures the distance along the line,
 * then emits two vertices per point that neighbouring quads share. That distance, as a 0 to 1
 * fraction, picks both width and colour, so uneven point spacing does not distort either.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/DrawState.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_COMPONENT(LineRenderer);

// An index out of range is ignored; the list never grows here.
void LineRenderer::SetPosition(int i, Vec3 p) {
  if (i >= 0 && size_t(i) < points.size()) points[size_t(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
  return i >= 0 && size_t(i) < points.size() ? points[size_t(i)] : Vec3{};
}

// With three curve keys, t = 0.75 gives f = 1.5, so i = 1 and the result lies halfway between keys
// 1 and 2. Capping i at the last pair lets t = 1 land on the final key without reading past the
// end.
float LineRenderer::WidthAt(float t) const {
  t = Clamp01(t);
  if (widthCurve.size() >= 2) {
    float f = t * float(widthCurve.size() - 1);
    size_t i = std::min(size_t(f), widthCurve.size() - 2);
    return Lerp(widthCurve[i], widthCurve[i + 1], f - float(i)) * widthMultiplier;
  }
  return Lerp(startWidth, endWidth, t) * widthMultiplier;
}

// A field that Render reads must be added here too, or changing it could leave the old frame on
// screen.
void LineRenderer::WriteDrawState(DrawState& s) {
  Renderable::WriteDrawState(s);
  s.AddAll(points);
  s.Add(useWorldSpace);
  s.Add(loop);
  s.Add(startWidth);
  s.Add(endWidth);
  s.Add(widthMultiplier);
  s.AddAll(widthCurve);
  s.Add(startColor);
  s.Add(endColor);
}

void LineRenderer::Render(RenderContext& ctx) {
  std::vector<Vec3> pts;
  pts.reserve(points.size() + 1);
  const Mat4* m = useWorldSpace ? nullptr : &transform()->LocalToWorld();
  for (const Vec3& p : points) {
    Vec3 w = m ? m->MultiplyPoint(p) : p;
    // Coincident neighbours would give a segment without a direction to build the join from.
    if (pts.empty() || Vec3::Distance(pts.back(), w) > 1e-6f) pts.push_back(w);
  }
  if (loop && pts.size() > 2) pts.push_back(pts.front());
  if (pts.size() < 2) return;
  // Distance along the line, for width and colour.
  std::vector<float> along(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Vec3::Distance(pts[i - 1], pts[i]);
  float total = along.back() > 0 ? along.back() : 1;

  std::vector<Vertex> verts;
  std::vector<int> idx;
  verts.reserve(pts.size() * 2);
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 dirIn = i > 0 ? (pts[i] - pts[i - 1]).xy().Normalized() : Vec2{};
    Vec2 dirOut = i + 1 < n ? (pts[i + 1] - pts[i]).xy().Normalized() : Vec2{};
    // The first and last points of a loop coincide, so both take the closing and opening segments'
    // directions and the seam is mitred alike from either side.
    if (loop && n > 2 && (i == 0 || i == n - 1)) {
      dirIn = (pts[n - 1] - pts[n - 2]).xy().Normalized();
      dirOut = (pts[1] - pts[0]).xy().Normalized();
    }
    Vec2 tangent = (dirIn + dirOut).Normalized();
    // On a full reversal the two directions cancel out, so one segment's own direction stands in.
    if (tangent.SqrLength() < 1e-6f) tangent = dirOut.SqrLength() > 0 ? dirOut : dirIn;
    Vec2 normal{-tangent.y, tangent.x};
    Vec2 segNormal = dirOut.SqrLength() > 0 ? Vec2{-dirOut.y, dirOut.x} : Vec2{-dirIn.y, dirIn.x};
    // Mitre: stretch the join so both edges keep their width; capped so sharp turns stay bounded.
    float cosHalf = Vec2::Dot(normal, segNormal);
    // A right-angle turn gives cosHalf of about 0.707 and a stretch of about 1.41.
    float miter = cosHalf > 0.25f ? 1.0f / cosHalf : 4.0f;
    float t = along[i] / total;
    float half = WidthAt(t) * 0.5f * miter;
    Color c = Color::Lerp(startColor, endColor, t);
    Vec3 off{normal.x * half, normal.y * half, 0};
    verts.push_back({pts[i] + off, {0, 0}, c});
    verts.push_back({pts[i] - off, {0, 1}, c});
    if (i + 1 < n) {
      int b = int(i * 2);
      idx.insert(idx.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
  }
  ctx.DrawTriangles(nullptr, verts, idx);
}

void LineRenderer::Fields(FieldVisitor& v) {
  v("points", points);
  v("useWorldSpace", useWorldSpace);
  v("loop", loop);
  v("startWidth", startWidth);
  v("endWidth", endWidth);
  v("widthMultiplier", widthMultiplier);
  v("widthCurve", widthCurve);
  v("startColor", startColor);
  v("endColor", endColor);
  SortingFields(v);
}

}  // namespace engine
