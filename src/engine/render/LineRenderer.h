#pragma once
// A poly-line of quads with mitred joins: points in world space or in the object's local space,
// width from start to end (times widthMultiplier, or a width curve when given), colour from start
// to end.
#include <vector>

#include "engine/render/Renderable.h"

namespace engine {

class LineRenderer : public Renderable {
 public:
  std::vector<Vec3> points;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f, endWidth = 0.1f, widthMultiplier = 1;
  // Optional widths sampled evenly along the line (0 at the start, 1 at the end); replaces
  // start/end width when it has two or more keys.
  std::vector<float> widthCurve;
  Color startColor = Color::White(), endColor = Color::White();

  int positionCount() const { return int(points.size()); }
  void SetPositions(std::vector<Vec3> p) { points = std::move(p); }
  void SetPosition(int i, Vec3 p);
  Vec3 GetPosition(int i) const;
  float WidthAt(float t) const;

  void Render(RenderContext& ctx) override;
  bool visible() const override { return points.size() >= 2; }
  void WriteDrawState(DrawState& s) override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
