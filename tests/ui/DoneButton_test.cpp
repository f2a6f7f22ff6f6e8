// The done button closing fill steps of a level built in code: the step's lists move to the
// level's history, the fill pen drops off and the palette returns 0.5 s later, and after the last
// step the complete panel opens and progress is stored (online, and not for an album replay).
#include <fstream>

#include "FinishLevelFixture.h"
#include "play/PenFillAuto.h"

namespace finish_test {
namespace {

// Plays a built level up to its fill steps, taps the done button and follows the result: first the
// lists that move at once, then the pen drop and the complete panel half a second later, and last
// what the record holds. The tests share the level, pens and record of the base fixture. SetUp
// adds a praise effect and a parent for the tracing pen, where the praise words are counted.
class DoneButtonFlow : public FinishLevelFixture {
 protected:
  void SetUp() override {
    FinishLevelFixture::SetUp();
    std::filesystem::create_directories(assets_.resources() / "Effects");
    std::ofstream(assets_.resources() / "Effects/praise.prefab.json")
        << R"({"objects": [{"id": 1, "name": "Praise", "active": true, "components": []}]})";
    gm->EffectText = {engine::AssetReference("Effects/praise")};
    // The praise words go under the tracing pen's parent.
    tracingPen->SetParent(h->world().CreateObject("Pens")->transform(), false);
  }
  // Counts children by name under the tracing pen's parent, so it needs the parent that SetUp
  // gives the pen.
  int PraiseWords() const {
    int n = 0;
    for (engine::Transform* c : tracingPen->parent()->children()) n += c->gameObject()->name() == "Praise";
    return n;
  }
  // Either panel will do, as these tests do not depend on which of the two is opened.
  bool CompletePanelShows() const {
    return ui->PanelComplete->gameObject()->activeSelf() || ui->PanelCompleteV2->gameObject()->activeSelf();
  }
};

TEST_F(DoneButtonFlow, ClosesAFillStepIntoTheLevelsHistory) {
  // A failed ASSERT inside the helper leaves only the helper; this wrapper ends the test as well,
  // before it reads a level that was not played through.
  ASSERT_NO_FATAL_FAILURE(PlayToFillStage(1, 3));
  const int32_t step = level->CurrentStep;
  // These are taken before the tap, which removes them from the front of their lists; afterwards
  // the same objects are looked for at the back of the history lists.
  engine::Image* colour = level->FillBlurColor.front().get();
  engine::Transform* press = level->LevelContent.PointFirstPressPen.front().get();
  const engine::SpriteRef region = level->LevelContent.SpriteFillColor.front();
  // Armed by hand first, so the zero listener counts after the tap show that finishing the step
  // disarmed them.
  for (auto* b : {setting, rollback, penskins}) b->InitEvent();

  TapDone();
  EXPECT_EQ(level->CurrentStep, step + 1);
  EXPECT_EQ(level->StepFillColorCompleted().count(step), 1u);
  ASSERT_EQ(level->FillBlurColorRollback.size(), 1u);
  EXPECT_EQ(level->FillBlurColorRollback.back().get(), colour);
  EXPECT_EQ(level->FillBlurColor.size(), 2u);
  ASSERT_FALSE(level->PointFirstPressPen.empty());
  EXPECT_EQ(level->PointFirstPressPen.back().get(), press);
  EXPECT_EQ(level->LevelContent.PointFirstPressPen.size(), 2u);
  EXPECT_EQ(level->SpriteFillColor.back().sprite, region.sprite);
  EXPECT_FALSE(colliders[0]->activeSelf()) << "the step's touch area is switched off";
  EXPECT_FALSE(done->gameObject()->activeSelf());
  EXPECT_FALSE(card->InputEnabled);
  EXPECT_FALSE(scratch->gameObject()->activeSelf());
  EXPECT_FALSE(gm->CanFillColor);
  for (auto* b : {setting, rollback, penskins}) EXPECT_EQ(Clicks(b), 0u) << b->IDButton << " still answers";

  h->StepSeconds(0.25f);
  EXPECT_FLOAT_EQ(colour->color.a, 1) << "the region shows its finished colour";
}

TEST_F(DoneButtonFlow, ThreeFillStepsPraiseTwiceThenCompleteAfterHalfASecond) {
  ASSERT_NO_FATAL_FAILURE(PlayToFillStage(1, 3, 6));
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("fill step " + std::to_string(k));
    TapDone();
    // A step with another to follow adds one word and the last adds none, so the count runs 1, 2,
    // 2 over the three steps.
    EXPECT_EQ(PraiseWords(), std::min(k, 2));
    // Together with the 0.1 s below this makes 0.55 s, bracketing the half second after which the
    // pen is gone.
    h->StepSeconds(0.45f);
    EXPECT_TRUE(fillPen->gameObject()->activeSelf()) << "the pen is still dropping";
    EXPECT_FALSE(CompletePanelShows());
    h->StepSeconds(0.1f);
    EXPECT_FALSE(fillPen->gameObject()->activeSelf());
    EXPECT_NEAR(fillPen->localPosition().y, LevelManager::kPenHiddenY, 1e-3f);
    if (k < 3) {
      EXPECT_TRUE(level->isCompleAction) << "the next region waits for its colour";
      EXPECT_FALSE(level->CompleteLevel);
      // The drop has switched the pen off and no colour is chosen here to bring it back, so it is
      // shown by hand for the next round's check.
      fillPen->gameObject()->SetActive(true);
    }
  }
  EXPECT_TRUE(CompletePanelShows());
  EXPECT_TRUE(level->CompleteLevel);
  EXPECT_EQ(Record().IDCurrentLevel(), 7);
  EXPECT_EQ(Record().IDLevelHadPlayed(), (std::vector<int32_t>{6}));
  // Still empty when the panel opens; the capture must come in the 0.35 s stepped next, not with
  // the tap.
  EXPECT_TRUE(ui_test::CapturedLevels().empty());
  h->StepSeconds(0.35f);
  EXPECT_EQ(ui_test::CapturedLevels(), (std::vector<int32_t>{6})) << "the capture step follows the picture's shrink";
}

// One way of finishing a level and what the record should hold afterwards. An unchanged current
// level with an empty played list means that nothing was stored.
struct StoreCase {
  const char* name;
  int32_t id;
  bool online, fromAlbum;
  int32_t current;                 // the record's current level afterwards
  std::vector<int32_t> played;
};

class DoneButtonStores : public DoneButtonFlow, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(DoneButtonStores, TheCompletedLevel) {
  const StoreCase& c = GetParam();
  // Replaces the network state set by the base fixture, and has to be in place before the tap that
  // stores progress.
  engine::Network::Force(c.online ? engine::Reachability::Mobile : engine::Reachability::None);
  ASSERT_NO_FATAL_FAILURE(PlayToFillStage(0, 1, c.id));
  // Starts the record on the level being finished, so a stored completion shows as a step forward:
  // 3 becomes 4 online and stays 3 offline or in an album replay.
  Record().IDCurrentLevel() = c.id;
  gm->IsLevelRetryFromGalley() = c.fromAlbum;
  TapDone();
  h->StepSeconds(0.6f);
  EXPECT_TRUE(CompletePanelShows());
  EXPECT_EQ(Record().IDCurrentLevel(), c.current);
  EXPECT_EQ(Record().IDLevelHadPlayed(), c.played);
}

// With 20 levels the last id is 19. Finishing it adds 19 to the played list, but the current level
// stays 19 since there is no level 20 to move to.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoneButtonStores,
    ::testing::Values(StoreCase{"Online", 3, true, false, 4, {3}},
                      StoreCase{"LastLevel", FinishLevelFixture::kLevels - 1, true, false, FinishLevelFixture::kLevels - 1,
                                {FinishLevelFixture::kLevels - 1}},
                      StoreCase{"Offline", 3, false, false, 3, {}},
                      StoreCase{"AlbumReplay", 3, true, true, 3, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoneButtonFlow, CountsAnAdvertPlacementOnlyOnceTwoLevelsArePlayed) {
  for (auto [played, shown] : {std::pair{std::vector<int32_t>{0}, 0}, std::pair{std::vector<int32_t>{0, 1}, 1}}) {
    SCOPED_TRACE(played.size());
    // Two fill steps, so the tap leaves one open and the placement is counted for a step, not for
    // a completed level.
    BuildLevel(0, 2, true, 2);
    gm->_idCurrentLevel = level;
    h->Step();
    Record().IDLevelHadPlayed() = played;
    // Reset for each round, so the expected 0 or 1 is that round's own count.
    Record().Total_interShow() = 0;
    TapDone();
    EXPECT_EQ(Record().Total_interShow(), shown);
    DataStatusGame::Unload();
    EXPECT_EQ(Record().Total_interShow(), shown) << "the count is stored";
    // The level goes before the next round builds its own, and the step lets the removal take
    // effect.
    h->world().Destroy(levelObj);
    h->Step();
  }
}

TEST_F(DoneButtonFlow, MovesTheAutoFillPensPathIntoTheHistory) {
  BuildLevel(0, 2, true, 1);
  auto* autoPen = levelObj->AddComponent<PenFillAuto>();
  VXO::ActionLib::CustomPath* first = StraightPath(levelObj->transform(), 0, -2, 2, 4);
  VXO::ActionLib::CustomPath* second = StraightPath(levelObj->transform(), 1, -2, 2, 4);
  // One path for each of the two fill steps; the tap should move the first to the history and
  // leave the second for the step to come.
  autoPen->path = {first, second};
  level->Penfillauto = autoPen;
  gm->_idCurrentLevel = level;
  h->Step();
  level->StepFillColorCompleted()[level->CurrentStep] = 0;  // already counted: stays as it is
  TapDone();
  ASSERT_EQ(level->PathAutoFill.size(), 1u);
  EXPECT_EQ(level->PathAutoFill[0].get(), first);
  ASSERT_EQ(autoPen->path.size(), 1u);
  EXPECT_EQ(autoPen->path[0].get(), second);
  EXPECT_EQ(level->StepFillColorCompleted().size(), 1u);
}

}  // namespace
}  // namespace finish_test
