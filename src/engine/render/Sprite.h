#pragma once
// A picture to draw: a rectangle of a texture (pixels, origin at the texture's bottom-left), a pivot
// in 0..1 of that rectangle and how many pixels make one world unit. Shared by std::shared_ptr.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class FieldVisitor;

// Edges of a sprite that keep their size when a sliced image stretches (pixels).
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;                 // in texture pixels, y from the bottom
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  SpriteBorder border;
  std::string path;          // resource path it was loaded from, empty when made in code

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100);
  // A sprite covering the whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100);
  // Size in world units.
  Vec2 bounds() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  // Texture coordinates of the rectangle: u0, v0 (bottom-left) to u1, v1, with v down as SDL wants.
  Rect uv() const;
  // Alpha (0..1) at a point given in 0..1 of the rectangle (bottom-left origin).
  float AlphaAtNormalized(Vec2 p) const;
};

// A designer field holding a sprite; object files store it as {"$sprite": "path"} relative to the
// resource folder, loaded through the sprite cache.
struct SpriteRef {
  std::shared_ptr<Sprite> sprite;
  SpriteRef() = default;
  SpriteRef(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}
  Sprite* get() const { return sprite.get(); }
  Sprite* operator->() const { return sprite.get(); }
  explicit operator bool() const { return bool(sprite); }
  bool operator==(const SpriteRef& o) const { return sprite == o.sprite; }
  void VisitField(FieldVisitor& v, const char* name);
};

}  // namespace engine
