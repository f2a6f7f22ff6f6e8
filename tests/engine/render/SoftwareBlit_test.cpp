#include "engine/render/SoftwareBlit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/PixelBlend.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The shortcuts for clear and opaque texels and the integer formula for whole tint levels must give
// the bytes of the full formula, for every channel level, opacity and tint level (each channel sees
// every combination once), and a tint between levels keeps the formula itself.
TEST(Tinter, GivesWhatPremultiplyGives) {
  std::vector<std::array<float, 3>> tints{{1, 1, 1}, {0.3f, 0.5f, 1}, {1, 1, 0.999f}};
  for (int k = 0; k < 256; ++k) tints.push_back({k / 255.0f, (255 - k) / 255.0f, ((k * 7) & 255) / 255.0f});
  for (const auto& tint : tints) {
    const pixel::Tinter tinter(tint.data());
    for (int a = 0; a < 256; ++a)
      for (int v = 0; v < 256; ++v) {
        const uint8_t texel[4] = {uint8_t(v), uint8_t(255 - v), uint8_t(v * 7), uint8_t(a)};
        ASSERT_EQ(tinter(texel), pixel::Premultiply(texel, tint.data()))
            << "level " << v << ", alpha " << a << ", tint " << tint[0] << " " << tint[1] << " " << tint[2];
      }
  }
}

// Clear margins, an opaque middle with a hole, soft edges and colour everywhere.
std::shared_ptr<Texture> Picture(int w, int h) {
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = uint8_t(x * 23 + y * 5);
      p[1] = uint8_t(y * 31);
      p[2] = uint8_t(200 - x * 3);
      const bool margin = x < 2 || x >= w - 2 || y == 0;
      const bool soft = x == 2 || x == w - 3 || y == h - 1;
      p[3] = margin ? 0 : (x == w / 2 && y == h / 2) ? 90 : soft ? uint8_t(40 + x * 9) : 255;
    }
  return std::make_shared<Texture>(w, h, std::move(px));
}

SDL_Surface* Target(int w = 64, int h = 48) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      uint8_t* p = px + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
      p[0] = uint8_t(x * 37 + y * 11), p[1] = uint8_t(x * 5 + y * 53), p[2] = uint8_t(255 - x * 13), p[3] = 255;
    }
  return s;
}

struct Draw {
  Color tint;
  bool mirrorX, mirrorY;
  SDL_Rect clip;  // w 0: none
};

// One frame: the picture drawn at (3.2, 2.6) and the given size over a fresh target.
std::vector<uint8_t> Frame(const Texture& t, const Draw& d, float w, float h) {
  SDL_Surface* s = Target();
  if (d.clip.w > 0) SDL_SetClipRect(s, &d.clip);
  SoftwareBlit(s, t, {1.5f, 0, float(t.width()) - 1.5f, float(t.height())}, {3.2f, 2.6f, w, h}, d.tint, d.mirrorX,
               d.mirrorY);
  SoftwareBlitEndFrame();
  std::vector<uint8_t> out(static_cast<uint8_t*>(s->pixels), static_cast<uint8_t*>(s->pixels) + size_t(s->pitch) * size_t(s->h));
  SDL_FreeSurface(s);
  return out;
}

// A picture whose size changes every frame is drawn from its texels rather than prepared: each
// of its frames must show what the same size shows once it rests and is drawn prepared.
TEST(SoftwareBlit, APictureChangingSizeDrawsWhatItDrawsAtRest) {
  const Draw draws[] = {
      {{1, 1, 1, 1}, false, false, {}},
      {{0.9f, 0.4f, 0.7f, 1}, false, false, {}},      // tinted
      {{1, 1, 1, 0.55f}, false, false, {}},           // fading
      {{0.3f, 1, 0.5f, 0.8f}, true, false, {}},       // tinted, fading, mirrored
      {{1, 1, 1, 1}, false, true, {}},                // upside down
      {{1, 1, 1, 1}, true, true, {10, 7, 21, 13}},    // clipped
  };
  const float sizes[][2] = {{40, 30}, {41.5f, 31}, {37, 29.2f}, {12, 9}, {55, 44}, {23, 17}};
  for (const Draw& d : draws) {
    SCOPED_TRACE(testing::Message() << "tint " << d.tint.r << " " << d.tint.g << " " << d.tint.b << " " << d.tint.a
                                    << ", mirror " << d.mirrorX << d.mirrorY << ", clip " << d.clip.w);
    auto texture = Picture(23, 17);
    std::vector<std::vector<uint8_t>> moving;
    for (const auto& s : sizes) moving.push_back(Frame(*texture, d, s[0], s[1]));
    for (size_t i = 0; i < std::size(sizes); ++i) {
      std::vector<uint8_t> resting;
      for (int k = 0; k <= kSoftwareBlitSettledFrames + 1; ++k) resting = Frame(*texture, d, sizes[i][0], sizes[i][1]);
      EXPECT_TRUE(resting == moving[i]) << "size " << sizes[i][0] << " x " << sizes[i][1];
    }
  }
}

