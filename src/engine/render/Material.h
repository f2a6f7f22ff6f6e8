#pragma once
// What a UI image draws with when it is not its sprite's plain texture: a replacement texture
// (the reveal surface's masked picture) and a tint multiplied into the image colour.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A UI image draws mainTexture whole over its rectangle; hits are still tested on the sprite.
struct Material {
  std::shared_ptr<Texture> mainTexture;  // null: the sprite's own texture
  Color color = Color::White();
};

}  // namespace engine
