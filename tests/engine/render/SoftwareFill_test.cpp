#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/render/SoftwareBlit.h"

namespace engine {
namespace {

// The headless target's format, over a background whose colour and alpha vary from pixel to
// pixel, so every blend rounding shows.
SDL_Surface* Background(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = px + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
      p[0] = uint8_t(x * 37 + y * 11);
      p[1] = uint8_t(x * 5 + y * 53);
      p[2] = uint8_t(255 - x * 13);
      p[3] = uint8_t(x * 29 + y * 7);
    }
  return s;
}

std::string Differences(SDL_Surface* a, SDL_Surface* b) {
  std::string out;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      auto at = [&](SDL_Surface* s) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch))[x];
      };
      if (at(a) != at(b) && out.size() < 200)
        out += "(" + std::to_string(x) + ", " + std::to_string(y) + ") " + std::to_string(at(a)) + " != " +
               std::to_string(at(b)) + "; ";
    }
  return out;
}

// The headless game draws solid rectangles itself in place of SDL's software renderer, which
// drew them before and still does in a window: the pixels must stay the same, byte for byte.
TEST(SoftwareFill, WritesWhatSdlsSoftwareRendererWrites) {
  struct Case {
    SDL_FRect rect;
    SDL_Color colour;
  };
  const Case cases[] = {
      {{3, 2, 20, 9}, {200, 40, 90, 255}},           // opaque
      {{3.7f, 2.2f, 20.6f, 9.9f}, {200, 40, 90, 255}},  // fractions cut toward zero
      {{0, 0, 32, 16}, {10, 250, 128, 128}},         // half transparent, the whole target
      {{5, 5, 10, 4}, {255, 255, 255, 1}},           // nearly clear
      {{5, 5, 10, 4}, {1, 2, 3, 254}},               // nearly opaque
      {{5, 5, 10, 4}, {90, 90, 90, 0}},              // clear: nothing changes
      {{-4.5f, -3, 12, 8}, {60, 120, 240, 200}},     // past the top-left edge
      {{28, 12, 30, 30}, {60, 120, 240, 77}},        // past the bottom-right edge
      {{7, 3, 0.4f, 0.2f}, {255, 0, 0, 160}},        // under a pixel: one pixel
      {{40, 40, 5, 5}, {255, 0, 0, 255}},            // outside the target
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("rect " + std::to_string(c.rect.x) + ", " + std::to_string(c.rect.y) + " " +
                 std::to_string(c.rect.w) + " x " + std::to_string(c.rect.h) + " alpha " + std::to_string(c.colour.a));
    SDL_Surface* ours = Background(32, 16);
    SDL_Surface* sdls = Background(32, 16);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdls);
    ASSERT_NE(r, nullptr) << SDL_GetError();
    SDL_SetRenderDrawBlendMode(r, c.colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
    SDL_RenderFillRectF(r, &c.rect);
    SDL_RenderFlush(r);
    const Color colour{c.colour.r / 255.0f, c.colour.g / 255.0f, c.colour.b / 255.0f, c.colour.a / 255.0f};
    SoftwareFill(ours, {c.rect.x, c.rect.y, c.rect.w, c.rect.h}, colour, c.colour.a != 255);
    EXPECT_EQ(Differences(ours, sdls), "");
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
  }
}

TEST(SoftwareFill, WithoutBlendWritesTheColourAndAlphaAsTheyAre) {
  SDL_Surface* s = Background(8, 8);
  SoftwareFill(s, {0, 0, 8, 8}, {1.0f, 0.0f, 0.5f, 0.25f}, false);
  const uint32_t want = 255u | 0u << 8 | 128u << 16 | 64u << 24;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch))[x], want);
  SDL_FreeSurface(s);
}

}  // namespace
}  // namespace engine
