#include "engine/render/DrawState.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

void DrawState::BeginItem(const void* key) {
  if (!items_.empty()) items_.back().end = bytes_.size();
  items_.push_back({key, bytes_.size(), bytes_.size()});
  // Who draws is part of what is drawn: a frame with one thing gone never equals one with it.
  Add(reinterpret_cast<uintptr_t>(key));
}

bool DrawState::SameHeader(const DrawState& o) const {
  return std::equal(bytes_.begin(), bytes_.begin() + long(headerSize()), o.bytes_.begin(),
                    o.bytes_.begin() + long(o.headerSize()));
}

bool DrawState::SameItem(size_t i, const DrawState& o, size_t j) const {
  // The last item runs to the end of the record.
  auto range = [](const DrawState& d, size_t k) {
    size_t end = k + 1 == d.items_.size() ? d.bytes_.size() : d.items_[k].end;
    return std::pair{d.bytes_.begin() + long(d.items_[k].begin), d.bytes_.begin() + long(end)};
  };
  auto [a0, a1] = range(*this, i);
  auto [b0, b1] = range(o, j);
  return std::equal(a0, a1, b0, b1);
}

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
