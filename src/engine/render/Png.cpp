#include "engine/render/Png.h"

#include <cstdio>
#include <limits>

#include "engine/core/Log.h"

// Static so no other library's copy of stb can clash at link time.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

PixelImage Png::Decode(const uint8_t* bytes, size_t size, const std::string& what) {
  PixelImage img;
  if (!bytes || size == 0 || size > size_t(std::numeric_limits<int>::max())) {
    Log::Errorf("{}: no picture data", what);
    return img;
  }
  int w = 0, h = 0, n = 0;
  // The header alone says how big the picture is: refuse one too big before decoding a byte of it.
  if (!stbi_info_from_memory(bytes, int(size), &w, &h, &n) || w <= 0 || h <= 0) {
    Log::Errorf("{}: not a readable PNG ({})", what, stbi_failure_reason() ? stbi_failure_reason() : "bad size");
    return img;
  }
  if (w > kMaxSide || h > kMaxSide || int64_t(w) * h > kMaxPixels) {
    Log::Errorf("{}: {} x {} pixels is larger than a picture may be ({} per side, {} pixels in all); not loaded",
                what, w, h, kMaxSide, kMaxPixels);
    return img;
  }
  unsigned char* data = stbi_load_from_memory(bytes, int(size), &w, &h, &n, 4);
  if (!data) {
    Log::Errorf("{}: not a readable PNG ({})", what, stbi_failure_reason());
    return img;
  }
  img.width = w;
  img.height = h;
  img.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return img;
}

std::vector<uint8_t> Png::Encode(const PixelImage& image) {
  std::vector<uint8_t> out;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
    return out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(ctx);
        o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  return out;
}

bool Png::WriteFile(const std::string& path, const PixelImage& image) {
  std::vector<uint8_t> bytes = Encode(image);
  if (bytes.empty()) {
    Log::Errorf("PNG '{}' not written: empty picture", path);
    return false;
  }
  // Written beside the target and renamed, so a failed write never leaves half a file in place.
  std::string tmp = path + ".part";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    Log::Errorf("PNG '{}' could not be opened for writing", path);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    Log::Errorf("PNG '{}' could not be written", path);
    return false;
  }
  return true;
}

std::shared_ptr<Texture> Png::DecodeTexture(const std::vector<uint8_t>& bytes, const std::string& what) {
  PixelImage img = Decode(bytes.data(), bytes.size(), what);
  if (img.empty()) return nullptr;
  return std::make_shared<Texture>(img.width, img.height, std::move(img.rgba));
}

std::shared_ptr<Sprite> Png::DecodeSprite(const std::vector<uint8_t>& bytes, float pixelsPerUnit) {
  auto tex = DecodeTexture(bytes);
  if (!tex) return nullptr;
  return Sprite::Create(std::move(tex), Vec2{0, 0}, pixelsPerUnit);
}

}  // namespace engine
