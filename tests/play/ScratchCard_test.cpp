#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RevealFixture.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"

using engine::Vec2;

namespace reveal_test {
namespace {

// What the sampler raised, in order: "hole x,y" or "line x,y-x,y" (rounded image pixels).
class StrokeRecord : public RevealFixture {
 protected:
  void Record() {
    auto hole = card->cardInput->OnScratchHole;
    auto line = card->cardInput->OnScratchLine;
    card->cardInput->OnScratchHole = [this, hole](Vec2 p) {
      events.push_back("hole " + Str(p));
      hole(p);
    };
    card->cardInput->OnScratchLine = [this, line](Vec2 a, Vec2 b) {
      events.push_back("line " + Str(a) + "-" + Str(b));
      line(a, b);
    };
  }
  static std::string Str(Vec2 p) { return std::to_string(int(std::lround(p.x))) + "," + std::to_string(int(std::lround(p.y))); }
  std::vector<std::string> events;
};

TEST_F(StrokeRecord, HoldingStillStampsTheSameDotEveryFrameAndIsMeasuredEachTime) {
  PrepareStep();
  Record();
  h.Press(Screen({20, 30}));
  h.Step(4);
  EXPECT_EQ(events, (std::vector<std::string>(4, "hole 20,30")));
  EXPECT_TRUE(card->IsScratched());
  EXPECT_EQ(progressSeen.size(), 4u);
  // The 4 x 4 brush centred on (20, 30) covers texels 18..21 x 28..31.
  EXPECT_EQ(Set(18, 28), 0);
  EXPECT_EQ(Set(21, 31), 0);
  EXPECT_EQ(Set(22, 31), 255);
  EXPECT_EQ(Set(17, 28), 255);
  EXPECT_EQ(Uncovered(), 16);
  EXPECT_EQ(meter->currentProgress, float(double(10000 - 16) / 10000));
}

TEST_F(StrokeRecord, SegmentsRunFromEachSampleToAnAnchorThatMovesEverySecondFrame) {
  PrepareStep();
  Record();
  const Vec2 p[5] = {{10, 10}, {30, 10}, {30, 40}, {60, 40}, {60, 80}};
  h.Press(Screen(p[0]));
  h.Step();
  for (int i = 1; i < 5; ++i) {
    h.MoveTo(Screen(p[i]));
    h.Step();
  }
  EXPECT_EQ(events, (std::vector<std::string>{"hole 10,10", "line 10,10-30,10", "line 30,40-10,10",
                                              "line 30,40-60,40", "line 60,80-30,40"}));
}

TEST_F(StrokeRecord, ASegmentShorterThanTheQualityStampsNothing) {
  PrepareStep(ScratchCard::Quality::Medium);  // q = 2: a 100 x 100 image has a 50 x 50 mask
  ASSERT_EQ(card->RenderTexture->width(), 50);
  Record();
  h.Press(Screen({20, 20}));
  h.Step();
  int afterDot = Uncovered();
  progressSeen.clear();
  h.MoveTo(Screen({21.5f, 20}));
  h.Step();
  EXPECT_EQ(events.back(), "line 20,20-22,20");
  EXPECT_FALSE(card->IsScratched());
  EXPECT_EQ(Uncovered(), afterDot);
  EXPECT_TRUE(progressSeen.empty());
}

TEST_F(RevealFixture, ASegmentStampsTruncDistanceOverQualityDotsAndNotItsEndPoint) {
  struct Case { ScratchCard::Quality q; Vec2 from, to; std::vector<int> cleared; };
  // Texels of row 1 at q = 1 (row 0 at q = 2) that the stamps clear; positions in image pixels.
  // The brush is q pixels wide, so each stamp is one mask texel.
  const Case cases[] = {
      {ScratchCard::Quality::High, {2.5f, 1.5f}, {7.5f, 1.5f}, {2, 3, 4, 5, 6}},
      {ScratchCard::Quality::High, {2.5f, 1.5f}, {7.9f, 1.5f}, {2, 3, 4, 5, 6}},  // trunc(5.4) = 5
      {ScratchCard::Quality::Medium, {2.5f, 1.5f}, {9.5f, 1.5f}, {1, 2, 3}},     // 7 / 2 = 3 at 2.5, 4.83, 7.17
  };
  for (const Case& c : cases) {
    int q = int(c.q);
    manager->EraseTexture = engine::Sprite::Create(SolidTexture(q, q, engine::Color::White()));
    PrepareStep(c.q);
    card->ScratchLine(c.from, c.to);
    int row = c.q == ScratchCard::Quality::High ? 1 : 0;
    std::vector<int> cleared;
    for (int x = 0; x < card->RenderTexture->width(); ++x)
      if (Set(x, row) == 0) cleared.push_back(x);
    EXPECT_EQ(cleared, c.cleared) << int(c.q) << " to " << c.to.x;
    EXPECT_EQ(Uncovered(), int(c.cleared.size()));
    EXPECT_TRUE(card->IsScratched());
  }
}

TEST_F(StrokeRecord, InputOffAfterTheReleaseStampsNothingAndClearsTheFlagEveryFrame) {
  PrepareStep();
  Record();
  h.Press(Screen({20, 20}));
  h.Step();
  h.MoveTo(Screen({40, 20}));
  h.Step();
  h.Release();
  h.Step();
  card->InputEnabled = false;
  events.clear();
  h.Step(3);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(card->IsScratched());
}

TEST_F(StrokeRecord, InputOffBeforeTheReleaseKeepsStampingTheLastSegment) {
  PrepareStep();
  Record();
  h.Press(Screen({20, 20}));
  h.Step();
  h.MoveTo(Screen({40, 20}));
  h.Step();
  card->InputEnabled = false;
  h.Release();
  h.Step();
  events.clear();
  progressSeen.clear();
  h.Step(3);
  EXPECT_EQ(events, (std::vector<std::string>(3, "line 20,20-40,20")));
  EXPECT_TRUE(card->IsScratched());
  EXPECT_EQ(progressSeen.size(), 3u);
}

TEST_F(StrokeRecord, InputSwitchedOnDuringAHoldContinuesFromTheStoredStroke) {
  PrepareStep();
  Record();
  h.Press(Screen({20, 20}));
  h.Step();
  h.MoveTo(Screen({30, 20}));
  h.Step();
  card->InputEnabled = false;  // the pen stops while the pointer stays down
  h.Step();
  h.MoveTo(Screen({40, 20}));
  card->InputEnabled = true;
  events.clear();
  h.Step();
  // The joining segment runs from the stored anchor, along the pen's path; no new dot.
  EXPECT_EQ(events, std::vector<std::string>{"line 40,20-20,20"});
}

TEST_F(RevealFixture, FilledInRestoreModeMeasuresOneAndCompletesOnlyAtExactlyZero) {
  PrepareStep();
  card->FillInstantly();
  h.Step();
  // The fill's flag is cleared by the card's update before the meter runs in this order.
  meter->UpdateProgress();
  EXPECT_EQ(meter->GetProgress(), 1.0f);
  // Uncover three quarters: 0.25 still hidden is not completion.
  card->RenderTexture->StampRect({0, 0, 1, 0.75f}, BrushCoverage{1, 1, {255}}, StampBlend::Subtract);
  meter->UpdateProgress();
  EXPECT_EQ(meter->GetProgress(), 0.25f);
  EXPECT_FALSE(meter->isCompleted);
  EXPECT_TRUE(completedSeen.empty());
  // One texel left is not completion either.
  card->RenderTexture->StampRect({0, 0.75f, 0.99f, 0.25f}, BrushCoverage{1, 1, {255}}, StampBlend::Subtract);
  meter->UpdateProgress();
  EXPECT_EQ(meter->GetProgress(), float(25.0 / 10000));
  EXPECT_TRUE(completedSeen.empty());
  card->ClearInstantly();
  meter->UpdateProgress();
  EXPECT_EQ(completedSeen, std::vector<float>{0.0f});
  EXPECT_TRUE(meter->isCompleted);
  // Completed: further frames with stamps are not measured.
  h.Press(Screen({50, 50}));
  h.Step(2);
  EXPECT_EQ(completedSeen.size(), 1u);
}

TEST_F(RevealFixture, AChangeOfModeReArmsCompletion) {
  PrepareStep();
  card->ClearInstantly();
  meter->UpdateProgress();
  ASSERT_TRUE(meter->isCompleted);
  card->SetMode(ScratchCard::ScratchMode::Erase);
  card->SetMode(ScratchCard::ScratchMode::Restore);
  h.Step();
  EXPECT_TRUE(meter->isCompleted);  // back to the same mode before the meter looked: no change seen
  card->SetMode(ScratchCard::ScratchMode::Erase);
  EXPECT_EQ(card->Eraser->blend(), StampBlend::Add);
  h.Step();
  EXPECT_FALSE(meter->isCompleted);
  // Erase mode completes at exactly 1: one stamp the size of the image.
  card->BrushScale = {25, 25};
  h.Press(Screen({50, 50}));
  h.Step();
  EXPECT_EQ(completedSeen.back(), 1.0f);
  EXPECT_TRUE(meter->isCompleted);
}

TEST_F(RevealFixture, CutOffVariantMeasuresOnlyTheOpaquePart) {
  // Left half transparent: stamps there do not move the measured share.
  std::vector<uint8_t> px(100 * 100 * 4, 200);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 50; ++x) px[size_t(y * 100 + x) * 4 + 3] = 0;
  picture = engine::Sprite::Create(std::make_shared<engine::Texture>(100, 100, px));
  manager->ScratchSurfaceSprite = picture;
  manager->ScratchSurfaceSpriteHasAlpha = true;
  PrepareStep();
  ASSERT_EQ(card->Progress->effect(), ScratchEffect::MaskProgressCutOff);
  EXPECT_EQ(card->Progress->GetFloat("_CutOff"), 0.33f);
  meter->UpdateProgress();
  EXPECT_EQ(meter->currentProgress, 1.0f);
  card->ScratchHole({20, 50});
  meter->UpdateProgress();
  EXPECT_EQ(meter->currentProgress, 1.0f);
  card->ScratchHole({70, 50});
  meter->UpdateProgress();
  EXPECT_EQ(meter->currentProgress, float(double(5000 - 16) / 5000));
}

TEST_F(RevealFixture, ANewCardClearsItsMaskAtItsFirstUpdate) {
  manager->InitValue();
  card->Init();
  card->SetMode(ScratchCard::ScratchMode::Restore);
  card->FillInstantly();
  EXPECT_EQ(card->RenderTexture->Share(), 1.0f);
  h.Step();
  EXPECT_EQ(card->RenderTexture->Share(), 0.0f);
  card->FillInstantly();
  h.Step();
  EXPECT_EQ(card->RenderTexture->Share(), 1.0f);
  card->Clear();
  h.Step();
  EXPECT_EQ(card->RenderTexture->Share(), 0.0f);
}

TEST_F(RevealFixture, InitDropsOldStampsWithANewMask) {
  PrepareStep();
  card->ScratchHole({50, 50});
  std::weak_ptr<ScratchMask> old = card->RenderTexture;
  card->Init();
  EXPECT_TRUE(old.expired());  // released: the materials point at the new mask
  EXPECT_EQ(card->ScratchSurface->GetMask("_MaskTex"), card->RenderTexture);
  EXPECT_EQ(card->Progress->GetMask("_MainTex"), card->RenderTexture);
  card->FillInstantly();
  EXPECT_EQ(Uncovered(), 0);
}

// A brush wider than the image still colours it: a stamp overlapping the image is drawn though
// none of its corners lies on it.
TEST_F(RevealFixture, AStampOverlappingTheImageIsDrawnEvenWithNoCornerInside) {
  PrepareStep();
  card->BrushScale = {50, 50};  // 200 x 200 pixels centred on the image: every corner outside
  card->ScratchHole({50, 50});
  EXPECT_EQ(Uncovered(), 10000);
}

// The followed pen is mapped from its world position, with no screen point in between.
TEST_F(StrokeRecord, AFollowedObjectIsStampedWhereItStandsWhereverThePointerIs) {
  PrepareStep();
  Record();
  auto* follow = h.world().CreateObject("Pen")->transform();
  auto worldOver = [](Vec2 p) { return engine::Vec3{(p.x - 50) / kPixelsPerUnit, (p.y - 50) / kPixelsPerUnit, 3}; };
  follow->SetPosition(worldOver({20, 30}));
  card->followTrans = follow;
  h.Press(Screen({90, 90}));
  h.Step();
  follow->SetPosition(worldOver({40, 30}));
  h.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"hole 20,30", "line 20,30-40,30"}));
  EXPECT_EQ(Set(18, 28), 0);
  EXPECT_EQ(Set(88, 88), 255);
  // Rotated and scaled, the surface's own space still decides the image pixel.
  surfaceObj->transform()->SetRotation(engine::Quat::Euler(0, 0, 90));
  Vec2 p = card->WorldScratchPosition({-20 / kPixelsPerUnit, 0, 0});
  EXPECT_NEAR(p.x, 50, 1e-3);
  EXPECT_NEAR(p.y, 70, 1e-3);
}

