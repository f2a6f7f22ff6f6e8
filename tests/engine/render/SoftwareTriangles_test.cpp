#include "engine/render/SoftwareTriangles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// RGBA32 as a 32-bit value on this (little-endian) machine: red in the low byte.
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) { return r | g << 8 | b << 16 | a << 24; }
constexpr uint32_t kBlack = Rgba(0, 0, 0), kBlue = Rgba(0, 0, 255);
constexpr SDL_Color kWhite{255, 255, 255, 255};

// A software target as the headless game has one: a surface with SDL's software renderer on it.
struct Target {
  Target(int w, int h, uint32_t background)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) at(x, y) = background;
  }
  ~Target() {
    Texture::RendererDestroyed(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  uint32_t& at(int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch)[x];
  }
  int Count(uint32_t value) {
    int n = 0;
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) n += at(x, y) == value;
    return n;
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

std::vector<uint8_t> Bytes(const std::vector<uint32_t>& texels) {
  std::vector<uint8_t> out;
  for (uint32_t t : texels)
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(t >> (8 * k)));
  return out;
}

TEST(SoftwareTriangles, RotatedPictureMatchesAHandWorkedExpectation) {
  // A 2 x 2 picture (red, green / blue, white) on a square turned 45 degrees: corners top (50, 40),
  // right (60, 50), bottom (50, 60), left (40, 50), so the picture's top edge runs from the top
  // corner to the right one. A point maps to u = ((x - 50) + (y - 40)) / 20,
  // v = ((y - 40) - (x - 50)) / 20.
  Texture tex(2, 2, Bytes({Rgba(255, 0, 0), Rgba(0, 255, 0), Rgba(0, 0, 255), Rgba(255, 255, 255)}));
  std::vector<SDL_Vertex> quad{{{50, 40}, kWhite, {0, 0}}, {{60, 50}, kWhite, {1, 0}},
                               {{50, 60}, kWhite, {1, 1}}, {{40, 50}, kWhite, {0, 1}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  Target t(100, 100, kBlack);
  SoftwareTriangles(t.surface, tex, quad.data(), 4, idx, 6);
  // Pixel centres and where they land on the picture.
  EXPECT_EQ(t.at(50, 45), Rgba(255, 0, 0));      // (50.5, 45.5): u 0.30, v 0.25
  EXPECT_EQ(t.at(54, 49), Rgba(0, 255, 0));      // (54.5, 49.5): u 0.70, v 0.25
  EXPECT_EQ(t.at(44, 53), Rgba(0, 0, 255));      // (44.5, 53.5): u 0.40, v 0.95
  EXPECT_EQ(t.at(52, 56), Rgba(255, 255, 255));  // (52.5, 56.5): u 0.95, v 0.70
  EXPECT_EQ(t.at(42, 42), kBlack);               // (42.5, 42.5): u -0.25, outside
  // Centres with |x - 50| + |y - 50| < 10: 180. Another 40 lie exactly on the four sides; the fill
  // rule gives a clockwise shape its left-hand sides only, so 20 more: 200, the square's area.
  EXPECT_EQ(100 * 100 - t.Count(kBlack), 200);

  // Half transparent: every pixel blended exactly once, the diagonal the two triangles share too.
  Target half(100, 100, kBlack);
  for (auto& v : quad) v.color.a = 128;
  SoftwareTriangles(half.surface, tex, quad.data(), 4, idx, 6);
  int blended = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      uint32_t p = half.at(x, y);
      if (p == kBlack) continue;
      ++blended;
      for (int k = 0; k < 3; ++k) {
        uint32_t c = (p >> (8 * k)) & 255;
        EXPECT_TRUE(c == 0 || c == 128) << "pixel " << x << ", " << y << " channel " << k << " is " << c;
      }
    }
  EXPECT_EQ(blended, 200);
}

// Where the texel a pixel shows came from, for a picture whose red and green say its column and
// row (times four).
struct Sampled {
  bool covered;
  int column, row;
};
Sampled Decode(uint32_t p) { return {((p >> 16) & 255) == 0, int(p & 255) / 4, int((p >> 8) & 255) / 4}; }

TEST(SoftwareTriangles, DrawsWhatSdlDrawsWithinOneTexel) {
  // A size SDL's own rasteriser handles: an 80-pixel square turned 30 degrees, corners on whole
  // pixels (SDL drops the fractions). The picture's texels encode their own position.
  std::vector<uint32_t> texels;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) texels.push_back(Rgba(uint32_t(x * 4), uint32_t(y * 4), 0));
  Texture tex(64, 64, Bytes(texels));
  const float a = 30 * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  const float lx[4] = {-40, 40, 40, -40}, ly[4] = {-40, -40, 40, 40}, u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
  std::vector<SDL_Vertex> quad(4);
  for (int i = 0; i < 4; ++i)
    quad[i] = {{std::round(100 + c * lx[i] - s * ly[i]), std::round(100 + s * lx[i] + c * ly[i])}, kWhite, {u[i], v[i]}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};

  Target sdl(200, 200, kBlue), ours(200, 200, kBlue);
  SDL_Texture* st = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
  ASSERT_TRUE(st);
  SDL_UpdateTexture(st, nullptr, tex.pixels().data(), 64 * 4);
  SDL_SetTextureBlendMode(st, SDL_BLENDMODE_BLEND);
  ASSERT_EQ(SDL_RenderGeometry(sdl.renderer, st, quad.data(), 4, idx, 6), 0) << SDL_GetError();
  SDL_RenderFlush(sdl.renderer);
  SoftwareTriangles(ours.surface, tex, quad.data(), 4, idx, 6);

  int both = 0, coverageDiffers = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      Sampled a1 = Decode(sdl.at(x, y)), b1 = Decode(ours.at(x, y));
      if (a1.covered != b1.covered) {
        ++coverageDiffers;
        continue;
      }
      if (!a1.covered) continue;
      ++both;
      EXPECT_LE(std::abs(a1.column - b1.column), 1) << x << ", " << y;
      EXPECT_LE(std::abs(a1.row - b1.row), 1) << x << ", " << y;
    }
  EXPECT_EQ(coverageDiffers, 0) << "same pixels, same fill rule";
  EXPECT_GT(both, 6000);  // the square's 6400 pixels
  SDL_DestroyTexture(st);
}

