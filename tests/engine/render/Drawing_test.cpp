/*
 * Draws small scenes through the real renderer and probes single pixels of the image. A test adds
 * objects to the fixture's world, captures a frame, usually by stepping the world, and compares a
 * few pixels with the expected colour. The screen is 180 x 320 at 16 pixels to a unit, so world
 * (0, 0) lands on pixel (90, 160), the pair that recurs below. A changed property shows only in a
 * frame captured after the change.
 */
#include "RenderTestUtil.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "../../support/TestOutput.h"

namespace engine::test {

using DrawingTest = RenderFixture;

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kBlack{0, 0, 0, 1};

// Objects from later calls come later in the hierarchy, which the sorting test relies on.
SpriteRenderer* AddSprite(World& w, const char* name, std::shared_ptr<Sprite> s, Vec3 pos) {
  Object* o = w.CreateObject(name);
  o->transform()->SetPosition(pos);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = std::move(s);
  return r;
}

TEST_F(DrawingTest, RotatedAndScaledSpritesCoverTheirShape) {
  // A 4 x 1 unit bar rotated 90 degrees stands 4 units tall and 1 wide.
  auto* bar = AddSprite(h.world(), "bar", Solid(64, 16, kRed), {-2, 0, 0});
  bar->transform()->SetEulerAngles({0, 0, 90});
  // A 1 x 1 unit square scaled 2 x 3.
  auto* sq = AddSprite(h.world(), "square", Solid(16, 16, kGreen), {2, 0, 0});
  sq->transform()->SetLocalScale({2, 3, 1});
  PixelImage img = Frame();
  ASSERT_EQ(img.width, 180);
  auto px = [&](float wx, float wy) {
    Vec3 s = camera->WorldToScreenPoint({wx, wy, 0});
    return At(img, int(s.x), int(s.y));
  };
  EXPECT_TRUE(Near(px(-2, 1.8f), kRed)) << px(-2, 1.8f);
  EXPECT_TRUE(Near(px(-2, -1.8f), kRed));
  // Unrotated, the bar would span x from -4 to 0 and cover this point; upright it spans only -2.5
  // to -1.5.
  EXPECT_TRUE(Near(px(-3.2f, 0), kBlack)) << "rotated bar is only one unit wide";
  EXPECT_TRUE(Near(px(2.9f, 1.4f), kGreen));
  EXPECT_TRUE(Near(px(2, -1.4f), kGreen));
  EXPECT_TRUE(Near(px(2, 1.7f), kBlack)) << "scaled square is three units tall";
}

TEST_F(DrawingTest, SortingLayerThenOrderThenHierarchy) {
  auto* a = AddSprite(h.world(), "a", Solid(32, 32, kRed), {0, 0, 0});
  auto* b = AddSprite(h.world(), "b", Solid(32, 32, kGreen), {0, 0, 0});
  // Captures a new frame on each call, so an expectation sees the properties set just before it.
  // Both squares cover the centre, so the pixel shows which was drawn last.
  auto sample = [&] { return At(Frame(), 90, 160); };
  EXPECT_TRUE(Near(sample(), kGreen)) << "later in the hierarchy draws on top";
  a->sortingOrder = 1;
  EXPECT_TRUE(Near(sample(), kRed));
  // a keeps its order of 1, so green can win only through the layer.
  b->sortingLayerName = "Foreground";
  EXPECT_TRUE(Near(sample(), kGreen)) << "a later layer beats a higher order";
}

TEST_F(DrawingTest, FlipMirrorsTheTextureAroundThePivot) {
  // Left half red, right half blue.
  std::vector<uint8_t> px(32 * 16 * 4);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      uint8_t* p = &px[size_t(y * 32 + x) * 4];
      p[0] = x < 16 ? 255 : 0; p[1] = 0; p[2] = x < 16 ? 0 : 255; p[3] = 255;
    }
  auto tex = std::make_shared<Texture>(32, 16, px);
  auto* r = AddSprite(h.world(), "s", Sprite::Create(tex, {0.5f, 0.5f}, 16), {0, 0, 0});
  PixelImage img = Frame();
  EXPECT_TRUE(Near(At(img, 90 - 8, 160), kRed));
  EXPECT_TRUE(Near(At(img, 90 + 8, 160), kBlue));
  r->flipX = true;
  img = Frame();
  EXPECT_TRUE(Near(At(img, 90 - 8, 160), kBlue));
  EXPECT_TRUE(Near(At(img, 90 + 8, 160), kRed));
  // Scale -1 mirrors the same way.
  r->flipX = false;
  // flipX is off again by now: two mirrors would cancel and leave red on the left.
  r->transform()->SetLocalScale({-1, 1, 1});
  img = Frame();
  EXPECT_TRUE(Near(At(img, 90 - 8, 160), kBlue));
}

