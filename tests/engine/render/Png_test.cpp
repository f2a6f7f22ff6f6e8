#include "engine/render/Png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/SpriteCache.h"

namespace engine {
namespace {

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
  good.resize(good.size() / 2);  // cut short
  EXPECT_FALSE(Png::DecodeTexture(good));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "PNG"));
}

TEST(Png, WriteFileFailsCleanlyOnABadFolder) {
  Log::Clear();
  EXPECT_FALSE(Png::WriteFile("/nonexistent-folder/x.png", TwoByTwo()));
  EXPECT_FALSE(Png::WriteFile(std::string(TRACETINT_BINARY_DIR) + "/empty.png", PixelImage{}));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "x.png"));
}

TEST(SpriteCache, LoadsOnceListsAndDropsWhatNothingHolds) {
  namespace fs = std::filesystem;
  std::string root = std::string(TRACETINT_BINARY_DIR) + "/render_test_assets";
  fs::create_directories(root + "/Resources/Pics");
  auto bytes = Png::Encode(TwoByTwo());
  std::ofstream(root + "/Resources/Pics/dot.png", std::ios::binary).write((const char*)bytes.data(), long(bytes.size()));
  std::ofstream(root + "/Resources/Pics/bad.png") << "not a png";
  std::string oldRoot = Paths::AssetsRoot();
  Paths::SetAssetsRoot(root);
  SpriteCache::Clear();

  auto a = SpriteCache::Load("Pics/dot.png");
  auto b = SpriteCache::Load("Pics/dot");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b) << "one decode per path";
  EXPECT_EQ(a->path, "Pics/dot.png");
  EXPECT_EQ(SpriteCache::Paths(), std::vector<std::string>{"Pics/dot.png"});
  EXPECT_TRUE(SpriteCache::Unused().empty());
  EXPECT_EQ(SpriteCache::DropUnused(), 0u);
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
  EXPECT_TRUE(SpriteCache::Paths().empty());
  Paths::SetAssetsRoot(oldRoot);
}

}  // namespace
}  // namespace engine
