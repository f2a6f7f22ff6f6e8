// Paint dots under the fill pen, in a level built in code: one per frame while the finger rubs
// (also when it holds still), none while an outline is traced or where a 3D collider lies in front
// of the pen, all back in the pool 0.2 s of real time after the recycle event.
#include <memory>
#include <string>
#include <vector>

#include "bonus/LevelBonusManger.h"
#include "common/observer/EventDispatcher.h"
#include "common/pool/PoolManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Paths.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/Texture.h"
#include "LevelFixture.h"
#include "play/Dot.h"
#include "play/SpawnDotManager.h"

namespace levelmanager_test {
namespace {

using VXO::Common::PoolManager;

class Dots : public LevelFixture {
 protected:
  static constexpr engine::Color kRegion{0.2f, 0.6f, 0.9f, 1};

  void SetUp() override {
    LevelFixture::SetUp();
    auto& w = h->world();
    // The dot template: an inactive object with its picture as a child.
    dotObj = w.CreateObject("Dot", nullptr, true);
    dotObj->SetActive(false);
    auto* picture = w.CreateObject("Sprite", dotObj->transform(), true);
    dotPre = dotObj->AddComponent<Dot>();
    dotPre->spr = picture->AddComponent<engine::Image>();
    // The game's own dot picture: pool copies take a picture by its resource path.
    engine::Paths::SetAssetsRoot(TRACETINT_BINARY_DIR "/assets");
    dotPre->spr->sprite = engine::SpriteCache::Load("UI/paint_dot.png");
    ASSERT_TRUE(dotPre->spr->sprite) << "UI art is not baked in " << TRACETINT_BINARY_DIR;
    picture->rectTransform()->SetSizeDelta({20, 20});  // a fifth of a region across

    auto* poolObj = w.CreateObject("PoolManager");
    poolObj->SetActive(false);
    auto* pool = poolObj->AddComponent<PoolManager>();
    pool->startupPools.push_back({4, dotObj});
    poolObj->SetActive(true);
    spawner = w.CreateObject("SpawnDotManager")->AddComponent<SpawnDotManager>();
    spawner->dotPre = dotPre;

    BuildLevel(0, 2);
    gm->_idCurrentLevel = level;
    h->Step();  // the level starts in its first fill step
    level->LevelContent.ImageCard[0]->GetComponent<engine::Image>()->color = kRegion;  // the chosen colour
    fillPen->SetPosition({0.5f, -0.5f, 0});
  }

  void TearDown() override {
    engine::Time::SetTimeScale(1);
    LevelFixture::TearDown();
  }

  PoolManager* Pool() const { return PoolManager::Instance(); }
  int Spawned() const { return Pool()->CountSpawned(dotObj); }
  // Holds the finger down until the surface scratches and the first dot is made. The surface
  // takes input while the fill pen is pressed, as the pen's press allows it.
  void PressUntilFirstDot() {
    card->InputEnabled = true;
    h->PressWorld(fillPen->position());
    ASSERT_TRUE(h->StepUntil([&] { return Spawned() > 0; }, 0.2f));
  }
  std::vector<Dot*> LiveDots() const {
    std::vector<Dot*> out;
    for (Dot* d : scratch->ImageCard->GetComponentsInChildren<Dot>(false)) out.push_back(d);
    return out;
  }

  engine::Object* dotObj = nullptr;
  Dot* dotPre = nullptr;
  SpawnDotManager* spawner = nullptr;
};

TEST_F(Dots, HeldStillFingerMakesOneDotPerFrameInTheRegionsColourGrowingFromPointSixToPointSevenFive) {
  PressUntilFirstDot();
  const int first = Spawned();
  h->Step(5);
  EXPECT_EQ(Spawned(), first + 5);
  std::vector<Dot*> dots = LiveDots();
  ASSERT_EQ(int(dots.size()), first + 5) << "dots sit in the region layer";
  Dot* d = dots.back();
  EXPECT_EQ(d->spr->color, kRegion);
  const engine::Vec3 p = fillPen->position();
  EXPECT_NEAR(d->transform()->position().x, p.x, 1e-4f);
  EXPECT_NEAR(d->transform()->position().y, p.y, 1e-4f);
  EXPECT_NEAR(d->transform()->position().z, p.z + SpawnDotManager::kDepth, 1e-4f);
  EXPECT_NEAR(d->spr->transform()->localScale().x, 0.6f, 0.01f);
  h->StepSeconds(SpawnDotManager::kGrowSeconds + 0.05f);
  EXPECT_NEAR(d->spr->transform()->localScale().x, 0.75f, 1e-4f);
  h->Release();
  h->Step(2);
  const int afterRelease = Spawned();
  h->Step(5);
  EXPECT_EQ(Spawned(), afterRelease) << "no dots once the finger lifts";
}

// Paint stays inside the lines: a dot on the region's edge keeps only what lies over the region's
// picture, and a dot well inside keeps the shared picture.
TEST_F(Dots, ADotOnTheRegionsEdgeIsCutToTheRegionsPicture) {
  engine::Image* region = scratch->ImageCard->GetComponent<engine::Image>();
  ASSERT_TRUE(region);
  std::vector<uint8_t> half(size_t(100) * 100 * 4, 255);
  for (size_t y = 0; y < 100; ++y)
    for (size_t x = 50; x < 100; ++x) half[(y * 100 + x) * 4 + 3] = 0;  // the right half is not the region
  region->sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(100, 100, std::move(half)));
  const engine::Vec3 centre = region->transform()->position();
  fillPen->SetPosition(centre);  // on the edge between the halves
  PressUntilFirstDot();
  Dot* edge = LiveDots().back();
  const engine::Sprite* cut = edge->spr->sprite.get();
  ASSERT_TRUE(cut && cut->texture);
  ASSERT_NE(cut, dotPre->spr->sprite.get()) << "the dot on the edge has a picture of its own";
  const int w = cut->texture->width(), hgt = cut->texture->height();
  auto alpha = [&](int x, int y) { return cut->texture->pixels()[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]; };
  EXPECT_EQ(alpha(w / 4, hgt / 2), 255) << "over the region the dot shows";
  EXPECT_EQ(alpha(3 * w / 4, hgt / 2), 0) << "past the edge it does not";