TEST_F(RevealFixture, PerspectiveMappingHitsTheSurfacePlaneOrYieldsZero) {
  // Unscaled, the surface's local units are its image units, as the perspective sizing has them.
  surfaceObj->transform()->SetLocalScale({1, 1, 1});
  PrepareStep();
  ASSERT_EQ(card->boundsSize, Vec2(100, 100));
  // The surface faces +z at the origin; its triangle spans boundsSize around it.
  engine::Ray straight{{25, 0, -5}, {0, 0, 1}};
  Vec2 p = card->PerspectiveScratchPosition(straight);
  EXPECT_NEAR(p.x, 75, 1e-3);
  EXPECT_NEAR(p.y, 50, 1e-3);
  engine::Ray parallel{{0, 0, -5}, {1, 0, 0}};
  EXPECT_EQ(card->PerspectiveScratchPosition(parallel), Vec2(0, 0));
  engine::Ray away{{0, 0, -5}, {0, 0, -1}};
  EXPECT_EQ(card->PerspectiveScratchPosition(away), Vec2(0, 0));
  engine::Ray onPlane{{0.1f, 0.1f, 0}, {0, 0.6f, 0.8f}};
  EXPECT_EQ(card->PerspectiveScratchPosition(onPlane), Vec2(0, 0));
}

