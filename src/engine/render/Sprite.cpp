/*
 * Builds sprites over shared textures and turns their bottom-up pixel rectangles into what drawing
 * and alpha lookups need. A sprite field is visited through a short-lived slot that shows the
 * reference as a path and resolves a new path through the cache.
 */
#include "engine/render/Sprite.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/render/SpriteCache.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit) {
  // The size is read before the next line moves the texture away; a null texture gives an empty
  // rectangle.
  Rect r{0, 0, texture ? float(texture->width()) : 0, texture ? float(texture->height()) : 0};
  return Create(std::move(texture), r, pivot, pixelsPerUnit);
}

Rect Sprite::uv() const {
  if (!texture) return {0, 0, 1, 1};
  // The result's y is the top edge: in a texture 100 high, y 20 with height 30 gives v = 1 -
  // 50/100 = 0.5.
  float w = float(texture->width()), h = float(texture->height());
  // Rect y counts from the bottom; SDL's v counts from the top.
  return {rect.x / w, 1.0f - (rect.y + rect.height) / h, rect.width / w, rect.height / h};
}

float Sprite::AlphaAtNormalized(Vec2 p) const {
  if (!texture) return 1;
  int x = int(rect.x + Clamp01(p.x) * rect.width);
  int y = int(rect.y + Clamp01(p.y) * rect.height);
  // p.x = 1 lands one column too far: rect x 10 and width 20 give 30, brought back to 29.
  x = std::min(x, int(rect.x + rect.width) - 1);
  y = std::min(y, int(rect.y + rect.height) - 1);
  return texture->AlphaAt(x, y) / 255.0f;
}

namespace {
struct SpriteSlot final : AssetSlot {
  SpriteRef& ref;
  explicit SpriteSlot(SpriteRef& r) : ref(r) {}
  const char* Kind() const override { return "$sprite"; }
  std::string Path() const override { return ref.sprite ? ref.sprite->path : std::string(); }
  bool SetPath(const std::string& path) override {
    if (path.empty()) {
      ref.sprite.reset();
      return true;
    }
    auto s = SpriteCache::Load(path);
    // A failed load leaves the previous sprite in place.
    if (!s) return false;
    ref.sprite = std::move(s);
    return true;
  }
};
}  // namespace

void SpriteRef::VisitField(FieldVisitor& v, const char* name) {
  SpriteSlot slot(*this);
  v.Asset(name, slot);
}

}  // namespace engine
