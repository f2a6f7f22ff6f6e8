/*
 * Holds RGBA pixels in main memory as the master copy and gives each SDL renderer its own uploaded
 * copy on demand. Update and SetPixels end in MarkDirty, which raises the version and widens every
 * binding's dirty rectangle; the next Bind uploads that rectangle. The opacity flag and the block
 * map are caches checked against the version. RendererDestroyed has to be called when a renderer
 * goes, before its textures are bound or destroyed again, because the epoch alone tells live SDL
 * textures from freed ones.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/SoftwareBlit.h"

namespace engine {
namespace {
// Epoch per renderer pointer: a binding made under an older epoch belongs to a destroyed renderer
// (SDL freed its textures with it), even if a new renderer reuses the address. Never destroyed:
// textures held by static caches are let go at exit, after this file's statics would be gone.
std::unordered_map<SDL_Renderer*, unsigned>& Epochs() {
  static auto* e = new std::unordered_map<SDL_Renderer*, unsigned>;
  return *e;
}
unsigned EpochOf(SDL_Renderer* r) { return Epochs()[r]; }

// An empty rectangle is ignored, not merged: its 0, 0 origin would stretch the union to the
// top-left corner.
RectInt Union(RectInt a, RectInt b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// Textures are made on the loader's threads too.
uint64_t Texture::NextId() {
  // Only uniqueness matters here, so relaxed ordering is enough.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(std::move(rgba)) {
  // The check uses the sides after they were raised to at least 1, so a 0x0 request needs 4 bytes.
  if (pixels_.size() != size_t(width_) * size_t(height_) * 4) {
    Log::Errorf("Texture: {}x{} needs {} bytes, got {}", width, height, size_t(width_) * size_t(height_) * 4,
                pixels_.size());
    pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
  }
}

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  pixels_.resize(size_t(width_) * size_t(height_) * 4);
  // Adding 0.5 rounds to nearest, as the cast cuts off the fraction: 0.3 * 255 = 76.5 becomes 77.
  uint8_t c[4] = {uint8_t(Clamp01(fill.r) * 255 + 0.5f), uint8_t(Clamp01(fill.g) * 255 + 0.5f),
                  uint8_t(Clamp01(fill.b) * 255 + 0.5f), uint8_t(Clamp01(fill.a) * 255 + 0.5f)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], c, 4);
}

Texture::~Texture() {
  SoftwareBlitForget(this);
  for (auto& b : bindings_)
    if (b.epoch == EpochOf(b.renderer)) SDL_DestroyTexture(b.texture);
}

Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Rows are stored from the top, so y is turned over: with height 10, y 0 reads stored row 9.
  const uint8_t* p = &pixels_[(size_t(height_ - 1 - y) * size_t(width_) + size_t(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

uint8_t Texture::AlphaAt(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[(size_t(height_ - 1 - y) * size_t(width_) + size_t(x)) * 4 + 3];
}

void Texture::Update(RectInt r, const uint8_t* rgba, int strideBytes) {
  if (!rgba) return;
  int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  int x1 = std::min(width_, r.x + r.width), y1 = std::min(height_, r.y + r.height);
  if (x1 <= x0 || y1 <= y0) return;
  for (int y = y0; y < y1; ++y) {
    // Offsets into the source count from the uncut rectangle: with r.x = -3 the copy starts at
    // column 0, three pixels (12 bytes) into each source row.
    const uint8_t* src = rgba + size_t(y - r.y) * size_t(strideBytes) + size_t(x0 - r.x) * 4;
    std::memcpy(&pixels_[(size_t(y) * size_t(width_) + size_t(x0)) * 4], src, size_t(x1 - x0) * 4);
  }
  MarkDirty({x0, y0, x1 - x0, y1 - y0});
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
  if (rgba.size() != pixels_.size()) {
    Log::Errorf("Texture::SetPixels: expected {} bytes, got {}", pixels_.size(), rgba.size());
    return;
  }
  pixels_ = std::move(rgba);
  MarkDirty({0, 0, width_, height_});
}

bool Texture::opaque() const {
  // The stored version starts at ~0u and version_ at 0, so the first call scans the pixels.
  if (opaqueVersion_ != version_) {
    opaque_ = !pixels_.empty();
    for (size_t i = 3; i < pixels_.size() && opaque_; i += 4) opaque_ = pixels_[i] == 255;
    opaqueVersion_ = version_;
  }
  return opaque_;
}

const std::vector<uint8_t>& Texture::visibleBlocks() const {
  if (blocksVersion_ != version_) {
    blocks_.assign(size_t(blocksPerRow()) * size_t((height_ + kBlock - 1) / kBlock), 0);
    FindVisibleBlocks({0, 0, width_, height_});
    blocksVersion_ = version_;
  }
  return blocks_;
}

// Recomputes each block r touches from all of its texels, since texels outside r may keep it
// visible. x 6 with width 4 touches columns 6 to 9, so blocks 0 and 1. r must be non-empty and
// inside the texture, and blocks_ already sized.
void Texture::FindVisibleBlocks(RectInt r) const {
  const int bw = blocksPerRow();
  for (int by = r.y / kBlock; by <= (r.y + r.height - 1) / kBlock; ++by)
    for (int bx = r.x / kBlock; bx <= (r.x + r.width - 1) / kBlock; ++bx) {
      uint8_t any = 0;
      for (int y = by * kBlock; y < std::min(height_, (by + 1) * kBlock) && !any; ++y)
        for (int x = bx * kBlock; x < std::min(width_, (bx + 1) * kBlock); ++x)
          any |= pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4 + 3];
      blocks_[size_t(by) * size_t(bw) + size_t(bx)] = any != 0;
    }
}

void Texture::MarkDirty(RectInt r) {
  // Has to be read before version_ goes up. A map that was already behind cannot be mended from
  // one rectangle, so it is left for visibleBlocks to rebuild whole.
  const bool keepBlocks = blocksVersion_ == version_;
  ++version_;
  if (keepBlocks) {
    FindVisibleBlocks(r);
    blocksVersion_ = version_;
  }
  // Each binding gathers its own changes, because Bind brings only one renderer's copy up to date.
  for (auto& b : bindings_) b.dirty = Union(b.dirty, r);
}

SDL_Texture* Texture::Bind(SDL_Renderer* renderer) {
  if (!renderer) return nullptr;
  unsigned epoch = EpochOf(renderer);
  Binding* b = nullptr;
  for (auto& it : bindings_)
    if (it.renderer == renderer) b = &it;
  if (b && b->epoch != epoch) {
    b->texture = nullptr;  // freed with its old renderer
    b->epoch = epoch;
  }
  if (!b) {
    bindings_.push_back({renderer, nullptr, epoch, {}});
    // Taken after push_back, which may move the elements.
    b = &bindings_.back();
  }
  if (!b->texture) {
    b->texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_, height_);
    if (!b->texture) {
      Log::Errorf("Texture '{}' ({}x{}) could not be created: {}", name, width_, height_, SDL_GetError());
      // The binding stays with a null texture, so the next Bind tries to create it again.
      return nullptr;
    }
    SDL_SetTextureBlendMode(b->texture, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(b->texture, nullptr, pixels_.data(), width_ * 4);
    b->dirty = {};
  } else if (!b->dirty.empty()) {
    SDL_Rect r{b->dirty.x, b->dirty.y, b->dirty.width, b->dirty.height};
    // The pointer starts at the rectangle's first texel, but the pitch is the full texture row, so
    // SDL steps over the texels beside the rectangle.
    SDL_UpdateTexture(b->texture, &r, &pixels_[(size_t(r.y) * size_t(width_) + size_t(r.x)) * 4], width_ * 4);
    b->dirty = {};
  }
  return b->texture;
}

void Texture::RendererDestroyed(SDL_Renderer* renderer) { ++Epochs()[renderer]; }

}  // namespace engine
