/*
 * Supplies the parts that drawn UI pieces share: lookup of rectangle and canvas, a rectangle hit
 * test, the tint, and the base's draw values.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/DrawState.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return gameObject()->rectTransform(); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

bool Graphic::HitTest(Vec2 local) const {
  RectTransform* rt = rectTransform();
  return rt && rt->rect().Contains(local);
}

// Colours multiply and the group's opacity scales only alpha: alphas of 0.5 for graphic, material
// and group give 0.125.
Color Graphic::Tint(float groupAlpha) const {
  Color c = color;
  if (material) c = c * material->color;
  c.a *= groupAlpha;
  return c;
}

void Graphic::WriteDrawState(DrawState& s) {
  s.Add(color);
  s.Add(material != nullptr);
  if (material) {
    s.Add(material->mainTexture.get());
    s.Add(material->color);
  }
  s.Add(*transform());
  RectTransform* rt = rectTransform();
  // A graphic without a rectangle still adds an empty one.
  s.Add(rt ? rt->rect() : Rect{});
}

void Graphic::GraphicFields(FieldVisitor& v) {
  v("color", color);
  v("raycastTarget", raycastTarget);
}

}  // namespace engine