TEST_F(RevealFixture, PlanarMappingOnAScreenOverlayCanvasTakesTheScreenPointAsItIs) {
  auto* canvasObj = h.world().CreateObject("Overlay", nullptr, true);
  auto* canvas = canvasObj->AddComponent<engine::Canvas>();  // screen overlay by default
  auto* img = h.world().CreateObject("OverlayCard", canvasObj->transform(), true);
  img->rectTransform()->SetSizeDelta({200, 100});
  img->rectTransform()->SetAnchoredPosition({100, 0});
  img->AddComponent<engine::Image>();
  canvas->UpdateLayout();
  manager->ImageCard = img;
  PrepareStep();
  ASSERT_TRUE(card->isCanvasOverlay);
  EXPECT_EQ(card->imageSize, Vec2(200, 100));
  // 1920 canvas units over 1920 pixels: the card's centre is 100 pixels right of the screen's.
  Vec2 centre = card->GetScratchPosition({640, 960});
  EXPECT_NEAR(centre.x, 100, 1e-3);
  EXPECT_NEAR(centre.y, 50, 1e-3);
  Vec2 corner = card->GetScratchPosition({540, 910});
  EXPECT_NEAR(corner.x, 0, 1e-3);
  EXPECT_NEAR(corner.y, 0, 1e-3);
  // A followed object in the world goes through the main camera to the overlay's screen.
  Vec2 followed = card->WorldScratchPosition(camera->ScreenToWorldPoint({640, 960, 0}));
  EXPECT_NEAR(followed.x, 100, 1e-3);
  EXPECT_NEAR(followed.y, 50, 1e-3);
}