TEST(SoftwareTriangles, TintAndOpacityBlendAsSdlDoesWithinTwoLevels) {
  Texture tex(4, 4, Color{0.8f, 0.4f, 0.2f, 0.6f});
  const SDL_Color tint{255, 128, 200, 160};
  std::vector<SDL_Vertex> tri{{{5, 5}, tint, {0, 0}}, {{60, 10}, tint, {1, 0}}, {{20, 55}, tint, {0, 1}}};
  Target sdl(64, 64, Rgba(30, 90, 200)), ours(64, 64, Rgba(30, 90, 200));
  SDL_Texture* st = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 4);
  SDL_UpdateTexture(st, nullptr, tex.pixels().data(), 4 * 4);
  SDL_SetTextureBlendMode(st, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(sdl.renderer, st, tri.data(), 3, nullptr, 0);
  SDL_RenderFlush(sdl.renderer);
  SoftwareTriangles(ours.surface, tex, tri.data(), 3, nullptr, 3);
  int changed = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint32_t p = sdl.at(x, y), q = ours.at(x, y);
      changed += p != Rgba(30, 90, 200);
      for (int k = 0; k < 4; ++k)
        EXPECT_LE(std::abs(int((p >> (8 * k)) & 255) - int((q >> (8 * k)) & 255)), 2) << x << ", " << y;
    }
  EXPECT_GT(changed, 1000);
  SDL_DestroyTexture(st);
}

