#pragma once
// A sprite drawn in the world at its transform, tinted, optionally mirrored.
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderable {
 public:
  SpriteRef sprite;
  Color color = Color::White();
  bool flipX = false, flipY = false;

  void Render(RenderContext& ctx) override;
  bool visible() const override { return bool(sprite) && color.a > 0; }
  void WriteDrawState(DrawState& s) override;
  void Fields(FieldVisitor& v) override;
  // The sprite's corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;
};

}  // namespace engine
