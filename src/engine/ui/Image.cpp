/*
 * Draws a sprite, a material's texture or a plain colour into a rectangle. Draw settles the tint,
 * the texture and the rectangle, which DrawRect may narrow to keep the aspect, then takes one of
 * three paths: nine slices, a radial fan, or a single quad that a straight fill has cropped. The
 * rectangle is worked out in local space and its corners go through the transform just before
 * drawing. HitTest and Covers use the same DrawRect, so they agree with what is shown.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/DrawState.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_COMPONENT(Image);

// One canvas unit per sprite pixel, whatever the sprite's pixelsPerUnit.
void Image::SetNativeSize() {
  if (sprite && rectTransform()) rectTransform()->SetSize({sprite->rect.width, sprite->rect.height});
}

Rect Image::DrawRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  if (!preserveAspect || !sprite || sprite->rect.height <= 0 || r.height <= 0) return r;
  float want = sprite->rect.width / sprite->rect.height;
  float have = r.width / r.height;
  // The rectangle is too wide, so the height stays and the width shrinks about the centre. A 200
  // by 100 sprite in a 300 by 100 rectangle wants 2 and has 3, so it is drawn 200 wide, 50 in from
  // each side.
  if (have > want) {
    float w = r.height * want;
    r.x += (r.width - w) * 0.5f;
    r.width = w;
  } else {
    float h = r.width / want;
    r.y += (r.height - h) * 0.5f;
    r.height = h;
  }
  return r;
}

namespace {
// Local point to the matching texture coordinate.
Vec2 UvAt(Rect r, Rect uv, Vec2 p) {
  float fx = r.width != 0 ? (p.x - r.x) / r.width : 0;
  float fy = r.height != 0 ? (p.y - r.y) / r.height : 0;
  // Local y runs up while v runs down, hence 1 - fy: the rectangle's bottom edge maps to uv.y +
  // uv.height.
  return {uv.x + fx * uv.width, uv.y + (1 - fy) * uv.height};
}
}  // namespace

void Image::Draw(RenderContext& ctx, float groupAlpha) {
  Color c = Tint(groupAlpha);
  if (c.a <= 0) return;
  Texture* tex = sprite ? sprite->texture.get() : nullptr;
  Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
  // A material's texture is shown whole, since the sprite's uv describes a place in the sprite's
  // own texture.
  if (material && material->mainTexture) {
    tex = material->mainTexture.get();
    uv = {0, 0, 1, 1};
  }
  Rect r = DrawRect();
  if (r.width <= 0 || r.height <= 0) return;
  // The border is measured on the sprite, so a replacing texture is not sliced.
  if (type == Type::Sliced && sprite && sprite->border.any() && !(material && material->mainTexture))
    return DrawSliced(ctx, tex, r, uv, c);
  if (type == Type::Filled) {
    float f = Clamp01(fillAmount);
    if (f <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
      // A full circle needs no fan and falls through to the plain quad.
      if (f < 1) return DrawRadial(ctx, tex, r, uv, c);
    } else {
      Rect part = r;
      bool horizontal = fillMethod == FillMethod::Horizontal;
      // Origin 1 fills from the right (or top) edge.
      if (horizontal) {
        part.width = r.width * f;
        if (fillOrigin == 1) part.x = r.x + r.width - part.width;
      } else {
        part.height = r.height * f;
        if (fillOrigin == 1) part.y = r.y + r.height - part.height;
      }
      // Crops the texture with the shape, so a partial fill uncovers the picture instead of
      // squeezing it. a is the part's top-left corner, where v is smallest, and b its
      // bottom-right. A quarter fill from the right of a 200 wide rectangle keeps the last 50
      // units, and u runs from 0.75 to 1 of the sprite's width.
      Vec2 a = UvAt(r, uv, {part.x, part.y + part.height}), b = UvAt(r, uv, {part.x + part.width, part.y});
      uv = {a.x, a.y, b.x - a.x, b.y - a.y};
      r = part;
    }
  }
  const Mat4& m = transform()->LocalToWorld();
  Vec3 corners[4] = {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x, r.y + r.height, 0}),
                     m.MultiplyPoint({r.x + r.width, r.y + r.height, 0}), m.MultiplyPoint({r.x + r.width, r.y, 0})};
  ctx.DrawQuad(tex, corners, uv, c);
}

bool Image::Covers(const RenderContext& ctx, float groupAlpha) const {
  // Only a whole, unmaterialled picture (or plain rectangle) at full opacity, unrotated.
  if (material || type == Type::Filled || ToByte(Tint(groupAlpha).a) != 255) return false;
  Rect r = DrawRect();
  const Mat4& m = transform()->LocalToWorld();
  const Vec2 p[4] = {ctx.ToPixels(m.MultiplyPoint({r.x, r.y, 0})),
                     ctx.ToPixels(m.MultiplyPoint({r.x, r.y + r.height, 0})),
                     ctx.ToPixels(m.MultiplyPoint({r.x + r.width, r.y + r.height, 0})),
                     ctx.ToPixels(m.MultiplyPoint({r.x + r.width, r.y, 0}))};
  if (!RenderContext::AxisAligned(p)) return false;
  // The minimum and maximum keep the test right when the scale mirrors the picture or pixel y runs
  // the other way.
  const float x0 = std::min(p[0].x, p[3].x), x1 = std::max(p[0].x, p[3].x);
  const float y0 = std::min(p[0].y, p[1].y), y1 = std::max(p[0].y, p[1].y);
  if (x0 > 0 || y0 > 0 || x1 < float(ctx.width()) || y1 < float(ctx.height())) return false;
  return !sprite || (sprite->texture && sprite->texture->opaque());  // the scan last: it reads every texel
}

// Builds a triangle fan around the centre, from the origin angle through the sweep. On a square, a
// quarter filled clockwise from the top starts at 90 and sweeps -90. Only the corner at 45 lies
// inside, so the outer points sit at 90, 45 and 0 degrees and two triangles result.
void Image::DrawRadial(RenderContext& ctx, Texture* tex, Rect r, Rect uv, Color c) {
  Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  // Angles in degrees, counter-clockwise from +x. Origins: bottom, right, top, left.
  static const float kOrigin[4] = {270, 0, 90, 180};
  float start = kOrigin[std::clamp(fillOrigin, 0, 3)];
  float sweep = 360 * Clamp01(fillAmount) * (fillClockwise ? -1.0f : 1.0f);
  auto boundary = [&](float deg) {
    // Where the ray from the centre at this angle leaves the rectangle.
    float a = deg * kDeg2Rad, dx = std::cos(a), dy = std::sin(a);
    float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // Distance along the ray to the left or right side. A ray nearly parallel to those sides gets
    // a huge value, so the other distance wins and nothing divides by zero.
    float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return Vec2{centre.x + dx * t, centre.y + dy * t};
  };
  // The fan passes through every rectangle corner inside the sweep, so each triangle's outer edge
  // lies on one side of the rectangle and the filled shape is exact.
  std::vector<float> angles{start};
  float cornerAngle[4];
  float ca = std::atan2(r.height, r.width) * kRad2Deg;
  cornerAngle[0] = ca; cornerAngle[1] = 180 - ca; cornerAngle[2] = 180 + ca; cornerAngle[3] = 360 - ca;
  std::vector<float> inside;
  for (float k : cornerAngle) {
    // d is how far the sweep has to turn to reach the corner, brought into 0 to 360 in the sweep's
    // own direction. This way one comparison and one sort serve both directions.
    float d = k - start;
    if (sweep < 0) d = -d;
    while (d < 0) d += 360;
    while (d >= 360) d -= 360;
    // A corner exactly at the start or the end is left out, because those two angles are added on
    // their own.
    if (d > 0 && d < std::fabs(sweep)) inside.push_back(d);
  }
  std::sort(inside.begin(), inside.end());
  for (float d : inside) angles.push_back(start + (sweep < 0 ? -d : d));
  angles.push_back(start + sweep);

  const Mat4& m = transform()->LocalToWorld();
  std::vector<Vertex> verts;
  std::vector<int> idx;
  verts.push_back({m.MultiplyPoint({centre.x, centre.y, 0}), UvAt(r, uv, centre), c});
  for (float a : angles) {
    Vec2 p = boundary(a);
    verts.push_back({m.MultiplyPoint({p.x, p.y, 0}), UvAt(r, uv, p), c});
  }
  // Vertex 0 is the centre; each triangle joins it to two neighbouring outer points.
  for (int i = 1; i + 1 < int(verts.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  ctx.DrawTriangles(tex, verts, idx);
}

// Cuts the rectangle and the texture at the same four places on each axis and draws up to nine
// quads, so corners keep their size while the edges and the middle stretch.
void Image::DrawSliced(RenderContext& ctx, Texture* tex, Rect r, Rect uv, Color c) {
  const SpriteBorder& b = sprite->border;
  // At 200 pixels per unit the factor is 0.5, so a 20 pixel border takes 10 canvas units.
  const float unitsPerPixel = 100.0f / sprite->pixelsPerUnit;
  float l = b.left * unitsPerPixel, rt = b.right * unitsPerPixel, bo = b.bottom * unitsPerPixel, tp = b.top * unitsPerPixel;
  // A rectangle smaller than its borders shrinks them in proportion.
  if (l + rt > r.width && l + rt > 0) { float k = r.width / (l + rt); l *= k; rt *= k; }
  // Borders of 40 and 20 in a height of 30 get k = 0.5 and become 20 and 10, which leaves no
  // middle row.
  if (bo + tp > r.height && bo + tp > 0) { float k = r.height / (bo + tp); bo *= k; tp *= k; }
  const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
  const float ys[4] = {r.y, r.y + bo, r.y + r.height - tp, r.y + r.height};
  // Texture coordinates of the same cuts (v runs down).
  const float su = uv.width / sprite->rect.width, sv = uv.height / sprite->rect.height;
  // Uses the border's full pixel size even when the drawn border was shrunk, so the whole border
  // art still shows, only smaller.
  const float us[4] = {uv.x, uv.x + b.left * su, uv.x + uv.width - b.right * su, uv.x + uv.width};
  const float vs[4] = {uv.y + uv.height, uv.y + uv.height - b.bottom * sv, uv.y + b.top * sv, uv.y};
  const Mat4& m = transform()->LocalToWorld();
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skips slices without area, such as a side with no border or a middle that the borders used
      // up.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      Vec3 q[4] = {m.MultiplyPoint({xs[i], ys[j], 0}), m.MultiplyPoint({xs[i], ys[j + 1], 0}),
                   m.MultiplyPoint({xs[i + 1], ys[j + 1], 0}), m.MultiplyPoint({xs[i + 1], ys[j], 0})};
      // Rows go from bottom to top while v falls, so the slice's smaller v is vs[j + 1].
      ctx.DrawQuad(tex, q, {us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]}, c);
    }
}

bool Image::HitTest(Vec2 local) const {
  if (!Graphic::HitTest(local)) return false;
  // With no threshold the whole rectangle counts, including margins that preserveAspect leaves
  // blank. Past this line only the drawn part can be hit.
  if (alphaHitTestMinimumThreshold <= 0 || !sprite) return true;
  Rect r = DrawRect();
  if (!r.Contains(local) || r.width <= 0 || r.height <= 0) return false;
  // Read from the sprite's own pixels: a material's texture is what is shown, not what is hit.
  return sprite->AlphaAtNormalized({(local.x - r.x) / r.width, (local.y - r.y) / r.height}) >=
         alphaHitTestMinimumThreshold;
}

// The hit threshold is left out because Draw does not read it.
void Image::WriteDrawState(DrawState& s) {
  Graphic::WriteDrawState(s);
  s.Add(sprite.get());
  s.Add(type);
  s.Add(fillMethod);
  s.Add(fillAmount);
  s.Add(fillClockwise);
  s.Add(fillOrigin);
  s.Add(preserveAspect);
}

void Image::Fields(FieldVisitor& v) {
  v("sprite", sprite);
  GraphicFields(v);
  v("type", type);
  v("fillMethod", fillMethod);
  v("fillAmount", fillAmount);
  v("fillClockwise", fillClockwise);
  v("fillOrigin", fillOrigin);
  v("preserveAspect", preserveAspect);
  v("alphaHitTestMinimumThreshold", alphaHitTestMinimumThreshold);
}

}  // namespace engine