TEST_F(DrawingTest, TintAndAlphaBlendOverTheBackground) {
  auto* r = AddSprite(h.world(), "s", Solid(32, 32, Color::White()), {0, 0, 0});
  // White times this tint is half-opaque yellow; over blue, each channel comes to 0.5, blue as 0 *
  // 0.5 + 1 * 0.5.
  r->color = {1, 1, 0, 0.5f};
  camera->backgroundColor = kBlue;
  Color c = At(Frame(), 90, 160);
  EXPECT_TRUE(Near(c, {0.5f, 0.5f, 0.5f, 1}, 0.03f)) << c;
}

TEST_F(DrawingTest, TransparentTexelsLeaveTheBackgroundExactlyAsItWas) {
  // Left texel clear, right texel half-transparent white.
  std::vector<uint8_t> px{0, 0, 0, 0, 255, 255, 255, 128};
  // A third of a texel to a unit makes each texel 3 units or 48 pixels wide, so probes 20 pixels
  // either side of the centre hit one texel each.
  auto* r = AddSprite(h.world(), "s", Sprite::Create(std::make_shared<Texture>(2, 1, px), {0.5f, 0.5f}, 1.0f / 3),
                      {0, 0, 0});
  r->color = {1, 1, 1, 1};
  camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  for (int pass = 0; pass < 2; ++pass) {  // plain, then tinted
    PixelImage img = Frame();
    // Compared as raw bytes, without a tolerance, because the background must not shift by even
    // one level: 0.2 * 255 = 51. Rows are stored top first, hence the flipped y.
    const uint8_t* clear = &img.rgba[(size_t(img.height - 1 - 160) * 180 + 90 - 20) * 4];
    EXPECT_EQ(clear[0], 51);
    EXPECT_EQ(clear[1], 102);
    EXPECT_EQ(clear[2], 153);
    Color half = At(img, 90 + 20, 160);
    // Texel and tint opacity multiply. Plain, a is 0.502 and red 0.2 + 0.8 * 0.502 = 0.60; tinted,
    // a is 0.402 and red 0.2 + 0.3 * 0.402 = 0.32.
    float a = 128 / 255.0f * r->color.a;
    EXPECT_NEAR(half.r, 0.2f + (r->color.r - 0.2f) * a, 0.01f) << "pass " << pass;
    r->color = {0.5f, 1, 1, 0.8f};
  }
}

TEST_F(DrawingTest, PolyLineFollowsItsPointsWithItsWidth) {
  Object* o = h.world().CreateObject("line");
  auto* line = o->AddComponent<LineRenderer>();
  line->points = {{-4, -4, 0}, {-4, 4, 0}, {4, 4, 0}};
  line->startWidth = line->endWidth = 1;
  line->startColor = line->endColor = kGreen;
  PixelImage img = Frame();
  auto px = [&](float wx, float wy) {
    Vec3 s = camera->WorldToScreenPoint({wx, wy, 0});
    return At(img, int(s.x), int(s.y));
  };
  EXPECT_TRUE(Near(px(-4, 0), kGreen));
  EXPECT_TRUE(Near(px(-3.7f, 0), kGreen));
  EXPECT_TRUE(Near(px(-3.2f, 0), kBlack)) << "half a unit either side only";
  EXPECT_TRUE(Near(px(0, 4), kGreen));
  EXPECT_TRUE(Near(px(-4, 4), kGreen)) << "the corner is joined";
  EXPECT_TRUE(Near(px(0, 0), kBlack));
  // Local space follows the object.
  line->useWorldSpace = false;
  o->transform()->SetPosition({2, 0, 0});
  // px holds img by reference, so the probes below read this new frame, where the upright part has
  // moved from x = -4 to -2.
  img = Frame();
  EXPECT_TRUE(Near(px(-2, 0), kGreen));
  EXPECT_TRUE(Near(px(-4, 0), kBlack));
}

