#pragma once
// PNG files in and out of RGBA8 pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
  bool empty() const { return rgba.empty(); }
};

class Png {
 public:
  // The largest picture Decode accepts. The biggest the game draws fills the 1080 x 1920 screen;
  // these leave room for a 3000 x 3000 picture while keeping one decode within 36 MiB, whatever
  // the file claims.
  static constexpr int kMaxSide = 4096;
  static constexpr int64_t kMaxPixels = 4096 * 2304;
  // Empty (and a log line naming what) when the bytes are not a picture stb can read or are
  // larger than the limits above.
  static PixelImage Decode(const uint8_t* bytes, size_t size, const std::string& what = "PNG data");
  static std::vector<uint8_t> Encode(const PixelImage& image);
  // The same bytes, from a picture that is used up: its rows are let go as they are encoded, so
  // a screen-sized picture and its encoding are not held whole at once.
  static std::vector<uint8_t> Encode(PixelImage&& image);
  static bool WriteFile(const std::string& path, const PixelImage& image);
  // Null on bad bytes.
  static std::shared_ptr<Texture> DecodeTexture(const std::vector<uint8_t>& bytes, const std::string& what = "PNG data");
  // A sprite covering the whole decoded picture with its pivot at the bottom-left corner.
  static std::shared_ptr<Sprite> DecodeSprite(const std::vector<uint8_t>& bytes, float pixelsPerUnit = 100);
};

}  // namespace engine
