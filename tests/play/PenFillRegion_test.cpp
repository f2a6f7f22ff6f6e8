// The fill pen inside a region: stopped by the region's edge chain, and the reveal surface
// uncovering the region where the pen goes, not where the finger goes.
#include "PenFixture.h"

#include <filesystem>

#include "engine/assets/Template.h"
#include "engine/core/Paths.h"
#include "engine/ui/Image.h"
#include "play/ColliderStep.h"
#include "play/EraseProgress.h"
#include "play/LevelManager.h"
#include "play/ScratchCardManager.h"

namespace penfill_test {
namespace {

using FillPenRegion = PenFixture;

TEST_F(FillPenRegion, TheRegionsEdgeChainStopsThePenAndContactSetsIsCollision) {
  // A region's collider marker: a closed chain around the square -2..2.
  auto* marker = h->world().CreateObject("ColliderStep");
  marker->AddComponent<ColliderStep>();
  marker->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}, {-2, -2}});
  h->Step();

  PressAt({0, -6, 0});
  MoveTo({4, -6, 0});  // the target, (4, 0), lies beyond the right edge
  h->StepSeconds(1);
  EXPECT_TRUE(control->isCollision);
  EXPECT_NEAR(pen->position().x, 2 - 0.25f, 0.03f) << "the pen rests against the edge";
  EXPECT_NEAR(pen->position().y, 0, 0.03f);

  // A pull stronger than 60 against the edge is cut down to a slide along it, keeping its way: a
  // new drag from the far left, a little upwards.
  Release();
  PressAt({-5, -6, 0});
  MoveTo({1, -5.5f, 0});
  const engine::Vec2 pull = (control->TargetMove - pen->position()).xy() * PenControl::kSpeed;
  ASSERT_GT(pull.x, PenControl::kContactPullLimit);
  ASSERT_TRUE(control->isCollision);
  EXPECT_NEAR(body->velocity().x, PenControl::kContactSlideSpeed, 0.01f);
  EXPECT_NEAR(body->velocity().y, PenControl::kContactSlideSpeed * pull.y / pull.x, 0.01f);

  // Back inside: the contact ends.
  Release();
  const Vec3 anchor = control->StartPos();
  PressAt({0, -6, 0});
  MoveTo({-0.75f, -6, 0});
  ASSERT_TRUE(SettleAt(anchor + Vec3{-0.75f, 0, 0}));
  EXPECT_FALSE(control->isCollision);
}

TEST_F(FillPenRegion, AFingerRunningFastPastAnEdgeSlidesThePenAlongIt) {
  auto* marker = h->world().CreateObject("ColliderStep");
  marker->AddComponent<ColliderStep>();
  marker->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}, {-2, -2}});
  pen->SetPosition({1.5f, -1.5f, 0});
  control->ResetValue();
  h->Step();

  // The finger sweeps far out to the right and up in a third of a second, as a child's does: the
  // pen meets the right edge long before its target and goes on up along it to the corner.
  PressAt({0, -6, 0});
  for (int i = 1; i <= 20; ++i) MoveTo({0.3f * float(i), -6 + 0.25f * float(i), 0});
  h->StepSeconds(1);
  EXPECT_TRUE(control->isCollision);
  EXPECT_NEAR(pen->position().x, 2 - 0.25f, 0.05f) << "held by the edge";
  EXPECT_NEAR(pen->position().y, 2 - 0.25f, 0.05f) << "slid along the edge into the corner";
}

