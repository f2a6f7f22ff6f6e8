#pragma once
// Base of what a canvas draws: a colour, a ray-cast flag and an optional material. The canvas
// walks its hierarchy and asks each graphic to draw with the opacity of the groups above it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Canvas;
class DrawState;
class RenderContext;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  std::shared_ptr<Material> material;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  // Draws in the canvas's space (the context's view maps it to pixels).
  virtual void Draw(RenderContext& ctx, float groupAlpha) = 0;
  // Whether a point in this graphic's local space counts as a hit (inside the rectangle, and for
  // images above the alpha threshold).
  virtual bool HitTest(Vec2 local) const;
  // True when drawing it with this group opacity would hide every pixel of ctx's target.
  virtual bool Covers(const RenderContext&, float /*groupAlpha*/) const { return false; }
  // Writes every value Draw reads (see Renderable::WriteDrawState); overrides add theirs to the
  // base's colour, material, pose and rectangle.
  virtual void WriteDrawState(DrawState& s);

 protected:
  void GraphicFields(FieldVisitor& v);
  Color Tint(float groupAlpha) const;
};

}  // namespace engine
