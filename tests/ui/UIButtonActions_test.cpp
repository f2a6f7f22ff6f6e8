// The named actions of the game's general button on a level built in code: "Next" with and
// without the pen-skin offer, taking and declining the offered skin, "Replay", undo (also during
// a zoom), and the sound, music and vibration switches with their icons.
#include "FinishLevelFixture.h"
#include "../support/FakePartners.h"
#include "audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Texture.h"
#include "play/PenReceive.h"

namespace finish_test {
namespace {

// Each call makes a new sprite, so a button's on and off icons can be told apart by identity
// although they look the same.
engine::SpriteRef Icon() { return engine::Sprite::Create(std::make_shared<engine::Texture>(1, 1, engine::Color::White())); }

// Adds a skin to give and the buttons of its offer to the finished-level fixture. A test finishes
// a level with FinishedLevel, clicks a button by hand, then steps time to follow the panels and
// reads the record and the controller.
class UIButtonActions : public FinishLevelFixture {
 protected:
  void SetUp() override {
    FinishLevelFixture::SetUp();
    engine::World& w = h->world();
    // Two skins in the scene, skin 1 still to give.
    for (int s = 0; s < 2; ++s) {
      gm->SkinPenOutline.emplace_back();
      gm->SkinPenOutline.back() = w.CreateObject("PenOutline_" + std::to_string(s))->AddComponent<PenOutline>();
      gm->SkinPenFillColor.emplace_back(w.CreateObject("PenFill_" + std::to_string(s))->transform());
    }
    Object* display = w.CreateObject("PenReceive_1");
    // Starts hidden, so finding it active under a panel later proves that the offer put it there.
    display->SetActive(false);
    auto* receive = display->AddComponent<PenReceive>();
    receive->ID = 1;
    gm->PenSkinCanReceive.emplace_back();
    gm->PenSkinCanReceive.back() = receive;

    next = Button("Next");
    next->transform()->SetParent(ui->NavigationPanel->transform(), false);
    getSkin = Button("GetSkin");
    getSkin->transform()->SetParent(ui->PanelGetNewSkin->transform(), false);
    loseIt = Button("Loseit");
    loseIt->transform()->SetParent(ui->PanelGetNewSkin->transform(), false);
  }

  // A finished level with this id on screen, its navigation panel up.
  void FinishedLevel(int32_t id) {
    BuildLevel(0, 1, true, id);
    gm->_idCurrentLevel = level;
    gm->Level() = id;
    // The new level gets a step to start before it is marked complete.
    h->Step();
    level->CompleteLevel = true;
    ui->NavigationPanel->SetActive(true);
  }
  // Looks at direct children and their own active flag only, so it is true even while the panel
  // itself is still hidden. The fifth-level test relies on this: the pen is in place before its
  // panel appears.
  bool PenReceiveShownOn(engine::CanvasGroup* panel) const {
    for (engine::Transform* c : panel->transform()->children())
      if (c->gameObject()->GetComponent<PenReceive>() && c->gameObject()->activeSelf()) return true;
    return false;
  }

