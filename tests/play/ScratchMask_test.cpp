#include <gtest/gtest.h>

#include "play/ScratchMask.h"
#include "play/Triangle.h"

namespace {

BrushCoverage Brush(int w, int h, std::vector<uint8_t> values) { return BrushCoverage{w, h, std::move(values)}; }

TEST(ScratchMask, StampCoversTexelsWhoseCentreIsInsideAndSamplesTheBrushThere) {
  ScratchMask m(8, 4);
  // Brush 2 x 2, rows from the bottom: 10 20 / 30 40. Rectangle from texel 2 to 6 wide (4 texels),
  // 1 to 3 high (2 texels): each brush pixel covers 2 x 1 texels.
  BrushCoverage b = Brush(2, 2, {10, 20, 30, 40});
  m.StampRect({2.0f / 8, 1.0f / 4, 4.0f / 8, 2.0f / 4}, b, StampBlend::Add);
  const int expected[4][8] = {{0, 0, 0, 0, 0, 0, 0, 0},
                              {0, 0, 10, 10, 20, 20, 0, 0},
                              {0, 0, 30, 30, 40, 40, 0, 0},
                              {0, 0, 0, 0, 0, 0, 0, 0}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(m.At(x, y), expected[y][x]) << x << "," << y;
  EXPECT_EQ(m.Share(), float((2 * (10 + 20 + 30 + 40)) / (255.0 * 32)));
  auto d = m.TakeDirty();
  EXPECT_EQ(d.x, 2);
  EXPECT_EQ(d.y, 1);
  EXPECT_EQ(d.width, 4);
  EXPECT_EQ(d.height, 2);
  EXPECT_TRUE(m.TakeDirty().empty());
}

TEST(ScratchMask, EdgesFollowTexelCentresAndStampsOutsideAreCut) {
  ScratchMask m(8, 1);
  BrushCoverage b = Brush(1, 1, {255});
  // [1.5, 3.5) holds the centres 1.5, 2.5 (left edge in, right edge out); y spans the row.
  m.StampRect({1.5f / 8, 0, 0.25f, 1}, b, StampBlend::Add);
  // Hangs over the right edge: texels 6 and 7 only.
  m.StampRect({0.75f, 0, 0.5f, 1}, b, StampBlend::Add);
  std::vector<uint8_t> want = {0, 255, 255, 0, 0, 0, 255, 255};
  EXPECT_EQ(m.texels(), want);
}

TEST(ScratchMask, AddSaturatesSubtractStopsAtZeroAndTheShareStaysExact) {
  ScratchMask m(4, 4);
  BrushCoverage b = Brush(1, 1, {200});
  m.StampRect({0, 0, 0.5f, 0.5f}, b, StampBlend::Add);
  m.StampRect({0, 0, 0.5f, 0.5f}, b, StampBlend::Add);
  EXPECT_EQ(m.At(0, 0), 255);
  EXPECT_EQ(m.Share(), float(4 * 255 / (255.0 * 16)));
  m.StampRect({0, 0, 0.25f, 0.25f}, b, StampBlend::Subtract);
  m.StampRect({0, 0, 0.25f, 0.25f}, b, StampBlend::Subtract);
  EXPECT_EQ(m.At(0, 0), 0);
  EXPECT_EQ(m.At(1, 1), 255);
  m.Fill(255);
  EXPECT_EQ(m.Share(), 1.0f);
  m.Fill(0);
  EXPECT_EQ(m.Share(), 0.0f);
}

TEST(ScratchMask, KnownPartialCoverageMeasuresItsShareToTheTexel) {
  ScratchMask m(64, 32);
  m.Fill(255);
  BrushCoverage b = Brush(1, 1, {255});
  // 10 x 6 texels, then an overlapping 4 x 4 that adds 2 x 4 new ones.
  m.StampRect({3.0f / 64, 5.0f / 32, 10.0f / 64, 6.0f / 32}, b, StampBlend::Subtract);
  m.StampRect({11.0f / 64, 7.0f / 32, 4.0f / 64, 4.0f / 32}, b, StampBlend::Subtract);
  const int uncovered = 60 + 8;
  EXPECT_EQ(m.Share(), float(double(64 * 32 - uncovered) / (64 * 32)));
}

TEST(ScratchMask, CutOffShareCountsOnlyTexelsWhoseImageAlphaPassesTheCutOff) {
  // Left half transparent, right half alpha 0.5: only the right half counts at cut-off 0.33.
  std::vector<uint8_t> px(8 * 2 * 4, 255);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) px[(y * 8 + x) * 4 + 3] = x < 4 ? 0 : 128;
  auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(8, 2, px));
  ScratchMask m(8, 2);
  m.Fill(255);
  EXPECT_EQ(m.ShareOver(sprite, 0.33f), 1.0f);
  BrushCoverage b = Brush(1, 1, {255});
  m.StampRect({0, 0, 0.5f, 1}, b, StampBlend::Subtract);  // the transparent half
  EXPECT_EQ(m.ShareOver(sprite, 0.33f), 1.0f);
  EXPECT_EQ(m.Share(), 0.5f);
  m.StampRect({0.5f, 0, 0.25f, 0.5f}, b, StampBlend::Subtract);  // 2 of the 8 counted texels
  EXPECT_EQ(m.ShareOver(sprite, 0.33f), 0.75f);
  // A cut-off above every alpha leaves nothing to count.
  EXPECT_EQ(m.ShareOver(sprite, 0.9f), 0.0f);
}

TEST(Triangle, BarycentricUvInsideOutsideAndDegenerate) {
  Triangle t({-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {0, 0}, {0, 1}, {1, 1});
  struct Case { engine::Vec3 p; engine::Vec2 uv; };
  for (Case c : {Case{{-1, -1, 0}, {0, 0}}, Case{{0, 0, 0}, {0.5f, 0.5f}}, Case{{1, -1, 0}, {1, 0}},
                 Case{{-0.5f, 0.5f, 0}, {0.25f, 0.75f}}, Case{{3, 1, 0}, {2, 1}}}) {
    engine::Vec2 uv = t.GetUV(c.p);
    EXPECT_NEAR(uv.x, c.uv.x, 1e-5f) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(uv.y, c.uv.y, 1e-5f) << c.p.x << "," << c.p.y;
  }
  Triangle flat({0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {0, 0}, {0, 1}, {1, 1});
  EXPECT_EQ(flat.GetUV({5, 5, 0}), engine::Vec2(0, 0));
}

}  // namespace
