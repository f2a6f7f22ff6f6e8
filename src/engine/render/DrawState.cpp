#include "engine/render/DrawState.h"

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

void DrawState::Add(std::string_view s) {
  Add(s.size());
  bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void DrawState::Add(const Texture* texture) {
  Add(texture ? texture->id() : uint64_t(0));
  Add(texture ? texture->version() : 0u);
}

void DrawState::Add(const Sprite* sprite) {
  Add(sprite != nullptr);
  if (!sprite) return;
  Add(sprite->texture.get());
  Add(sprite->rect);
  Add(sprite->pivot);
  Add(sprite->pixelsPerUnit);
  Add(sprite->border);
}

void DrawState::Add(const Transform& transform) { Add(transform.LocalToWorld()); }

}  // namespace engine
