#pragma once
// Sprites loaded from PNG files under the resource folder, cached by their relative path so one
// picture is decoded once. The cache holds a reference of its own; Unused() lists entries that
// nothing else holds, DropUnused() forgets them.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteCache {
 public:
  // "Levels/level_03/card_2.png" (the extension may be left off). Null, with a log line, when the
  // file is missing or not a PNG it accepts; the failure is not cached so a later fix is seen, but
  // a file refused once is not read or logged again while its size and time stay the same.
  static std::shared_ptr<Sprite> Load(const std::string& path);
  static bool Contains(const std::string& path);
  static std::vector<std::string> Paths();
  static std::vector<std::string> Unused();
  static size_t DropUnused();
  static void Drop(const std::string& path);
  static void Clear();
  // Decoded bytes of the pictures held, each texture counted once.
  static size_t Bytes();
};

}  // namespace engine
