/*
 * Checks that pictures survive the trip to PNG bytes and back, that bad or oversized input is
 * refused with a log line, and that the sprite cache shares, lists and drops what it loads.
 * Pictures are made in memory and encoded by the code under test, while broken input is written by
 * hand. The log, the assets root and the sprite cache are shared between tests, so a test clears
 * or restores what it depends on.
 */
#include "engine/render/Png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/SpriteCache.h"
#include "../../support/TestOutput.h"

namespace engine {
namespace {

// Four different texels, so swapped rows, columns or channels show up in a comparison.
PixelImage TwoByTwo() {
  // Top row red, green; bottom row blue, transparent.
  return {2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0}};
}

TEST(Png, EncodeDecodeKeepsEveryPixel) {
  PixelImage in = TwoByTwo();
  auto bytes = Png::Encode(in);
  ASSERT_GT(bytes.size(), 8u);
  PixelImage out = Png::Decode(bytes.data(), bytes.size());
  EXPECT_EQ(out.width, 2);
  EXPECT_EQ(out.rgba, in.rgba);
}

// A picture used up by its encoding gives the bytes the kept one gives, whatever filter each row
// takes: flat, noisy, gradient and clear rows, one pixel, and pictures larger than the stretch
// whose rows are let go at a time.
TEST(Png, APictureUsedUpEncodesToTheSameBytes) {
  auto make = [](int w, int h, auto texel) {
    PixelImage p{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) p.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] = texel(x, y, c);
    return p;
  };
  uint32_t seed = 7;
  // The fixed seed gives the same picture on each run. The top byte is taken because the low bits
  // of such a generator repeat after short cycles.
  auto noise = [&seed](int, int, int) { return uint8_t((seed = seed * 1664525u + 1013904223u) >> 24); };
  const PixelImage pictures[] = {
      TwoByTwo(),
      make(1, 1, [](int, int, int c) { return uint8_t(c * 60); }),
      make(37, 23, noise),
      make(64, 64, [](int x, int y, int c) { return uint8_t(c == 3 ? 255 : x * 3 + y * (c + 1)); }),
      make(50, 40, [](int x, int y, int c) { return uint8_t(y % 3 == 0 ? 0 : (x / 5 + c) * 40); }),
      make(300, 1200, [](int x, int y, int c) { return uint8_t(c == 3 ? (y * 7) : (x ^ y) + c * 11); }),
  };
  for (const PixelImage& p : pictures) {
    // The pictures are const, and moving from a const object would pick the overload that keeps
    // it; the copy is what gets used up.
    PixelImage copy = p;
    EXPECT_EQ(Png::Encode(std::move(copy)), Png::Encode(p)) << p.width << " x " << p.height;
  }
  // 3 x 2 pixels need 24 bytes and only 3 are there.
  EXPECT_TRUE(Png::Encode(PixelImage{3, 2, {1, 2, 3}}).empty()) << "rows shorter than the picture says";
}

TEST(Png, BytesBecomeASpriteWithItsPivotAtTheBottomLeft) {
  auto sprite = Png::DecodeSprite(Png::Encode(TwoByTwo()));
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->pivot, Vec2(0, 0));
  EXPECT_EQ(sprite->rect, (Rect{0, 0, 2, 2}));
  // y counts from the bottom: (0, 0) is the blue pixel, (1, 0) the transparent one.
  EXPECT_EQ(sprite->texture->GetPixel(0, 0), (Color{0, 0, 1, 1}));
  EXPECT_EQ(sprite->texture->AlphaAt(1, 0), 0);
  EXPECT_EQ(sprite->texture->GetPixel(0, 1), (Color{1, 0, 0, 1}));
}

TEST(Png, BadBytesAreLoggedAndGiveNothing) {
  Log::Clear();
  std::vector<uint8_t> junk{1, 2, 3, 4, 5};
  EXPECT_FALSE(Png::DecodeSprite(junk));
  EXPECT_FALSE(Png::DecodeTexture({}));
  auto good = Png::Encode(TwoByTwo());
  // The signature and header survive the cut, so the failure comes from the missing rest.
  good.resize(good.size() / 2);  // cut short
  EXPECT_FALSE(Png::DecodeTexture(good));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "PNG"));
}

// The start of a PNG saying width x height and nothing after it: all a reader that checks the
// size before decoding may look at.
std::vector<uint8_t> HeaderOnly(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // PNG stores sizes with the high byte first: 3100 becomes 0, 0, 12, 28.
  for (uint32_t v : {w, h})
    for (int k = 3; k >= 0; --k) b.push_back(uint8_t(v >> (8 * k)));
  // The first five bytes complete the header's 13 after two sizes of 4 each; the last four are the
  // checksum.
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // 8-bit RGBA, then a checksum nobody checks
  return b;
}