TEST_F(FillPenRegion, TheFirstLevelsBakedEdgeChainHoldsThePenInsideItsRegion) {
  ASSERT_TRUE(std::filesystem::exists(TRACETINT_BINARY_DIR "/assets/Resources/Levels/level_01.prefab.json"))
      << "level content is not baked in " << TRACETINT_BINARY_DIR;
  const std::string savedAssets = engine::Paths::AssetsRoot();
  engine::Paths::SetAssetsRoot(TRACETINT_BINARY_DIR "/assets");
  auto tmpl = engine::Template::Read("Levels/level_01");
  engine::Paths::SetAssetsRoot(savedAssets);
  ASSERT_TRUE(tmpl);
  // The level at canvas scale (20 world units over 1920 canvas units), its state machine held
  // back so only its baked content is in the world.
  auto* holder = h->world().CreateObject("Canvas");
  holder->transform()->SetLocalScale({20.0f / 1920, 20.0f / 1920, 1});
  engine::Object* levelObj = tmpl->Instantiate(h->world(), holder->transform());
  ASSERT_TRUE(levelObj);
  if (auto* lm = levelObj->GetComponent<LevelManager>()) lm->SetEnabled(false);
  engine::Object* marker = h->Find("ColliderStep_1");
  ASSERT_TRUE(marker && marker->GetComponent<ColliderStep>());
  marker->SetActive(true);
  auto* chain = marker->GetComponentInChildren<engine::EdgeCollider2D>(true);
  ASSERT_TRUE(chain);
  // The first region is the sun's disc; its chain's first point is its rightmost.
  const Vec3 right = chain->transform()->TransformPoint({chain->points()[0].x, chain->points()[0].y, 0});
  h->Step();

  pen->SetPosition({0, right.y, 0});
  control->ResetValue();
  PressAt({-5, -8, 0});
  MoveTo({5, -8, 0});  // ten units to the right, far beyond the disc's edge
  h->StepSeconds(1);
  EXPECT_TRUE(control->isCollision);
  EXPECT_NEAR(pen->position().x, right.x - 0.25f, 0.05f) << "the pen rests against the region's edge";
}

TEST_F(FillPenRegion, DraggingThePenRevealsTheRegionUnderThePenNotUnderTheFinger) {
  // A 300 x 300 region centred on the screen, one image pixel per screen pixel (96 per unit).
  constexpr float kPixelsPerUnit = 96;
  auto& w = h->world();
  auto* region = w.CreateObject("ImageCard", nullptr, true);
  region->rectTransform()->SetSizeDelta({300, 300});
  region->rectTransform()->SetLocalScale({1 / kPixelsPerUnit, 1 / kPixelsPerUnit, 1});
  region->AddComponent<engine::Image>();
  ScratchCard* card = gm->Card.get();
  auto* meter = w.CreateObject("EraseProgress")->AddComponent<EraseProgress>();
  meter->Card = card;
  auto* manager = w.CreateObject("Scratch")->AddComponent<ScratchCardManager>();
  manager->Card = card;
  manager->Progress = meter;
  manager->ImageCard = region;
  manager->EraseTexture = engine::Sprite::Create(std::make_shared<engine::Texture>(8, 8, engine::Color::White()));
  manager->ScratchSurfaceSprite =
      engine::Sprite::Create(std::make_shared<engine::Texture>(300, 300, engine::Color{0.2f, 0.4f, 0.6f, 1}));
  card->followTrans = pen;
  manager->InitValue();
  card->Init();
  card->SetMode(ScratchCard::ScratchMode::Restore);
  h->Step();
  card->FillInstantly();
  card->InputEnabled = false;
  h->Step();
  ASSERT_TRUE(card->RenderTexture);

  // The pen rests at the region's left; the finger works below the region, off it.
  pen->SetPosition({-1, 0, 0});
  control->ResetValue();
  PressAt({-1, -5, 0});
  for (int i = 1; i <= 40; ++i) MoveTo({-1 + 0.05f * float(i), -5, 0});
  ASSERT_TRUE(SettleAt({1, 0, 0}));
  Release();
  h->Step();

  const auto& mask = *card->RenderTexture;
  auto pixel = [&](float worldX, float worldY) {
    return mask.At(int(150 + worldX * kPixelsPerUnit), int(150 + worldY * kPixelsPerUnit));
  };
  for (float x : {-0.8f, -0.3f, 0.0f, 0.4f, 0.8f}) EXPECT_LT(pixel(x, 0), 255) << "revealed along the pen's way at x " << x;
  EXPECT_EQ(pixel(0, 1.3f), 255) << "the band above the pen's way stays hidden";
  EXPECT_EQ(pixel(0, -1.3f), 255) << "the edge nearest the finger stays hidden";
  EXPECT_LT(meter->GetProgress(), 0.999f) << "the meter saw the rubbing";
  EXPECT_GT(meter->GetProgress(), 0.5f) << "only a band was rubbed";
}

}  // namespace
}  // namespace penfill_test