struct LargePicture {
  int width, height;
  float onScreen;  // side of the drawn square in pixels
};

class LargeRotatedPicture : public ::testing::TestWithParam<LargePicture> {};

TEST_P(LargeRotatedPicture, DrawsInsideTheTextureAndTheTarget) {
  // A picture turned 0.65 degrees and drawn about screen-wide, as a level zooms in; SDL's own
  // rasteriser reads far outside such a texture.
  const LargePicture p = GetParam();
  Texture tex(p.width, p.height, Color{0.2f, 0.6f, 1.0f, 1});
  Target t(1080, 1920, kBlack);
  RenderContext ctx(t.renderer, 1080, 1920, t.surface);
  const float a = 0.65f * 3.14159265f / 180, c = std::cos(a), s = std::sin(a), h = p.onScreen / 2;
  // Bottom-left, top-left, top-right, bottom-right around the centre, y up.
  const float lx[4] = {-h, -h, h, h}, ly[4] = {-h, h, h, -h};
  Vec3 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = {540 + c * lx[i] - s * ly[i], 960 + s * lx[i] + c * ly[i], 0};
  ctx.DrawQuad(&tex, corners, {0, 0, 1, 1}, Color::White());
  ctx.Flush();
  EXPECT_EQ(t.at(540, 960), Rgba(51, 153, 255));
  EXPECT_EQ(t.at(540, 960 - int(h) + 8), Rgba(51, 153, 255)) << "near the top edge";
  EXPECT_EQ(t.at(540, 960 - int(h) - 8), kBlack) << "above the top edge";
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeRotatedPicture,
                         ::testing::Values(LargePicture{832, 832, 1100}, LargePicture{3000, 3000, 1800},
                                           LargePicture{4096, 64, 1000}));

// Clear parts of a picture are skipped by what was worked out of its texels; a change must show
// wherever it lands, through either way of changing a texture.
TEST(SoftwareTriangles, AChangedPictureShowsItsChangeWhereItWasClear) {
  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "all pixels replaced" : "a rectangle updated");
    Texture tex(40, 40, Color{0, 0, 0, 0});
    Target t(64, 64, kBlack);
    // Turned a few degrees about (32, 32), drawn at about its own size.
    const float a = 0.1f, c = std::cos(a), s = std::sin(a);
    const float lx[3] = {-20, 20, -20}, ly[3] = {-20, -20, 20}, u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
    std::vector<SDL_Vertex> tri(3);
    for (int i = 0; i < 3; ++i) tri[size_t(i)] = {{32 + c * lx[i] - s * ly[i], 32 + s * lx[i] + c * ly[i]}, kWhite, {u[i], v[i]}};
    SoftwareTriangles(t.surface, tex, tri.data(), 3, nullptr, 3);
    ASSERT_EQ(t.Count(kBlack), 64 * 64);
    const std::vector<uint32_t> blue(6 * 6, kBlue);
    if (whole) {
      std::vector<uint32_t> all(40 * 40, 0);
      for (int y = 9; y < 15; ++y)
        for (int x = 9; x < 15; ++x) all[size_t(y) * 40 + size_t(x)] = kBlue;
      tex.SetPixels(Bytes(all));
    } else {
      tex.Update({9, 9, 6, 6}, Bytes(blue).data(), 6 * 4);
    }
    SoftwareTriangles(t.surface, tex, tri.data(), 3, nullptr, 3);
    EXPECT_GT(t.Count(kBlue), 20);
  }
}