TEST_F(DrawingTest, ParticlesBurstMoveFadeAndStop) {
  Object* o = h.world().CreateObject("fx");
  auto* ps = o->AddComponent<ParticleSystem>();
  // Keeps the system from starting by itself before the settings below are in place; Play starts
  // it.
  ps->playOnAwake = false;
  ps->bursts = {{0, 20}};
  ps->startSpeed = 0;
  ps->startLifetime = 0.5f;
  ps->startSize = 2;
  ps->startColor = kRed;
  ps->duration = 1;
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  PixelImage img = Frame();
  EXPECT_EQ(ps->particleCount(), 20);
  EXPECT_TRUE(Near(At(img, 90, 160), kRed));
  h.StepSeconds(0.6f);
  EXPECT_EQ(ps->particleCount(), 0) << "lifetime over";
  // Capture without Frame, so the picture is checked without stepping the world once more.
  EXPECT_TRUE(Near(At(render->Capture(), 90, 160), kBlack));
  // Brings the total past 1.1 seconds, beyond the duration of 1.
  h.StepSeconds(0.5f);
  EXPECT_FALSE(ps->isPlaying()) << "a non-looping system stops after its duration";
}

TEST_F(DrawingTest, ParticlesFallUnderGravityAndEmitAtARate) {
  Object* o = h.world().CreateObject("fx");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->emissionRate = 60;
  ps->looping = true;
  ps->startSpeed = 0;
  ps->startLifetime = 5;
  ps->gravityModifier = 1;
  ps->startSize = 0.5f;
  ps->sizeOverLifetimeEnd = 0;
  ps->Play();
  h.StepSeconds(1);
  // 60 a second for one second, none old enough to die at a lifetime of 5; the tolerance allows
  // for how emission falls on the steps.
  EXPECT_NEAR(ps->particleCount(), 60, 2);
  PixelImage img = Frame();
  // The oldest particles have fallen about g t^2 / 2 = 4.9 units below the emitter.
  Vec3 s = camera->WorldToScreenPoint({0, -4.5f, 0});
  // Particles here move at about 9.4 units a second, so at 60 a second they follow each other 0.16
  // units apart and leave no gap at the probe.
  EXPECT_GT(At(img, int(s.x), int(s.y)).r, 0.5f);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(DrawingTest, OffScreenTargetRendersTheCameraAtAnySize) {
  AddSprite(h.world(), "s", Solid(16, 16, kRed), {0, 0, 0});
  PixelImage img = render->RenderCameraToImage(camera, 90, 160);
  ASSERT_EQ(img.width, 90);
  ASSERT_EQ(img.height, 160);
  EXPECT_TRUE(Near(At(img, 45, 80), kRed));
  EXPECT_TRUE(Near(At(img, 45, 80 + 6), kBlack)) << "one unit is 8 pixels at this size";
  // The main frame still draws afterwards: textures move between renderers.
  EXPECT_TRUE(Near(At(Frame(), 90, 160), kRed));
  EXPECT_TRUE(render->RenderCameraToImage(camera, 0, 10).empty());
}

TEST_F(DrawingTest, TextureUpdateChangesOnlyItsRectangle) {
  auto* r = AddSprite(h.world(), "s", Solid(32, 32, kRed, 16), {0, 0, 0});
  // Draws the red texture once first, so the update must reach a texture already in use.
  Frame();
  std::vector<uint8_t> green(16 * 32 * 4);
  for (size_t i = 0; i < green.size(); i += 4) { green[i + 1] = 255; green[i + 3] = 255; }
  // The right half, given as a rectangle from the top-left corner.
  r->sprite->texture->Update({16, 0, 16, 32}, green.data(), 16 * 4);
  PixelImage img = Frame();
  EXPECT_TRUE(Near(At(img, 90 - 8, 160), kRed));
  EXPECT_TRUE(Near(At(img, 90 + 8, 160), kGreen));
  // Off the edge is cut, not written past the buffer.
  r->sprite->texture->Update({30, 30, 16, 32}, green.data(), 16 * 4);
  // Only columns and rows 30 and 31 of that rectangle lie inside the texture. GetPixel counts y
  // from the bottom, so (31, 0) is in row 31 from the top.
  EXPECT_TRUE(Near(r->sprite->texture->GetPixel(31, 0), kGreen));
}

TEST_F(DrawingTest, ScreenshotIsAReadablePngOfTheFrame) {
  AddSprite(h.world(), "s", Solid(16, 16, kGreen), {0, 0, 0});
  h.Step();
  std::string path = test_support::OutputPath("render_test_shot.png").string();
  ASSERT_TRUE(render->SaveScreenshot(path));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  std::vector<uint8_t> bytes;
  // c is an int so that a byte of 255 is not taken for EOF.
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
  std::fclose(f);
  PixelImage img = Png::Decode(bytes.data(), bytes.size());
  ASSERT_EQ(img.width, 180);
  EXPECT_TRUE(Near(At(img, 90, 160), kGreen));
  EXPECT_TRUE(Near(At(img, 5, 5), kBlack));
}

}  // namespace engine::test
