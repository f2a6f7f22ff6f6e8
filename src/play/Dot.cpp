#include "play/Dot.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"

ENGINE_COMPONENT(Dot);

void Dot::Awake() {
  if (!spr) engine::Log::Warningf("Dot on '{}' has no picture; it will not show", gameObject()->name());
}

void Dot::InitDot(engine::Color color_, engine::Vec3 pos, engine::Vec3 scale, float timeScale, bool isNormalLevel) {
  transform()->SetPosition(pos);
  if (!spr) return;
  engine::Transform* picture = spr->transform();
  engine::Tween::KillTweensOf(picture);  // a dot recycled while still growing
  const float s = isNormalLevel ? kStartScaleNormal : kStartScaleBonus;
  picture->SetLocalScale({s, s, s});
  engine::Tween::LocalScale(picture, scale, timeScale).SetEase(engine::Ease::Linear);
  spr->color = color_;
  // A dot from the pool may still carry an earlier cut; its own picture is kept from its first use.
  if (!whole_) whole_ = spr->sprite;
  spr->sprite = whole_;
}

namespace {
// Where a grown dot's texels fall on the region's picture: its alpha there, 0 off its rectangle.
struct RegionCover {
  const engine::Sprite& picture;
  engine::Rect drawn;      // the region picture's rectangle, in its own space
  engine::Mat4 dotToRegion;

  float AlphaAt(engine::Vec3 dotLocal) const {
    const engine::Vec3 p = dotToRegion.MultiplyPoint(dotLocal);
    if (drawn.width <= 0 || drawn.height <= 0) return 0;
    const engine::Vec2 n{(p.x - drawn.x) / drawn.width, (p.y - drawn.y) / drawn.height};
    if (n.x < 0 || n.x > 1 || n.y < 0 || n.y > 1) return 0;
    return picture.AlphaAtNormalized(n);
  }
};
}  // namespace

void Dot::ClipToRegion(const engine::Image& region, float finalScale) {
  const engine::Sprite* picture = region.sprite.sprite.get();
  const engine::Sprite* dot = whole_.sprite.get();
  engine::RectTransform* rect = spr ? spr->gameObject()->rectTransform() : nullptr;
  if (!picture || !picture->texture || !dot || !dot->texture || !rect) return;
  const engine::Rect area = rect->rect();
  const int w = int(dot->rect.width), h = int(dot->rect.height);
  if (w <= 0 || h <= 0) return;
  const RegionCover cover{*picture, region.DrawRect(),
                          region.transform()->WorldToLocal() * transform()->LocalToWorld()};
  // The picture sits at the dot's centre; texel column i, row j (from the bottom) once grown.
  auto at = [&](float i, float j) {
    return cover.AlphaAt({(area.x + i / float(w) * area.width) * finalScale,
                          (area.y + j / float(h) * area.height) * finalScale, 0});
  };
  // Most dots lie well inside: the disc's rim and centre all opaque means nothing to cut.
  bool inside = at(w * 0.5f, h * 0.5f) >= 0.99f;
  for (int k = 0; k < 24 && inside; ++k) {
    const float a = float(k) * 6.2831853f / 24;
    inside = at(w * (0.5f + 0.48f * std::cos(a)), h * (0.5f + 0.48f * std::sin(a))) >= 0.99f;
  }
  if (inside) return;
  const std::vector<uint8_t>& source = dot->texture->pixels();
  const int tw = dot->texture->width(), th = dot->texture->height();
  if (source.size() < size_t(tw) * size_t(th) * 4) return;
  std::vector<uint8_t> cut(size_t(w) * size_t(h) * 4);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Texture rows run from the top; sprite rows from the bottom.
      const int sx = int(dot->rect.x) + i, sy = th - 1 - (int(dot->rect.y) + j);
      const uint8_t* from = &source[(size_t(sy) * size_t(tw) + size_t(sx)) * 4];
      uint8_t* to = &cut[(size_t(h - 1 - j) * size_t(w) + size_t(i)) * 4];
      const float keep = at(float(i) + 0.5f, float(j) + 0.5f);
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      to[3] = uint8_t(float(from[3]) * keep + 0.5f);
    }
  auto texture = std::make_shared<engine::Texture>(w, h, std::move(cut));
  spr->sprite = engine::SpriteRef(engine::Sprite::Create(std::move(texture), dot->pivot, dot->pixelsPerUnit));
}

void Dot::Fields(engine::FieldVisitor& v) { v("spr", spr); }