TEST(SoftwareTriangles, BadTrianglesDrawNothing) {
  Texture tex(8, 8, Color::White());
  const float nan = std::nanf("");
  struct Case {
    const char* what;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  } cases[] = {
      {"index past the vertices", {{{1, 1}, kWhite, {0, 0}}, {{30, 1}, kWhite, {1, 0}}, {{1, 30}, kWhite, {0, 1}}}, {0, 1, 3}},
      {"negative index", {{{1, 1}, kWhite, {0, 0}}, {{30, 1}, kWhite, {1, 0}}, {{1, 30}, kWhite, {0, 1}}}, {0, -1, 2}},
      {"not a number", {{{1, 1}, kWhite, {0, 0}}, {{nan, 1}, kWhite, {1, 0}}, {{1, 30}, kWhite, {0, 1}}}, {0, 1, 2}},
      {"texture coordinate not a number", {{{1, 1}, kWhite, {nan, 0}}, {{30, 1}, kWhite, {1, 0}}, {{1, 30}, kWhite, {0, 1}}}, {0, 1, 2}},
      {"corner millions of pixels away", {{{1, 1}, kWhite, {0, 0}}, {{3e6f, 1}, kWhite, {1, 0}}, {{1, 30}, kWhite, {0, 1}}}, {0, 1, 2}},
      {"flat", {{{1, 1}, kWhite, {0, 0}}, {{10, 10}, kWhite, {1, 0}}, {{20, 20}, kWhite, {0, 1}}}, {0, 1, 2}},
      {"wholly off the target", {{{-90, -90}, kWhite, {0, 0}}, {{-40, -90}, kWhite, {1, 0}}, {{-90, -40}, kWhite, {0, 1}}}, {0, 1, 2}},
  };
  for (const Case& k : cases) {
    Target t(32, 32, kBlack);
    SoftwareTriangles(t.surface, tex, k.vertices.data(), int(k.vertices.size()), k.indices.data(), int(k.indices.size()));
    EXPECT_EQ(t.Count(kBlack), 32 * 32) << k.what;
  }
  // Texture coordinates past the edges repeat the edge texels; a triangle hanging over every side
  // of the target fills it.
  Target t(32, 32, kBlack);
  std::vector<SDL_Vertex> over{{{-500, -500}, kWhite, {-3, -3}}, {{900, -500}, kWhite, {4, -3}}, {{-500, 900}, kWhite, {-3, 4}}};
  SoftwareTriangles(t.surface, tex, over.data(), 3, nullptr, 3);
  EXPECT_EQ(t.Count(Rgba(255, 255, 255)), 32 * 32);
}

