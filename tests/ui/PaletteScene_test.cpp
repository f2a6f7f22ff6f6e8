// The palette and the paint dots in the real game scene on level 0: the outline is traced by a
// held finger, the palette rises with three colours (taps during the rise do nothing) and the hand
// points at the true colour; the tap on it tints the pen's tip and cap and the region, the rub
// leaves a dot per frame behind the pen, and the done button's tap sends every dot back to the
// pool 0.2 s later. Screenshots: <build>/palette_scene_*.png.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "common/pool/PoolManager.h"
#include "data/DataStatusGame.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/SpriteCache.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"
#include "play/DrawOutLine.h"
#include "play/PlayPanels.h"
#include "play/SpawnDotManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/ButtonChooseColor.h"
#include "ui/DoneButton.h"
#include "../support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec3;

class PaletteScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AudioDevice::UseNull();
    h = std::make_unique<engine::testing::Harness>();
  }
  void TearDown() override { h.reset(); }

  bool StepUntilLoaded(const std::function<bool()>& done) { return game_test::StepUntilLoaded(*h, done); }
  void Shot(const char* name) { game_test::Shot(*h, std::string("palette_scene_") + name); }
  engine::Vec2 OnScreen(const engine::Transform* t) const { return h->worldToScreen(t->position()); }
  static bool Inside(engine::Vec2 p) { return p.x > 0 && p.x < 1080 && p.y > 0 && p.y < 1920; }
  static float Distance(Vec3 a, Vec3 b) { return (a.xy() - b.xy()).Length(); }

  // Level 0 spawned, started and traced to its first fill step by a held finger.
  void TraceLevelZero() {
    ASSERT_TRUE(h->LoadScene("SampleScene"));
    h->Step();
    gm = GameManager::Ins.get();
    ASSERT_TRUE(gm);
    ASSERT_TRUE(StepUntilLoaded([&] { return gm->IDCurrentLevel() != nullptr; })) << "level 0 never spawned";
    level = gm->IDCurrentLevel();
    ASSERT_EQ(level->IDLevel, 0);
    DrawOutLine* draw = level->DrawOutline.get();
    ASSERT_TRUE(draw);
    ASSERT_TRUE(h->StepUntil([&] { return gm->IsGameStart; }, 10)) << "the game never started";
    ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel() && draw->canMove; }, 3));
    const PlayPanels* panels = PlayPanels::Current();
    if (panels && panels->IsTapToStartShowing()) {
      h->Tap(OnScreen(gm->StartDrawLine.get()));
      h->StepSeconds(0.4f);
    }
    const int outlines = level->CountOutLine;
    for (int k = 0; k < outlines; ++k) {
      ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel() && draw->canMove; }, 3));
      h->Step(3);
      const int32_t step = level->CurrentStep;
      h->PressWorld(gm->StartDrawLine->position());
      ASSERT_TRUE(h->StepUntil([&] { return level->CurrentStep == step + 1; }, 30)) << "outline " << k + 1;
      h->Step(5);
      h->Release();
      h->Step();
    }
    ASSERT_TRUE(h->StepUntil([&] { return !gm->_isDrawOutline; }, 3)) << "the fill stage never began";
  }

  std::vector<ButtonChooseColor*> Buttons() const {
    std::vector<ButtonChooseColor*> out;
    for (const auto& ref : gm->ButtonColors)
      if (auto* b = dynamic_cast<ButtonChooseColor*>(ref.get())) out.push_back(b);
    return out;
  }
  // The step's true colour while its palette is shown: moved to the history by the colour
  // assignment, except the last fill step's, which stays in the content.
  Color StepColor() const {
    const auto& content = level->LevelContent.TrueColor;
    const bool stays = level->TrueColor.empty() || (content.size() == 1 && level->CurrentStep == level->TotalStep);
    return stays ? content[0] : level->TrueColor.back();
  }
  ButtonChooseColor* ButtonWith(Color c) const {
    for (auto* b : Buttons())
      if (b->color == c) return b;
    return nullptr;
  }
  float PanelY() const { return gm->ChooseColorPanel->transform()->localPosition().y; }

  game_test::GameFolders folders_{"palette"};
  std::unique_ptr<engine::testing::Harness> h;
  GameManager* gm = nullptr;
  LevelManager* level = nullptr;
};