TEST(Png, PicturesOverTheSizeLimitsAreRefusedFromTheirHeader) {
  // Really encodes the picture, so it serves only the thin cases; at 16384 x 16384 the texels
  // alone would take 1 GiB, hence HeaderOnly there.
  auto white = [](int w, int h) { return Png::Encode({w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255)}); };
  enum Outcome { Decoded, TooLarge, Unreadable };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    Outcome outcome;
  } cases[] = {
      {"wide.png", white(4097, 1), TooLarge},
      {"tall.png", white(1, 4097), TooLarge},
      {"widest.png", white(4096, 1), Decoded},
      {"many.png", HeaderOnly(3100, 3100), TooLarge},  // 9.6 million pixels
      {"huge.png", HeaderOnly(16384, 16384), TooLarge},
      {"budget.png", HeaderOnly(3072, 3072), Unreadable},  // exactly the budget: decoding is tried
  };
  for (const Case& c : cases) {
    Log::Clear();
    // The label passed here ends up in the log line, which is how the lines of this case are
    // counted below.
    PixelImage img = Png::Decode(c.bytes.data(), c.bytes.size(), std::string("Sprite '") + c.name + "'");
    EXPECT_EQ(!img.empty(), c.outcome == Decoded) << c.name;
    int lines = 0;
    for (const LogLine& l : Log::Lines()) lines += l.text.find(c.name) != std::string::npos;
    EXPECT_EQ(lines, c.outcome == Decoded ? 0 : 1) << c.name;
    // Tells the two refusals apart: budget.png, at 3072 * 3072 = 9437184 pixels, must fail for
    // another reason than its size, which shows that the limit itself is still allowed.
    EXPECT_EQ(Log::Contains(LogLevel::Error, "larger than a picture may be"), c.outcome == TooLarge) << c.name;
  }
}

TEST(Png, WriteFileFailsCleanlyOnABadFolder) {
  Log::Clear();
  EXPECT_FALSE(Png::WriteFile("/nonexistent-folder/x.png", TwoByTwo()));
  // The folder is fine here; the picture without pixels is what makes the write fail.
  EXPECT_FALSE(Png::WriteFile(test_support::OutputPath("empty.png").string(), PixelImage{}));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "x.png"));
}

TEST(SpriteCache, LoadsOnceListsAndDropsWhatNothingHolds) {
  namespace fs = std::filesystem;
  std::string root = test_support::OutputPath("render_test_assets").string();
  fs::create_directories(root + "/Resources/Pics");
  auto bytes = Png::Encode(TwoByTwo());
  std::ofstream(root + "/Resources/Pics/dot.png", std::ios::binary).write((const char*)bytes.data(), long(bytes.size()));
  std::ofstream(root + "/Resources/Pics/bad.png") << "not a png";
  auto huge = HeaderOnly(16384, 16384);
  std::ofstream(root + "/Resources/Pics/huge.png", std::ios::binary).write((const char*)huge.data(), long(huge.size()));
  std::string oldRoot = Paths::AssetsRoot();
  Paths::SetAssetsRoot(root);
  // Sprites cached by earlier tests would otherwise appear in the lists checked below.
  SpriteCache::Clear();

  auto a = SpriteCache::Load("Pics/dot.png");
  // The name without its extension must find the same entry, which stays listed under the full
  // file name.
  auto b = SpriteCache::Load("Pics/dot");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b) << "one decode per path";
  EXPECT_EQ(a->path, "Pics/dot.png");
  EXPECT_EQ(SpriteCache::Paths(), std::vector<std::string>{"Pics/dot.png"});
  EXPECT_TRUE(SpriteCache::Unused().empty());
  EXPECT_EQ(SpriteCache::DropUnused(), 0u);
  // a and b share one sprite, so it counts as unused only after both let go.
  a.reset();
  b.reset();
  EXPECT_EQ(SpriteCache::Unused(), std::vector<std::string>{"Pics/dot.png"});
  EXPECT_EQ(SpriteCache::DropUnused(), 1u);
  EXPECT_FALSE(SpriteCache::Contains("Pics/dot.png"));

  Log::Clear();
  EXPECT_FALSE(SpriteCache::Load("Pics/missing.png"));
  EXPECT_FALSE(SpriteCache::Load("Pics/bad.png"));
  EXPECT_FALSE(SpriteCache::Load("../outside.png"));
  EXPECT_TRUE(Log::Contains("missing.png"));
  EXPECT_TRUE(Log::Contains("bad.png"));
  // Failed loads leave no entry in the list.
  EXPECT_TRUE(SpriteCache::Paths().empty());
  // A picture many objects use is refused with one line, however often it is asked for, until the
  // file is replaced.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(SpriteCache::Load("Pics/huge.png"));
  int lines = 0;
  for (const LogLine& l : Log::Lines()) lines += l.text.find("huge.png") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Sprite 'Pics/huge.png': 16384 x 16384 pixels is larger"));
  // The small valid picture replaces the refused one under the same name, with no Clear in
  // between, so the cache has to notice the change itself. The temporary stream closes at the end
  // of this statement, before the load.
  std::ofstream(root + "/Resources/Pics/huge.png", std::ios::binary).write((const char*)bytes.data(), long(bytes.size()));
  EXPECT_TRUE(SpriteCache::Load("Pics/huge.png")) << "a fixed file is read again";
  // Empties the cache before the old root returns, so no sprite from the test folder is left for
  // later tests.
  SpriteCache::Clear();
  Paths::SetAssetsRoot(oldRoot);
}

}  // namespace
}  // namespace engine