// A picture's parts drawn in a row through the same quad are drawn a pixel at a time through all of
// them; the bytes must be those of drawing them one after another, whatever hides what, and a
// stack that cannot be drawn that way is drawn one layer after another.
TEST(SoftwareTriangles, AStackOfLayersDrawsWhatItsLayersDrawOneByOne) {
  const int n = 48;
  auto make = [n](auto texel) {
    std::vector<uint32_t> px;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) px.push_back(texel(x, y, std::hypot(x - 23.5f, y - 23.5f)));
    return Texture(n, n, Bytes(px));
  };
  auto edge = [](float d, float r) { return uint32_t(std::clamp((r + 0.5f - d) * 128.0f, 0.0f, 255.0f)); };
  Texture paper = make([](int x, int y, float) { return Rgba(uint32_t(x * 5), uint32_t(y * 5), 90); });
  Texture disc = make([&](int x, int, float d) { return Rgba(250, uint32_t(x * 4), 30, edge(d, 15)); });
  Texture ring = make([&](int, int y, float d) { return Rgba(uint32_t(y * 5), 20, 200, std::min(edge(d, 21), 255 - edge(d, 17))); });
  Texture clear = make([](int, int, float) { return 0u; });
  Texture small(24, 24, Color{0.2f, 0.9f, 0.4f, 1});
  const SDL_Color tinted{200, 120, 40, 255}, faded{255, 255, 255, 128};

  struct Layer {
    const Texture* tex;
    SDL_Color color;
  };
  struct Case {
    const char* what;
    std::vector<Layer> layers;
    float turn, scale, cx, cy, uv0, uv1;
    SDL_Rect clip;  // empty: the whole target
    std::vector<int> indices;
    int moved;  // a layer whose corners lie a pixel over, or -1
  };
  const std::vector<int> quad{0, 1, 2, 0, 2, 3}, twice{0, 1, 2, 0, 1, 2};
  const std::vector<Layer> card{{&paper, kWhite}, {&disc, tinted}, {&ring, faded}, {&clear, kWhite}, {&disc, kWhite}};
  const std::vector<Case> cases{
      {"turned a little, larger", card, 0.1f, 1.3f, 40, 40, 0, 1, {}, quad, -1},
      {"turned far, smaller", card, 0.8f, 0.6f, 40, 40, 0, 1, {}, quad, -1},
      {"no opaque layer at the bottom", {{&ring, kWhite}, {&disc, faded}, {&clear, tinted}}, 0.3f, 1, 40, 40, 0, 1, {}, quad, -1},
      {"hanging off the target", card, 0.2f, 1.6f, 6, 70, 0, 1, {}, quad, -1},
      {"texture coordinates past the edges", card, 0.1f, 1, 40, 40, -0.3f, 1.4f, {}, quad, -1},
      {"clipped", card, 0.1f, 1.2f, 40, 40, 0, 1, {30, 20, 25, 31}, quad, -1},
      {"a texture of another size", {{&paper, kWhite}, {&small, kWhite}, {&disc, faded}}, 0.1f, 1, 40, 40, 0, 1, {}, quad, -1},
      {"a layer's corners a pixel over", card, 0.1f, 1, 40, 40, 0, 1, {}, quad, 2},
      {"one triangle twice", card, 0.1f, 1, 40, 40, 0, 1, {}, twice, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Corners of the quad in layer order; every layer gets its own copy, in its colour.
    const float c = std::cos(k.turn) * k.scale * n / 2, s = std::sin(k.turn) * k.scale * n / 2;
    const float lx[4] = {-1, 1, 1, -1}, ly[4] = {-1, -1, 1, 1};
    std::vector<std::vector<SDL_Vertex>> verts;
    for (size_t l = 0; l < k.layers.size(); ++l) {
      std::vector<SDL_Vertex> v(4);
      const float shift = int(l) == k.moved ? 1.0f : 0.0f;
      for (int i = 0; i < 4; ++i)
        v[size_t(i)] = {{k.cx + shift + c * lx[i] - s * ly[i], k.cy + s * lx[i] + c * ly[i]},
                        k.layers[l].color,
                        {lx[i] < 0 ? k.uv0 : k.uv1, ly[i] < 0 ? k.uv0 : k.uv1}};
      verts.push_back(v);
    }
    auto background = [](Target& t) {
      for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) t.at(x, y) = Rgba(uint32_t(x * 3), 60, uint32_t(y * 3));
    };
    Target one(80, 80, 0), stacked(80, 80, 0);
    background(one);
    background(stacked);
    for (Target* t : {&one, &stacked})
      if (k.clip.w > 0) SDL_SetClipRect(t->surface, &k.clip);
    for (size_t l = 0; l < k.layers.size(); ++l)
      SoftwareTriangles(one.surface, *k.layers[l].tex, verts[l].data(), 4, k.indices.data(), 6);
    std::vector<TriangleLayer> layers;
    for (size_t l = 0; l < k.layers.size(); ++l) layers.push_back({k.layers[l].tex, verts[l].data()});
    SoftwareTriangles(stacked.surface, layers.data(), int(layers.size()), 4, k.indices.data(), 6);
    int drawn = 0, differ = 0;
    Target plain(80, 80, 0);
    background(plain);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x) {
        drawn += one.at(x, y) != plain.at(x, y);
        differ += one.at(x, y) != stacked.at(x, y);
      }
    EXPECT_GT(drawn, 200);
    EXPECT_EQ(differ, 0);
  }
}

}  // namespace
}  // namespace engine
