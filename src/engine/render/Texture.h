#pragma once
// An RGBA8 picture kept on the CPU and uploaded lazily to whichever SDL renderer draws it, so the
// same texture works headless (software) and in a window, and survives a renderer being replaced.
// Rows are stored top to bottom, as PNG files hold them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

class Texture {
 public:
  // rgba holds width * height * 4 bytes; a wrong size leaves a transparent picture (and a log line).
  Texture(int width, int height, std::vector<uint8_t> rgba);
  Texture(int width, int height, Color fill);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::string name;

  // Pixel (x, y) with y counted from the bottom row, as sprite rectangles are; clamped to the edge.
  Color GetPixel(int x, int y) const;
  uint8_t AlphaAt(int x, int y) const;
  // Replaces the pixels of a rectangle (x, y from the top-left corner; rows of rect.width * 4 bytes
  // at the given stride). Only that rectangle is uploaded again. Parts outside the texture are cut.
  void Update(RectInt rect, const uint8_t* rgba, int strideBytes);
  void SetPixels(std::vector<uint8_t> rgba);
  // Bumped by every change of the pixels.
  unsigned version() const { return version_; }
  // Unique to this texture in the process, never reused (an address can be).
  uint64_t id() const { return id_; }
  // Every texel fully opaque; worked out once per version.
  bool opaque() const;
  // One byte per kBlock x kBlock block of texels, rows of blocks from the top: zero where every
  // texel of the block is clear. Worked out when first asked for and then kept up by each change
  // for its rectangle only, so drawing skips the clear parts of a picture without reading them.
  static constexpr int kBlock = 8;
  const std::vector<uint8_t>& visibleBlocks() const;
  int blocksPerRow() const { return (width_ + kBlock - 1) / kBlock; }

  // The renderer's copy, created or refreshed as needed; null when SDL refuses.
  SDL_Texture* Bind(SDL_Renderer* renderer);

  // Renderers announce their end so their textures are forgotten, not freed twice.
  static void RendererDestroyed(SDL_Renderer* renderer);

 private:
  struct Binding {
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    unsigned epoch;
    RectInt dirty;
  };
  void MarkDirty(RectInt r);
  void FindVisibleBlocks(RectInt r) const;
  static uint64_t NextId();
  int width_, height_;
  const uint64_t id_ = NextId();
  unsigned version_ = 0;
  mutable unsigned opaqueVersion_ = ~0u;
  mutable bool opaque_ = false;
  mutable std::vector<uint8_t> blocks_;
  mutable unsigned blocksVersion_ = ~0u;
  std::vector<uint8_t> pixels_;
  std::vector<Binding> bindings_;
};

}  // namespace engine
