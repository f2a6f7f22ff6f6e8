#include "engine/render/Png.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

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

namespace {

bool Whole(const PixelImage& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() == size_t(image.width) * size_t(image.height) * 4;
}

// Hands the pages wholly inside [begin, end) back to the system; they read as zero afterwards.
void ReleasePages([[maybe_unused]] uint8_t* begin, [[maybe_unused]] uint8_t* end) {
#if defined(__linux__)
  static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t a = (uintptr_t(begin) + page - 1) & ~(page - 1), b = uintptr_t(end) & ~(page - 1);
  if (b > a) madvise(reinterpret_cast<void*>(a), b - a, MADV_DONTNEED);
#endif
}

void AppendChunk(std::vector<uint8_t>& out, const char* tag, const uint8_t* data, size_t size) {
  auto put32 = [&](uint32_t v) {
    for (int k = 3; k >= 0; --k) out.push_back(uint8_t(v >> (8 * k)));
  };
  put32(uint32_t(size));
  const size_t start = out.size();
  out.insert(out.end(), tag, tag + 4);
  out.insert(out.end(), data, data + size);
  put32(stbiw__crc32(out.data() + start, int(size + 4)));
}

}  // namespace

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
  if (!Whole(image)) return out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(ctx);
        o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  return out;
}

// What stb's PNG writer does, with each row filtered as it filters it, but the picture's rows let
// go behind the filtering so the picture and its filtered copy are not both held in full.
std::vector<uint8_t> Png::Encode(PixelImage&& image) {
  std::vector<uint8_t> out;
  if (!Whole(image) || image.rgba.size() + size_t(image.height) > size_t(std::numeric_limits<int>::max())) return out;
  PixelImage picture = std::move(image);
  const int w = picture.width, h = picture.height, stride = w * 4;
  const size_t rowBytes = size_t(stride) + 1;
  // Not zero-filled: its pages are only touched as rows are written into them.
  std::unique_ptr<uint8_t[]> filtered(new uint8_t[rowBytes * size_t(h)]);
  std::unique_ptr<signed char[]> line(new signed char[size_t(stride)]);
  uint8_t* pixels = picture.rgba.data();
  size_t released = 0;
  for (int y = 0; y < h; ++y) {
    int best = 0, bestEstimate = std::numeric_limits<int>::max();
    for (int filter = 0; filter < 5; ++filter) {
      stbiw__encode_png_line(pixels, stride, w, h, y, 4, filter, line.get());
      int estimate = 0;
      for (int i = 0; i < stride; ++i) estimate += std::abs(int(line[size_t(i)]));
      if (estimate < bestEstimate) bestEstimate = estimate, best = filter;
    }
    if (best != 4) stbiw__encode_png_line(pixels, stride, w, h, y, 4, best, line.get());
    uint8_t* row = &filtered[size_t(y) * rowBytes];
    row[0] = uint8_t(best);
    std::memcpy(row + 1, line.get(), size_t(stride));
    // The next row reads this one; the ones above it are done with.
    const size_t done = size_t(y) * size_t(stride);
    if (done - released >= (1u << 20)) {
      ReleasePages(pixels + released, pixels + done);
      released = done;
    }
  }
  picture = {};
  int zlen = 0;
  unsigned char* zlib = stbi_zlib_compress(filtered.get(), int(rowBytes * size_t(h)), &zlen, stbi_write_png_compression_level);
  filtered.reset();
  if (!zlib) return out;
  static const uint8_t signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  out.reserve(8 + 25 + 12 + size_t(zlen) + 12);
  out.insert(out.end(), signature, signature + 8);
  const uint8_t header[13] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                              uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h),
                              8, 6, 0, 0, 0};  // 8 bits a channel, RGBA
  AppendChunk(out, "IHDR", header, sizeof header);
  AppendChunk(out, "IDAT", zlib, size_t(zlen));
  STBIW_FREE(zlib);
  AppendChunk(out, "IEND", nullptr, 0);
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