TEST_F(PaletteScene, LevelZeroOffersItsColoursTintsThePenAndLeavesDotsThatTheDoneButtonClears) {
  ASSERT_TRUE(fs::exists(TRACETINT_BINARY_DIR "/assets/Resources/Levels/level_01.prefab.json"))
      << "level content is not baked in " << TRACETINT_BINARY_DIR;
  TraceLevelZero();
  if (HasFatalFailure()) return;

  // The palette rises with three colours: the true colour once, and two different pool colours.
  const std::vector<ButtonChooseColor*> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 3u);
  const Color truth = StepColor();
  ButtonChooseColor* right = ButtonWith(truth);
  ASSERT_NE(right, nullptr) << "no button offers the step's true colour";
  const auto& pool = level->LevelContent.RandomColors;
  std::vector<Color> others;
  for (auto* b : buttons)
    if (b != right) others.push_back(b->color);
  for (Color c : others) EXPECT_NE(std::find(pool.begin(), pool.end(), c), pool.end()) << "a pool colour";
  EXPECT_FALSE(others[0] == others[1]) << "the two pool colours differ";
  for (auto* b : buttons) EXPECT_FALSE(b->IconRewardAds && b->IconRewardAds->activeSelf());

  // Taps while the panel still rises do nothing.
  ASSERT_LT(PanelY(), GameManager::kPanelShownY - 1) << "the panel has not finished rising yet";
  ASSERT_TRUE(h->StepUntil([&] { return Inside(OnScreen(right->transform())); }, 0.3f));
  h->Tap(OnScreen(right->transform()));
  EXPECT_FALSE(gm->PenFillColor->gameObject()->activeSelf()) << "a tap during the rise chose nothing";

  ASSERT_TRUE(h->StepUntil([&] { return std::fabs(PanelY() - GameManager::kPanelShownY) < 1e-3f; }, 1));
  h->Step();
  ASSERT_TRUE(Inside(OnScreen(right->transform())));
  // The first level's hand points at the true colour once nothing happens for a while.
  auto* hand = VXO::Tutorial::TutorialManager::Existing();
  ASSERT_NE(hand, nullptr);
  ASSERT_TRUE(h->StepUntil([&] { return hand->pointerTrans->gameObject()->activeInHierarchy(); }, 12));
  EXPECT_LT(Distance(hand->pointerTrans->position(), right->transform()->position()), 0.01f);
  Shot("palette");

  h->Tap(OnScreen(right->transform()));
  ASSERT_TRUE(h->StepUntil([&] { return gm->CanFillColor; }, 1)) << "filling never allowed after the choice";
  engine::Transform* pen = gm->PenFillColor.get();
  const std::vector<engine::Image*> parts = pen->gameObject()->GetComponentsInChildren<engine::Image>(true);
  ASSERT_GE(parts.size(), 6u);
  EXPECT_EQ(parts[2]->color, truth) << "the pen's tip";
  EXPECT_EQ(parts[5]->color, truth) << "the pen's cap";
  EXPECT_FALSE(parts[1]->color == truth) << "the body keeps its own colour";
  engine::Object* region = level->LevelContent.ImageCard[0].get();
  EXPECT_EQ(region->GetComponent<engine::Image>()->color, truth);

  // Rub around the region's middle: the pen trails dots.
  SpawnDotManager* spawner = nullptr;
  for (auto* s : h->world().FindObjectsOfType<SpawnDotManager>()) spawner = s;
  ASSERT_NE(spawner, nullptr);
  auto* pool_ = VXO::Common::PoolManager::Instance();
  ASSERT_NE(pool_, nullptr);
  engine::Object* dotTemplate = spawner->dotPre->gameObject();
  ASSERT_TRUE(pool_->HasPool(dotTemplate)) << "the pool's start-up list holds the dot template";
  const Vec3 start = pen->position();
  const Vec3 middle = region->transform()->position();
  h->PressWorld(start);
  h->Step();
  auto finger = [&](Vec3 target) { return h->worldToScreen(start + (target - start)); };
  h->Drag(finger(start), finger(middle), 20);
  const int afterDrag = pool_->CountSpawned(dotTemplate);
  EXPECT_GE(afterDrag, 15) << "about a dot per frame";
  h->Step(4);
  EXPECT_EQ(pool_->CountSpawned(dotTemplate), afterDrag + 4) << "one per frame while held";
  for (float radius : {0.6f, 1.2f, 1.8f, 2.4f})
    for (int i = 0; i <= 48 && !VXO::ObjectOf(gm->DoneBtn)->activeSelf(); ++i) {
      const float a = float(i) / 48 * 6.2831853f;
      h->MoveTo(finger(middle + Vec3{radius * std::cos(a), radius * std::sin(a), 0}));
      h->Step();
    }
  Shot("dots");
  EXPECT_NEAR(PanelY(), GameManager::kPanelHiddenY, 1e-3f) << "the palette has dropped away";
  h->Release();
  h->Step();
  ASSERT_TRUE(VXO::ObjectOf(gm->DoneBtn)->activeSelf()) << "the done button shows at three quarters";
  EXPECT_LE(gm->Eraseprocess->currentProgress, 0.25f);
  const int made = pool_->CountSpawned(dotTemplate);
  ASSERT_GT(made, 0);

  h->Step(20);  // the done button's pop-in
  h->Tap(OnScreen(VXO::ObjectOf(gm->DoneBtn)->transform()));
  h->StepSeconds(0.1f);
  EXPECT_GT(pool_->CountSpawned(dotTemplate), 0) << "the dots stay for 0.2 s";
  h->StepSeconds(0.2f);
  EXPECT_EQ(pool_->CountSpawned(dotTemplate), 0) << "every dot is back in the pool";
  EXPECT_GE(pool_->CountPooled(dotTemplate), made);
  for (const char* bad : {"not found", "is missing", "cannot be read", "distinct pool colour"})
    EXPECT_FALSE(engine::Log::Contains(bad)) << bad;
}

}  // namespace
