/*
 * Turns a sprite and its transform into one textured quad for the render context. The corners go
 * to DrawQuad in the order GetWorldCorners fills them, and mirroring touches only the texture
 * rectangle, so the geometry is the same either way.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/DrawState.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_COMPONENT(SpriteRenderer);

void SpriteRenderer::GetWorldCorners(Vec3 out[4]) const {
  Vec2 size = sprite ? sprite->bounds() : Vec2{};
  Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
  // Puts the pivot at the local origin, so the transform turns and scales about it: width 2 with
  // pivot 0.25 spans -0.5 to 1.5.
  float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y, x1 = x0 + size.x, y1 = y0 + size.y;
  const Mat4& m = transform()->LocalToWorld();
  out[0] = m.MultiplyPoint({x0, y0, 0});
  out[1] = m.MultiplyPoint({x0, y1, 0});
  out[2] = m.MultiplyPoint({x1, y1, 0});
  out[3] = m.MultiplyPoint({x1, y0, 0});
}

void SpriteRenderer::Render(RenderContext& ctx) {
  if (!sprite) return;
  Vec3 c[4];
  GetWorldCorners(c);
  Rect uv = sprite->uv();
  // Mirroring swaps the texture coordinates; the pivot stays where it is, as a flip should.
  if (flipX) { uv.x += uv.width; uv.width = -uv.width; }
  // The same span is walked backwards: v 0.25 with height 0.5 becomes v 0.75 with height -0.5.
  if (flipY) { uv.y += uv.height; uv.height = -uv.height; }
  ctx.DrawQuad(sprite->texture.get(), c, uv, color);
}

void SpriteRenderer::WriteDrawState(DrawState& s) {
  Renderable::WriteDrawState(s);
  s.Add(sprite.get());
  s.Add(color);
  s.Add(flipX);
  s.Add(flipY);
}

void SpriteRenderer::Fields(FieldVisitor& v) {
  v("sprite", sprite);
  v("color", color);
  v("flipX", flipX);
  v("flipY", flipY);
  SortingFields(v);
}

}  // namespace engine
