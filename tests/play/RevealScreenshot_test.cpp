// A real level region behind the reveal surface, half uncovered by a scripted pen stroke, drawn
// headless and written to <build>/reveal_half.png for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCache.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "play/EraseProgress.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"
#include "../support/TestOutput.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Builds a white square whose alpha alone varies: 1.5 * (1 - r), clamped, where r is the distance
// from the centre with the rim at 1. It is fully opaque out to r = 1/3, about half at r = 2/3 and
// clear from the rim into the corners. The half texel added to x and y samples texel centres,
// which keeps the brush symmetric.
std::shared_ptr<engine::Texture> SoftBrush(int n) {
  std::vector<uint8_t> px(size_t(n) * size_t(n) * 4, 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f) / float(n) * 2 - 1, dy = (y + 0.5f) / float(n) * 2 - 1;
      px[size_t(y * n + x) * 4 + 3] = uint8_t(engine::Clamp01(1.5f * (1 - std::sqrt(dx * dx + dy * dy))) * 255);
    }
  return std::make_shared<engine::Texture>(n, n, std::move(px));
}

// Reads one captured pixel at a screen point. Screen y counts up from the bottom while the image's
// rows run from the top, so y is flipped: in a 960-high image, y 0 reads row 959. The point must
// lie inside the image, and alpha is reported as 1 whatever was captured.
engine::Color Pixel(const engine::PixelImage& img, Vec2 screen) {
  int x = int(screen.x), y = int(screen.y);
  const uint8_t* p = &img.rgba[(size_t(img.height - 1 - y) * size_t(img.width) + size_t(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

bool Near(engine::Color a, engine::Color b) {
  return std::fabs(a.r - b.r) < 0.05f && std::fabs(a.g - b.g) < 0.05f && std::fabs(a.b - b.b) < 0.05f;
}

// The opaque point of the sprite nearest to a normalised point, scanning outwards along x.
Vec2 OpaqueNear(const engine::Sprite& s, Vec2 p) {
  // Both sides are tried at each distance, the left one first, and y never changes. If nothing
  // opaque turns up within a quarter of the width the result is {-1, -1}, which the caller's
  // checks on x catch.
  for (float d = 0; d < 0.25f; d += 0.005f)
    for (float sx : {p.x - d, p.x + d})
      if (s.AlphaAtNormalized({sx, p.y}) == 1.0f) return {sx, p.y};
  return {-1, -1};
}

TEST(RevealScreenshot, AScriptedStrokeRevealsHalfOfARealLevelRegion) {
  engine::Paths::SetAssetsRoot(TRACETINT_BINARY_DIR "/assets");
  auto region = engine::SpriteCache::Load("Levels/level_02/region_1.png");
  ASSERT_TRUE(region) << "level content is not baked in " << TRACETINT_BINARY_DIR;

  engine::Screen::SetSize(540, 960);
  engine::testing::Harness h;
  auto& w = h.world();
  auto* camObj = w.CreateObject("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform()->SetPosition({0, 0, -10});
  auto* camera = camObj->AddComponent<engine::Camera>();
  auto& render = w.GetSystem<engine::RenderSystem>();

  auto* canvasObj = w.CreateObject("Canvas", nullptr, true);
  auto* canvas = canvasObj->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  canvas->planeDistance = 10;
  auto* cardObj = w.CreateObject("Card_1", canvasObj->transform(), true);
  cardObj->rectTransform()->SetSizeDelta({676, 636});
  cardObj->rectTransform()->SetAnchoredPosition({0, -80});
  auto* image = cardObj->AddComponent<engine::Image>();
  const engine::Color tint{1.0f, 0.42f, 0.42f, 1};
  image->color = tint;
  canvas->UpdateLayout();

  auto* card = w.CreateObject("Card")->AddComponent<ScratchCard>();
  auto* meter = w.CreateObject("EraseProgress")->AddComponent<EraseProgress>();
  meter->Card = card;
  auto* manager = w.CreateObject("Scratch")->AddComponent<ScratchCardManager>();
  manager->Card = card;
  manager->ImageCard = cardObj;
  manager->EraseTexture = engine::Sprite::Create(SoftBrush(64));
  manager->ScratchSurfaceSprite = region;
  manager->ScratchSurfaceSpriteHasAlpha = true;
  auto* pen = w.CreateObject("Pen");

  manager->InitValue();
  card->Init();
  card->SetMode(ScratchCard::ScratchMode::Restore);
  // The frame between Init and FillInstantly matters: the card clears its mask on its first frame,
  // which would wipe a fill made earlier.
  h.Step();
  card->FillInstantly();
  card->BrushScale = {1.5f, 1.5f};
  card->followTrans = pen->transform();
  card->InputEnabled = true;
  ASSERT_EQ(card->imageSize, Vec2(676, 636));

  // A zigzag over the left half of the picture, rows 50 units apart, 12 units per frame.
  auto toWorld = [&](Vec2 img) { return card->Surface->TransformPoint(Vec3{img.x - 338, img.y - 318, 0}); };
  // Gives 13 rows (y 0 to 600) of 26 points each (x 0 to 300). Odd rows run backwards, so row 0
  // ends at (300, 0) and row 1 starts at (300, 50), with no jump across the picture that would
  // uncover a diagonal.
  std::vector<Vec2> path;
  for (int row = 0; row * 50 <= 636; ++row) {
    float y = float(row * 50);
    bool rightward = row % 2 == 0;
    for (float x = 0; x <= 300; x += 12) path.push_back({rightward ? x : 300 - x, y});
  }
  pen->transform()->SetPosition(toWorld(path.front()));
  // The pointer stays pressed at this one point for the whole stroke. Only the pen moves, and the
  // card uncovers where followTrans goes.
  h.Press(camera->WorldToScreenPoint(toWorld(path.front())).xy());
  for (Vec2 p : path) {
    pen->transform()->SetPosition(toWorld(p));
    h.Step();
  }
  h.Release();
  h.Step();

  // The right half is still hidden texel for texel; the share counts the region's opaque part.
  const ScratchMask& mask = *card->RenderTexture;
  // The 64-wide brush at scale 1.5 reaches 48 to each side, so a stroke centred at x 300 touches
  // nothing beyond 348 and the scan starts at 349.
  int touchedRight = 0;
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 300 + 48 + 1; x < mask.width(); ++x) touchedRight += mask.At(x, y) != 255;
  EXPECT_EQ(touchedRight, 0);
  // currentProgress is the share still hidden. The stroke reaches about 348 of 676 columns, so
  // roughly half should remain.
  EXPECT_GT(meter->currentProgress, 0.4f);
  EXPECT_LT(meter->currentProgress, 0.6f);

  render.RenderFrame();
  engine::PixelImage shot = render.Capture();
  ASSERT_FALSE(shot.empty());
  const std::string path_ = test_support::OutputPath("reveal_half.png").string();
  EXPECT_TRUE(render.SaveScreenshot(path_));
  std::printf("reveal screenshot: %s (still hidden %.3f)\n", path_.c_str(), meter->currentProgress);

  // The search strays less than 0.25 from its start, so the left point stays below x 0.45 (about
  // 304) and the right one above 0.55 (about 372), clear of the stroke's limit at 348.
  Vec2 left = OpaqueNear(*region, {0.2f, 0.5f}), right = OpaqueNear(*region, {0.8f, 0.5f});
  ASSERT_GE(left.x, 0);
  ASSERT_GE(right.x, 0);
  auto screenOf = [&](Vec2 n) { return camera->WorldToScreenPoint(toWorld({n.x * 676, n.y * 636})).xy(); };
  // The uncovered point shows the image's tint and the hidden one the camera's background, since a
  // hidden part of the picture is simply not drawn.
  EXPECT_TRUE(Near(Pixel(shot, screenOf(left)), tint));
  EXPECT_TRUE(Near(Pixel(shot, screenOf(right)), camera->backgroundColor));
  // The screen size is global, so it is put back for the tests that run after this one in the same
  // process.
  engine::Screen::SetSize(engine::Screen::kReferenceWidth, engine::Screen::kReferenceHeight);
}

}  // namespace