// A size animation must not fill the cache with pictures shown once; the size it comes to rest at
// is kept, and let go with its texture.
TEST(SoftwareBlit, ASizeAnimationKeepsOnlyTheSizeItRestsAt) {
  auto texture = Picture(23, 17);
  const Draw plain{{1, 1, 1, 1}, false, false, {}};
  for (int i = 0; i <= 60; ++i) SoftwareBlitEndFrame();  // what other tests drew is let go
  const size_t before = SoftwareBlitCacheBytes();
  Frame(*texture, plain, 20, 20);  // first shown: kept
  const size_t first = SoftwareBlitCacheBytes();
  EXPECT_EQ(first, before + 20u * 20u * 4u);
  for (int size = 21; size < 40; ++size) {
    for (int dwell = 0; dwell < 1 + size % 3; ++dwell) {  // an easing dwells on some sizes
      Frame(*texture, plain, float(size), float(size));
      EXPECT_LE(SoftwareBlitCacheBytes(), before) << "size " << size << " was kept";
    }
  }
  for (int rest = 0; rest < kSoftwareBlitSettledFrames; ++rest) Frame(*texture, plain, 39, 39);
  EXPECT_EQ(SoftwareBlitCacheBytes(), before + 39u * 39u * 4u);
  SoftwareBlitForget(texture.get());
  EXPECT_EQ(SoftwareBlitCacheBytes(), before);
}

// A picture whose texels change every frame (a mask being stamped) shows each change at once and
// keeps no copies of its old texels: they could never be drawn again. Once it rests it is kept.
TEST(SoftwareBlit, APictureChangingItsTexelsKeepsNoOldCopies) {
  auto texture = Picture(23, 17);
  const Draw plain{{1, 1, 1, 1}, false, false, {}};
  for (int i = 0; i <= 60; ++i) SoftwareBlitEndFrame();
  const size_t before = SoftwareBlitCacheBytes();
  Frame(*texture, plain, 40, 30);
  std::vector<std::vector<uint8_t>> drawn, texels;
  for (int frame = 0; frame < 20; ++frame) {
    const uint8_t texel[4] = {uint8_t(frame * 12), 0, 255, 255};
    texture->Update({5 + frame % 10, 8, 1, 1}, texel, 4);
    drawn.push_back(Frame(*texture, plain, 40, 30));
    texels.push_back(texture->pixels());
    EXPECT_LE(SoftwareBlitCacheBytes(), before + 40u * 30u * 4u) << "frame " << frame;
  }
  for (size_t frame = 0; frame < drawn.size(); ++frame) {
    Texture fresh(texture->width(), texture->height(), texels[frame]);
    EXPECT_TRUE(drawn[frame] == Frame(fresh, plain, 40, 30)) << "frame " << frame << " shows old texels";
    SoftwareBlitForget(&fresh);
  }
  for (int rest = 0; rest <= kSoftwareBlitSettledFrames; ++rest) Frame(*texture, plain, 40, 30);
  EXPECT_EQ(SoftwareBlitCacheBytes(), before + 40u * 30u * 4u);
  SoftwareBlitForget(texture.get());
  EXPECT_EQ(SoftwareBlitCacheBytes(), before);
}

// A new picture shows at once straight from its texels and is prepared a slice a frame; every
// frame, whatever part of it is prepared, shows the same bytes.
TEST(SoftwareBlit, ANewPictureIsPreparedASliceAFrameShowingTheSameBytes) {
  const Draw draws[] = {
      {{1, 1, 1, 1}, false, false, {}},
      {{0.3f, 1, 0.5f, 0.8f}, false, true, {}},  // tinted, fading, upside down
      {{1, 1, 1, 1}, true, false, {7, 500, 150, 300}},  // clipped across the slices' seams
  };
  for (const Draw& d : draws) {
    SCOPED_TRACE(testing::Message() << "tint " << d.tint.r << ", mirror " << d.mirrorX << d.mirrorY << ", clip "
                                    << d.clip.w);
    auto texture = Picture(130, 310);
    const int w = 1000, h = 1400;  // two slices and a bit, their seams on the target
    std::vector<uint8_t> first;
    size_t pending = size_t(w) * size_t(h);
    for (int frame = 0; pending > 0; ++frame) {
      ASSERT_LT(frame, 10) << "never prepared";
      SDL_Surface* s = Target(200, 1500);
      if (d.clip.w > 0) SDL_SetClipRect(s, &d.clip);
      SoftwareBlit(s, *texture, {0, 0, 130, 310}, {-20.4f, 3.2f, float(w), float(h)}, d.tint, d.mirrorX, d.mirrorY);
      SoftwareBlitEndFrame();
      std::vector<uint8_t> shown(static_cast<uint8_t*>(s->pixels),
                                 static_cast<uint8_t*>(s->pixels) + size_t(s->pitch) * size_t(s->h));
      SDL_FreeSurface(s);
      if (frame == 0) first = shown;
      else EXPECT_TRUE(shown == first) << "frame " << frame;
      const size_t now = SoftwareBlitPendingPixels();
      EXPECT_LT(now, pending) << "frame " << frame;
      EXPECT_LE(pending - now, kSoftwareBlitSlicePixels + size_t(w)) << "frame " << frame << " prepared too much";
      pending = now;
    }
    SoftwareBlitForget(texture.get());
  }
}

}  // namespace
}  // namespace engine
