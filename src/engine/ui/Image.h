#pragma once
// A UI picture: a sprite (or a plain rectangle without one) tinted by colour, drawn whole or
// filled in part (horizontal, vertical or radial over 360 degrees), optionally keeping the
// sprite's aspect. A material may replace the texture drawn (the reveal surface's picture).
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  // Sliced keeps the sprite's border at its size (one canvas unit per border pixel at 100 pixels
  // per unit) and stretches the middle; without a border, and for tiled, it draws as simple.
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  SpriteRef sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;
  bool fillClockwise = true;
  int fillOrigin = 0;
  bool preserveAspect = false;
  // Pointer hits need at least this sprite alpha (0..1) under the pointer; 0 accepts the rectangle.
  float alphaHitTestMinimumThreshold = 0;

  void SetNativeSize();
  // The rectangle drawn, in local space (the full rectangle, or the aspect-kept part of it).
  Rect DrawRect() const;
  void Draw(RenderContext& ctx, float groupAlpha) override;
  bool Covers(const RenderContext& ctx, float groupAlpha) const override;
  bool HitTest(Vec2 local) const override;
  void WriteDrawState(DrawState& s) override;
  void Fields(FieldVisitor& v) override;

 private:
  void DrawRadial(RenderContext& ctx, Texture* tex, Rect r, Rect uv, Color c);
  void DrawSliced(RenderContext& ctx, Texture* tex, Rect r, Rect uv, Color c);
};

}  // namespace engine
