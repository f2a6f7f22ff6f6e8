#pragma once
// What a frame would draw, as bytes: each renderable writes the values its drawing reads (world
// pose, colour, sprite, fill, text, points, the pixels' version of every texture). Two frames
// with equal records draw equal pixels, so the render system keeps the last frame instead of
// drawing it again. Textures are named by a number of their own that is never reused, not by
// address, so a picture freed and another made in its place never reads as unchanged.
//
// The record is cut into items (a renderable, or a graphic of a canvas), each named by the
// address of what draws it, so two frames can also be compared item by item: the render system
// redraws only where an item that changed was and now is.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class RenderContext;
class Texture;
struct Sprite;
class Transform;

class DrawState {
 public:
  // Plain values only: a pointer says nothing of what it points at.
  template <class T>
    requires(!std::is_pointer_v<T>)
  void Add(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    bytes_.insert(bytes_.end(), p, p + sizeof(T));
  }
  void Add(std::string_view s);
  void Add(const std::string& s) { Add(std::string_view(s)); }
  template <class T>
  void AddAll(const std::vector<T>& items) {
    Add(items.size());
    const auto* p = reinterpret_cast<const unsigned char*>(items.data());
    bytes_.insert(bytes_.end(), p, p + items.size() * sizeof(T));
  }
  // The texture's identity and pixel version (a null texture too).
  void Add(const Texture* texture);
  // What a sprite draws: its texture, rectangle, pivot, scale and border.
  void Add(const Sprite* sprite);
  // The world pose (also through the parents).
  void Add(const Transform& transform);

  // The target as the item being written will be drawn on it (its view set), so what a cover
  // hides, and so is not drawn, need not be written either; null writes everything.
  const RenderContext* target = nullptr;

  // What follows, up to the next item, is what `key` draws. Bytes before the first item belong
  // to the frame as a whole (target, camera).
  void BeginItem(const void* key);

  struct Item {
    const void* key;
    size_t begin, end;
  };
  const std::vector<Item>& items() const { return items_; }
  size_t headerSize() const { return items_.empty() ? bytes_.size() : items_.front().begin; }
  bool SameHeader(const DrawState& o) const;
  // Whether item i of this record holds the same bytes as item j of o.
  bool SameItem(size_t i, const DrawState& o, size_t j) const;

  void Clear() {
    bytes_.clear();
    items_.clear();
  }
  size_t size() const { return bytes_.size(); }
  bool operator==(const DrawState& o) const { return bytes_ == o.bytes_; }
  void swap(DrawState& o) {
    bytes_.swap(o.bytes_);
    items_.swap(o.items_);
  }

 private:
  std::vector<unsigned char> bytes_;
  std::vector<Item> items_;
};

}  // namespace engine