TEST_F(RevealFixture, ThePictureShowsWithItsAlphaTimesOneMinusTheMask) {
  PrepareStep();
  h.Step();  // LateUpdate composes the picture
  ASSERT_EQ(image->material, card->ScratchSurface->drawn());
  auto tex = card->ScratchSurface->drawn()->mainTexture;
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->AlphaAt(50, 50), 0);
  card->ScratchHole({20, 30});
  card->RenderTexture->StampRect({0.5f, 0.5f, 0.01f, 0.01f}, BrushCoverage{1, 1, {100}}, StampBlend::Subtract);
  h.Step();
  EXPECT_EQ(tex->AlphaAt(18, 28), 255);
  EXPECT_EQ(tex->AlphaAt(22, 28), 0);
  EXPECT_EQ(tex->AlphaAt(50, 50), (255 * 100 + 127) / 255);
  engine::Color c = tex->GetPixel(18, 28);
  EXPECT_EQ(c.r, picture->texture->GetPixel(18, 28).r);
}

TEST_F(RevealFixture, ScratchTextureRoundTripsTheMask) {
  PrepareStep();
  card->ScratchHole({20, 30});
  auto pic = card->GetScratchTexture();
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->width(), 100);
  EXPECT_EQ(pic->GetPixel(19, 29).r, 0.0f);
  EXPECT_EQ(pic->GetPixel(60, 60).a, 1.0f);
  auto before = card->RenderTexture;
  card->SetScratchTexture(*pic);
  EXPECT_NE(card->RenderTexture, before);
  EXPECT_EQ(card->RenderTexture->texels(), before->texels());
  EXPECT_TRUE(card->IsScratched());
}

