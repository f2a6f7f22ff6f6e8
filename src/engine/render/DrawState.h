#pragma once
// What a frame would draw, as bytes: each renderable writes the values its drawing reads (world
// pose, colour, sprite, fill, text, points, the pixels' version of every texture). Two frames
// with equal records draw equal pixels, so the render system keeps the last frame instead of
// drawing it again. Textures are named by a number of their own that is never reused, not by
// address, so a picture freed and another made in its place never reads as unchanged.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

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

  void Clear() { bytes_.clear(); }
  size_t size() const { return bytes_.size(); }
  bool operator==(const DrawState& o) const { return bytes_ == o.bytes_; }
  void swap(DrawState& o) { bytes_.swap(o.bytes_); }

 private:
  std::vector<unsigned char> bytes_;
};

}  // namespace engine