  UIButton *next = nullptr, *getSkin = nullptr, *loseIt = nullptr;
};

TEST_F(UIButtonActions, NextOnTheFifthLevelGivesTheFirstSkin) {
  // Ids count from zero, so 4 is the fifth level, and 4 % 5 == 4 makes it an offering one.
  FinishedLevel(4);
  next->InvokeClickManual();
  EXPECT_FALSE(ui->NavigationPanel->activeSelf());
  EXPECT_TRUE(PenReceiveShownOn(ui->PanelReciveNewPen.get())) << "art variant 1 shows the first panel";
  EXPECT_FALSE(ui->LoseItBtn->gameObject()->activeSelf());
  EXPECT_EQ(Record().IDPenSkinHasUnlock().back(), 1) << "the first offer is a gift";
  EXPECT_TRUE(Record().IDPenSkinWaitUnlock().empty());
  EXPECT_EQ(Record().IDLevelHadUnlockSkin(), (std::vector<int32_t>{4}));
  EXPECT_EQ(gm->Level(), 4) << "the level waits for the child's answer";
  EXPECT_FALSE(ui->PanelGetNewSkin->activeSelf());
  EXPECT_FALSE(ui->PanelReciveNewPen->gameObject()->activeSelf()) << "the new pen waits for the complete panel to go";
  // The small extra time takes the clock just past the end of the put-away, when the new pen's
  // panel is up but the take-or-decline panel need not be yet.
  h->StepSeconds(UIManager::kPutAwaySeconds + 0.02f);
  EXPECT_FLOAT_EQ(ui->PanelComplete->GetComponent<engine::CanvasGroup>()->alpha, 0) << "the complete panel has gone";
  EXPECT_FLOAT_EQ(level->transform()->localScale().x, 0) << "and the finished picture with it";
  EXPECT_TRUE(ui->PanelReciveNewPen->gameObject()->activeSelf());
  h->StepSeconds(0.25f);
  EXPECT_TRUE(ui->PanelGetNewSkin->activeSelf()) << "the take-or-decline panel follows the pen's fade-in";

  // Read after the offer and before the answer, so the comparison covers the click on GetSkin
  // alone.
  const int rewards = Record().Total_rewardReceive();
  getSkin->InvokeClickManual();
  EXPECT_EQ(Record().IDCurrentPenSkin(), 1);
  EXPECT_EQ(gm->PenDrawOutline, gm->SkinPenOutline[1]);
  EXPECT_EQ(gm->PenFillColor, gm->SkinPenFillColor[1]);
  EXPECT_EQ(gm->Level(), 5);
  EXPECT_FALSE(ui->PanelGetNewSkin->activeSelf());
  EXPECT_EQ(Record().Total_rewardReceive(), rewards) << "a gift is no reward";
}

TEST_F(UIButtonActions, NextOnTheTenthLevelOffersASkinThatWaitsUntilTaken) {
  // The set-up matches the fifth-level test except for the id, 9 instead of 4. Here skin 1 goes to
  // the waiting list and not straight to the unlocked one.
  FinishedLevel(9);
  next->InvokeClickManual();
  EXPECT_EQ(Record().IDPenSkinWaitUnlock(), (std::vector<int32_t>{1}));
  // One wait covers both the put-away and the pen's fade-in, since only the panel that comes last
  // matters here.
  h->StepSeconds(UIManager::kPutAwaySeconds + 0.25f);
  ASSERT_TRUE(ui->PanelGetNewSkin->activeSelf());

  getSkin->InvokeClickManual();
  EXPECT_TRUE(Record().IDPenSkinWaitUnlock().empty());
  EXPECT_EQ(Record().IDPenSkinHasUnlock().back(), 1);
  EXPECT_EQ(Record().IDCurrentPenSkin(), 1);
  EXPECT_EQ(Record().Total_rewardReceive(), 1);
  EXPECT_FALSE(gm->IsSuccessReward()) << "the grant is followed at once by the close";
  EXPECT_EQ(gm->Level(), 10);
  // Drops the record held in memory, so the next read has to come from what was stored.
  DataStatusGame::Unload();
  EXPECT_EQ(Record().Total_rewardReceive(), 1) << "the reward is stored";
}

TEST_F(UIButtonActions, LoseitGoesOnAndLeavesTheSkinWaiting) {
  FinishedLevel(9);
  next->InvokeClickManual();
  h->StepSeconds(UIManager::kPutAwaySeconds + 0.25f);
  loseIt->InvokeClickManual();
  // Declining moves on to level 10 just as taking does; the difference is that skin 1 stays in the
  // waiting list and skin 0 stays in use.
  EXPECT_EQ(gm->Level(), 10);
  EXPECT_EQ(Record().IDPenSkinWaitUnlock(), (std::vector<int32_t>{1}));
  EXPECT_EQ(Record().IDCurrentPenSkin(), 0);
  EXPECT_FALSE(ui->PanelGetNewSkin->activeSelf()) << "the decline button's panel goes";
}

// The first fields set up the situation and the last two are the expected outcome.
struct NextCase {
  const char* name;
  int32_t id;
  bool alreadyOffered, skinsLeft, fromAlbum;
  int32_t level;   // GameManager.Level afterwards
  bool allDone;    // the record's every-level-complete flag afterwards
};

class UIButtonNext : public UIButtonActions, public ::testing::WithParamInterface<NextCase> {};

TEST_P(UIButtonNext, GoesOnWithoutAnOffer) {
  const NextCase& c = GetParam();
  FinishedLevel(c.id);
  // The level's own id in this list marks its offer as already made.
  if (c.alreadyOffered) Record().IDLevelHadUnlockSkin() = {c.id};
  if (!c.skinsLeft) gm->PenSkinCanReceive.clear();
  gm->IsLevelRetryFromGalley() = c.fromAlbum;
  if (c.fromAlbum) gm->Level() = 2;  // the player's own level
  // Filled beforehand, so the check that it is empty afterwards shows that going on clears it.
  gm->ColorUnlockRewardAds = {engine::Color::White()};
  // Taken before the click, so the test can still ask about the finished level after it is
  // destroyed.
  const engine::Ref<LevelManager> finished(level);
  next->InvokeClickManual();
  EXPECT_EQ(gm->Level(), c.level);
  EXPECT_EQ(Record().CompleteAllLevel(), c.allDone);
  EXPECT_FALSE(ui->NavigationPanel->activeSelf());
  // Passes when the panel is hidden or holds no visible pen; only the two together would mean an
  // offer.
  EXPECT_FALSE(ui->PanelReciveNewPen->gameObject()->activeSelf() && PenReceiveShownOn(ui->PanelReciveNewPen.get()));
  EXPECT_TRUE(gm->ColorUnlockRewardAds.empty());
  EXPECT_FALSE(gm->IsLevelRetryFromGalley());
  h->Step();
  EXPECT_FALSE(finished) << "the finished level is taken down, also when nothing follows";
}

// Each row rules out the offer or the next level in its own way. 6 % 5 is 1, so that level offers
// nothing; 14 and 9 both leave 4 and are stopped by the earlier offer and by the lack of skins.
// From the album the player returns to level 2, not 7. The last level has no successor, so Level
// stays and the all-complete flag is set.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIButtonNext,
    ::testing::Values(NextCase{"PlainLevel", 6, false, true, false, 7, false},
                      NextCase{"FifteenthAlreadyOffered", 14, true, true, false, 15, false},
                      NextCase{"NoSkinLeft", 9, false, false, false, 10, false},
                      NextCase{"FromTheAlbum", 6, false, true, true, 2, false},
                      NextCase{"LastLevel", FinishLevelFixture::kLevels - 1, false, true, false,
                               FinishLevelFixture::kLevels - 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIButtonActions, NextCountsAPlacementOnlyOnceTwoLevelsArePlayed) {
  for (auto [played, shown] : {std::pair{std::vector<int32_t>{0}, 0}, std::pair{std::vector<int32_t>{0, 1}, 1}}) {
    SCOPED_TRACE(played.size());
    FinishedLevel(6);
    Record().IDLevelHadPlayed() = played;
    // Both rounds share one record, so the counter is reset; otherwise the second would build on
    // the first.
    Record().Total_interShow() = 0;
    next->InvokeClickManual();
    EXPECT_EQ(Record().Total_interShow(), shown);
    // Lets the finished level go before the next round builds its own.
    h->Step();
  }
}

TEST_F(UIButtonActions, ReplayReloadsTheLevelAndRecordsItAsCurrentAndLastPlayed) {
  FinishedLevel(6);
  // Id 6 is already in the list, at the front. Replaying moves it to the end, giving 3, 6, and
  // does not add it twice.
  Record().IDLevelHadPlayed() = {6, 3};
  UIButton* replay = Button("Replay");
  replay->InvokeClickManual();
  EXPECT_EQ(gm->Level(), 6);
  EXPECT_FALSE(ui->NavigationPanel->activeSelf());
  EXPECT_EQ(Record().IDCurrentLevel(), 6);
  EXPECT_EQ(Record().IDLevelHadPlayed(), (std::vector<int32_t>{3, 6}));
}

TEST_F(UIButtonActions, RollBackUndoesUnlessThePictureIsZooming) {
  // A fatal failure inside the helper only leaves the helper, so this macro ends the test too.
  ASSERT_NO_FATAL_FAILURE(PlayToFillStage(1, 2));
  TapDone();
  h->StepSeconds(0.6f);
  const int32_t step = level->CurrentStep;
  auto* hand = h->world().CreateObject("TutorialHand")->AddComponent<FakeHand>();
  hand->Use();
  // A reference to the hand's live counter, so each check below reads the current number of stops.
  const int& tutorialStops = hand->stops;

  // The tap still stops the tutorial hand while the picture zooms; only the undo is held back.
  // That is why the stops go 1, 2 while the step changes on the second tap only.
  level->isZoomAndMoveLevel = true;
  rollback->InvokeClickManual();
  EXPECT_EQ(tutorialStops, 1);
  EXPECT_EQ(level->CurrentStep, step) << "nothing is undone while the picture moves";

  level->isZoomAndMoveLevel = false;
  rollback->InvokeClickManual();
  EXPECT_EQ(tutorialStops, 2);
  EXPECT_EQ(level->CurrentStep, step - 1) << "back into the finished fill step";
  EXPECT_EQ(level->FillBlurColorRollback.size(), 0u);
}

TEST_F(UIButtonActions, SwitchesTurnTheirSettingOffAndOnWithTheirIcons) {
  engine::World& w = h->world();
  Object* sounds = w.CreateObject("AudioManager");
  auto* music = sounds->AddComponent<engine::AudioSource>();
  auto* audio = sounds->AddComponent<AudioManager>();
  audio->SourceBGM = music;
  h->Step();
  // Differs from the 0.4 expected at the end, which shows that switching music on sets a fixed
  // volume and does not restore the earlier one.
  music->SetVolume(0.5f);

  struct Switch {
    const char* id;
    // A function and not a value, because the setting is read again after each click.
    std::function<bool()> on;
  };
  for (const Switch& s : {Switch{"Sound", [&] { return audio->CanPlaySound; }},
                          Switch{"Music", [&] { return audio->CanPlayMusic; }},
                          Switch{"Vibrate", [&] { return gm->CanVibrate; }}}) {
    SCOPED_TRACE(s.id);
    UIButton* b = Button(s.id);
    b->IconOn = Icon();
    b->IconOff = Icon();
    // The checks assume that every setting starts switched on; the first click then turns it off
    // and the second on again.
    ASSERT_TRUE(s.on());
    b->InvokeClickManual();
    EXPECT_FALSE(s.on());
    EXPECT_EQ(b->image->sprite.sprite, b->IconOff.sprite);
    if (std::string(s.id) == "Music") {
      EXPECT_FLOAT_EQ(music->volume(), 0);
    }
    b->InvokeClickManual();
    EXPECT_TRUE(s.on());
    EXPECT_EQ(b->image->sprite.sprite, b->IconOn.sprite);
  }
  EXPECT_FLOAT_EQ(music->volume(), 0.4f) << "music comes back at 0.4";
}

TEST(UIButtonSkinOffer, EveryFifthLevelOnceWhileSkinsAreLeft) {
  // With no earlier offers and skins left, ids 4, 9, 14, 19, 24 and 29 offer one. The two checks
  // below take id 9, which would qualify, and change one condition each.
  for (int32_t id = 0; id < 30; ++id) EXPECT_EQ(UIButton::OffersSkin(id, {}, true), id % 5 == 4) << id;
  EXPECT_FALSE(UIButton::OffersSkin(9, {9}, true));
  EXPECT_FALSE(UIButton::OffersSkin(9, {}, false));
}

}  // namespace
}  // namespace finish_test