  fillPen->SetPosition(centre - engine::Vec3{2.5f, 0, 0});  // well inside the left half
  h->Step(2);
  EXPECT_EQ(LiveDots().back()->spr->sprite.get(), dotPre->spr->sprite.get());
}

TEST_F(Dots, NoneWhileAnOutlineIsTraced) {
  gm->_isDrawOutline = true;
  card->InputEnabled = true;
  h->PressWorld(fillPen->position());
  h->Step(10);
  ASSERT_TRUE(card->IsScratching()) << "the surface still follows its pen";
  EXPECT_EQ(Spawned(), 0);
}

TEST_F(Dots, NoneWhereABoxLiesInFrontOfThePen) {
  auto* blocker = h->world().CreateObject("Block");
  blocker->transform()->SetPosition({0.5f, -0.5f, 5});
  blocker->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
  card->InputEnabled = true;
  h->PressWorld(fillPen->position());
  h->Step(10);
  ASSERT_TRUE(card->IsScratching());
  EXPECT_EQ(Spawned(), 0);
  fillPen->SetPosition({3, -0.5f, 0});  // beside the box
  h->Step(3);
  EXPECT_GT(Spawned(), 0);
}

TEST_F(Dots, AllGoBackToThePoolPointTwoSecondsOfRealTimeAfterTheEventAndAreReused) {
  PressUntilFirstDot();
  h->Step(7);
  h->Release();
  h->Step();
  const int made = Spawned();
  ASSERT_GT(made, 4) << "more than the pool held ahead";
  engine::Time::SetTimeScale(0);  // the game paused: the return still comes
  VXO::Observer::EventDispatcher::Instance().Dispatch<VXO::Observer::EventKey::RecycleDots>();
  h->StepSeconds(0.15f);
  EXPECT_EQ(Spawned(), made);
  h->StepSeconds(0.1f);
  EXPECT_EQ(Spawned(), 0);
  EXPECT_EQ(Pool()->CountPooled(dotObj), made);
  EXPECT_TRUE(LiveDots().empty());

  engine::Time::SetTimeScale(1);
  const size_t objects = h->world().ObjectCount();
  PressUntilFirstDot();
  h->Step(3);
  EXPECT_EQ(h->world().ObjectCount(), objects) << "dots come back from the pool";
}

// In a bonus picture the surface's current layer is the bonus region, in its true colour; its dots
// are smaller.
TEST_F(Dots, BonusPictureDotsTakeItsRegionsColourAndGrowFromPointFourToPointFive) {
  auto* bonusObj = h->world().CreateObject("LevelBonus");
  bonusObj->SetActive(false);
  gm->_idCurrentLevelBonus = bonusObj->AddComponent<LevelBonusManger>();
  gm->_idCurrentLevel.reset();
  const engine::Color bonusColour{0.9f, 0.4f, 0.1f, 1};
  scratch->ImageCard->GetComponent<engine::Image>()->color = bonusColour;
  PressUntilFirstDot();
  Dot* d = LiveDots().back();
  EXPECT_EQ(d->spr->color, bonusColour);
  EXPECT_NEAR(d->spr->transform()->localScale().x, 0.4f, 0.01f);
  h->StepSeconds(SpawnDotManager::kGrowSeconds + 0.05f);
  EXPECT_NEAR(d->spr->transform()->localScale().x, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace levelmanager_test