TEST_F(RevealFixture, FailuresAreLoggedAndLeaveTheSurfaceAlone) {
  manager->Card.reset();
  manager->InitValue();
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "ScratchCard is null!"));
  manager->Card = card;
  manager->InitValue();
  card->Init();
  Vec2 size = card->imageSize;
  card->Surface = h.world().CreateObject("plain")->transform();
  card->Init();
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Can't find Renderer or RectTransform Component!"));
  EXPECT_EQ(card->imageSize, size);
}

TEST_F(RevealFixture, UsingTheCardBeforeInitIsTheCallersMistake) {
  if (engine::kChecksOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(card->ClearInstantly(), "ScratchCard 'Card': used before Init");
    return;
  }
  engine::Log::Clear();
  card->FillInstantly();
  card->ScratchHole({50, 50});
  card->ResetRenderTexture();
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "ScratchCard 'Card': used before Init"));
  EXPECT_FALSE(card->RenderTexture);
  EXPECT_FALSE(card->IsScratched());
}

TEST_F(RevealFixture, OutlandishSizesFromSceneDataAreClampedNotTrusted) {
  surfaceObj->rectTransform()->SetSizeDelta({1e9f, std::nanf("")});
  PrepareStep();
  EXPECT_EQ(card->RenderTexture->width(), ScratchCardRenderer::kMaxMaskSize);
  EXPECT_EQ(card->RenderTexture->height(), 1);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "out of range"));

  surfaceObj->rectTransform()->SetSizeDelta({100, 100});
  PrepareStep();
  // A brush so large its corner sits on the image's: the whole mask, no overflow.
  card->BrushScale = {1e30f, 1e30f};
  card->ScratchHole({2e30f, 2e30f});
  EXPECT_EQ(card->RenderTexture->Share(), 0.0f);
  // A segment to a point at infinity is dropped.
  card->FillInstantly();
  card->BrushScale = {1, 1};
  card->ScratchLine({50, 50}, {INFINITY, 50});
  EXPECT_EQ(card->RenderTexture->Share(), 1.0f);
}

}  // namespace
}  // namespace reveal_test
