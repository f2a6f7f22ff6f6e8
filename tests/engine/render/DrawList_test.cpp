// A frame's drawing replayed clipped, tile by tile, gives exactly the pixels of one whole replay:
// every primitive decides its pixels from the whole shape, wherever the clip starts.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"

namespace engine::test {
namespace {

struct Target {
  explicit Target(int size)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~Target() {
    Texture::RendererDestroyed(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  std::vector<uint8_t> Pixels() const {
    const auto* p = static_cast<const uint8_t*>(surface->pixels);
    return {p, p + size_t(surface->pitch) * size_t(surface->h)};
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

// Texels unlike their neighbours, so one stepped a texel off shows.
Texture Noise(int w, int h) {
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  uint32_t s = 12345;
  for (auto& b : px) b = uint8_t((s = s * 1103515245u + 12345u) >> 16);
  for (size_t i = 3; i < px.size(); i += 8) px[i] = 255;
  return Texture(w, h, std::move(px));
}

// A turned, scaled picture larger than the target, an untextured turned quad, a tinted blit and a
// blended fill, over a clear.
void Record(RenderContext& ctx, Texture& big, Texture& small) {
  ctx.Clear({0.1f, 0.2f, 0.3f, 1});
  auto turned = [](float cx, float cy, float half, float degrees, Vec3 out[4]) {
    const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    const float lx[4] = {-half, -half, half, half}, ly[4] = {-half, half, half, -half};
    for (int i = 0; i < 4; ++i) out[i] = {cx + c * lx[i] - s * ly[i], cy + s * lx[i] + c * ly[i], 0};
  };
  Vec3 q[4];
  turned(151.3f, 148.7f, 231.9f, 17.3f, q);
  ctx.DrawQuad(&big, q, {0.03f, 0.01f, 0.91f, 0.97f}, {1, 0.9f, 0.8f, 0.85f});
  turned(90, 200, 40.5f, -31, q);
  ctx.DrawQuad(nullptr, q, {0, 0, 1, 1}, {0, 1, 0, 0.5f});
  const Vec3 upright[4] = {{20.4f, 30.6f, 0}, {20.4f, 130.2f, 0}, {187.7f, 130.2f, 0}, {187.7f, 30.6f, 0}};
  ctx.DrawQuad(&small, upright, {0, 0, 1, 1}, {1, 0.5f, 1, 0.7f});
  const Vec3 fill[4] = {{100, 100, 0}, {100, 260, 0}, {280, 260, 0}, {280, 100, 0}};
  ctx.DrawQuad(nullptr, fill, {0, 0, 1, 1}, {1, 1, 0, 0.4f});
}

TEST(DrawList, ReplayedTileByTileItDrawsWhatOneWholeReplayDraws) {
  constexpr int kSize = 300;
  Texture big = Noise(613, 587), small = Noise(37, 23);
  Target whole(kSize), tiled(kSize);
  RenderContext a(whole.renderer, kSize, kSize, whole.surface);
  Record(a, big, small);
  a.Flush();
  RenderContext b(tiled.renderer, kSize, kSize, tiled.surface);
  Record(b, big, small);
  // Tiles of odd sizes, so clips start at every kind of offset into each shape.
  for (int y = 0; y < kSize; y += 17)
    for (int x = 0; x < kSize; x += 13) {
      const SDL_Rect tile{x, y, 13, 17};
      b.drawList().Replay(tiled.surface, tiled.renderer, &tile);
    }
  EXPECT_EQ(whole.Pixels(), tiled.Pixels());
}

TEST(DrawList, AClippedReplayLeavesEverythingOutsideTheClip) {
  constexpr int kSize = 300;
  Texture big = Noise(613, 587), small = Noise(37, 23);
  Target t(kSize);
  SDL_FillRect(t.surface, nullptr, 0xff00ff00);
  const std::vector<uint8_t> before = t.Pixels();
  RenderContext ctx(t.renderer, kSize, kSize, t.surface);
  Record(ctx, big, small);
  const SDL_Rect clip{40, 50, 60, 70};
  ctx.drawList().Replay(t.surface, t.renderer, &clip);
  const std::vector<uint8_t> after = t.Pixels();
  int changedInside = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const size_t at = size_t(y) * size_t(t.surface->pitch) + size_t(x) * 4;
      const bool same = std::equal(&before[at], &before[at] + 4, &after[at]);
      const bool inside = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
      if (inside) {
        changedInside += !same;
      } else {
        ASSERT_TRUE(same) << x << "," << y;
      }
    }
  EXPECT_EQ(changedInside, clip.w * clip.h);
}

}  // namespace
}  // namespace engine::test
