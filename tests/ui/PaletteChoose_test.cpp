// The palette over a level built in code: colours offered, armed only once the panel is up, and
// a choice that tints the region, the pen and the label and lets the pen fill once it arrives.
#include <algorithm>

#include "common/observer/EventDispatcher.h"
#include "data/DataStatusGame.h"
#include "engine/core/Time.h"
#include "game/EventManager.h"
#include "PaletteFixture.h"

namespace palette_test {
namespace {

using Palette = PaletteFixture;

// Follows the palette from a started level to a chosen colour: the panel rises, its buttons are
// armed, a tap tints the region, pen and label, and filling is allowed once the pen has glided to
// its start point. The order matters, since a tap before the panel is up does nothing and
// StartLevel alone leaves the panel down. Tests read the shared level and controller state between
// timed steps, using the code's own durations where it has them.
TEST_F(Palette, RisesToItsShownHeightAndOffersTheStepsTrueColour) {
  StartLevel(3);
  EXPECT_EQ(PanelY(), -1500) << "the level assigns colours but does not raise the panel";
  const Color truth = level->LevelContent.TrueColor.empty() ? Color{} : StepColor();
  // One of the three colours has moved to the history and two remain, so none is lost or held
  // twice.
  EXPECT_EQ(level->TrueColor.size(), 1u) << "with more steps to come the colour moves to the history";
  EXPECT_EQ(level->LevelContent.TrueColor.size(), 2u);
  ShowPalette();
  EXPECT_NEAR(PanelY(), GameManager::kPanelShownY, 1e-3f);
  ASSERT_NE(ButtonWith(truth), nullptr);
  EXPECT_EQ(ButtonWith(truth)->image->color, truth) << "the button shows the colour it offers";
  for (auto* b : buttons) EXPECT_FALSE(b->IconRewardAds->activeSelf());
}

TEST_F(Palette, TapsDuringTheRiseDoNothingAndTheFirstTapAfterItChooses) {
  StartLevel(2);
  const Color truth = StepColor();
  ButtonChooseColor* right = ButtonWith(truth);
  ASSERT_NE(right, nullptr);
  gm->ShowPanelChooseColor();
  h->StepSeconds(0.2f);
  // Makes sure the tap lands on a visible button; one still off screen would ignore it for the
  // wrong reason.
  ASSERT_GT(PanelY(), -1100) << "the button is on screen while the panel still rises";
  Tap(right);
  EXPECT_FALSE(label->gameObject()->activeSelf());
  EXPECT_FALSE(penControl->gameObject()->activeSelf());

  // Brings the total to 0.35 s, by which time the rise has ended and the buttons are armed.
  h->StepSeconds(0.15f);
  ASSERT_NEAR(PanelY(), GameManager::kPanelShownY, 1e-3f);
  Tap(right);
  EXPECT_TRUE(label->gameObject()->activeSelf());
  h->StepSeconds(GameManager::kPanelSeconds + 0.05f);
  EXPECT_NEAR(PanelY(), GameManager::kPanelHiddenY, 1e-3f);
  Tap(right);  // where the button was: the panel is gone and its buttons disarmed
  // Each choice moves one fill hint to this list, so a second accepted tap would make it two.
  EXPECT_EQ(level->FillTutorialRollback.size(), 1u) << "one choice only";
}

TEST_F(Palette, ChoiceTintsRegionPenAndLabelAndAllowsFillingOncePenArrives) {
  StartLevel(2);
  ShowPalette();
  const Color truth = StepColor();
  ButtonChooseColor* right = ButtonWith(truth);
  ASSERT_NE(right, nullptr);
  engine::Object* region = level->LevelContent.ImageCard[0].get();
  const Vec3 start = level->LevelContent.PointFirstPressPen[0]->position();
  engine::Image* hint = level->FillTutorial[0].get();
  meter->OnProgress.Invoke(0.4f);  // a report before the label shows is not kept
  // Undo has to be armed here, or the zero expected after the tap would prove nothing.
  ASSERT_GT(UndoListeners(), 0u) << "undo armed with the panel";

  Tap(right);
  EXPECT_TRUE(gm->isSuccessReward);
  EXPECT_TRUE(label->gameObject()->activeSelf());
  EXPECT_EQ(labelText->color, truth);
  EXPECT_EQ(labelText->text, "0%");
  EXPECT_EQ(region->GetComponent<engine::Image>()->color, truth);
  EXPECT_TRUE(colliders[0]->activeSelf()) << "the region's edge colliders stop the pen";
  // The finished colour gets its tint at once but stays at alpha 0, out of sight until the step is
  // closed.
  EXPECT_EQ(level->FillBlurColor[0]->color, (Color{truth.r, truth.g, truth.b, 0}));
  EXPECT_EQ(card->BrushScale.x, kBrushFill);
  EXPECT_EQ(Hidden(), Texels()) << "the region starts hidden again";
  // Comparing two truth values checks both ways: parts 2 and 5 must take the colour and the others
  // must not.
  for (size_t i = 0; i < penImages.size(); ++i)
    EXPECT_EQ(penImages[i]->color == truth, i == 2 || i == 5) << "pen part " << i;
  EXPECT_TRUE(fillPen->gameObject()->activeSelf());
  EXPECT_FALSE(hint->gameObject()->activeSelf());
  EXPECT_EQ(level->FillTutorial.size(), 1u);
  ASSERT_EQ(level->FillTutorialRollback.size(), 1u);
  EXPECT_EQ(level->FillTutorialRollback[0].get(), hint);
  EXPECT_EQ(UndoListeners(), 0u) << "undo waits for the pen";
  EXPECT_FALSE(gm->CanFillColor);

  h->StepSeconds(0.1f);
  EXPECT_FALSE(gm->CanFillColor) << "the pen is still gliding";
  // Added to the 0.1 s already stepped, this passes the end of the glide by 0.1 s.
  h->StepSeconds(ButtonChooseColor::kPenGlideSeconds);
  EXPECT_LT(Distance(fillPen->position(), start), 1e-3f);
  EXPECT_TRUE(gm->CanFillColor);
  EXPECT_TRUE(penControl->IsFirstTouch());
  EXPECT_LT(Distance(penControl->StartPos(), start), 1e-3f) << "the next drag starts where the pen waits";
  // Exactly one listener: arming undo again must not stack a second, which would undo twice for
  // one press.
  EXPECT_EQ(UndoListeners(), 1u) << "undo armed again, once";
  EXPECT_TRUE(gm->ColorUnlockRewardAds.empty());

  // The label shows one minus the reported value, so 0.25 reads 75%. The 0.4 sent before the
  // choice would have read 60%, yet the label opened at 0%.
  meter->OnProgress.Invoke(0.25f);
  EXPECT_EQ(labelText->text, "75%");
}

TEST_F(Palette, ChoiceUnderTheUndoTutorialMovesThePenButFillingStaysOff) {
  StartLevel(2);
  ShowPalette();
  // Switched on after the panel is up and before the tap, so the choice itself goes through and
  // just the permission to fill is held back.
  overlay->SetActive(true);
  Tap(ButtonWith(StepColor()));
  h->StepSeconds(ButtonChooseColor::kPenGlideSeconds + 0.05f);
  EXPECT_EQ(level->LevelContent.ImageCard[0]->GetComponent<engine::Image>()->color, StepColor());
  EXPECT_LT(Distance(fillPen->position(), level->LevelContent.PointFirstPressPen[0]->position()), 1e-3f);
  EXPECT_FALSE(gm->CanFillColor);
}

TEST_F(Palette, LoweringDuringTheRiseLeavesTheButtonsDisarmed) {
  StartLevel(2);
  gm->ShowPanelChooseColor();
  // Half-way into the rise, so lowering has to interrupt it.
  h->StepSeconds(0.15f);
  gm->HidePanelChooseColor();
  // Long enough for the interrupted rise to have finished; if its ending still ran, it would arm
  // the buttons and the listener counts below would show it.
  h->StepSeconds(0.5f);
  EXPECT_NEAR(PanelY(), GameManager::kPanelHiddenY, 1e-3f);
  for (auto* b : buttons) EXPECT_EQ(b->et->ListenerCount(engine::PointerEventType::PointerClick), 0u);
}

// A reward colour is granted through the rewarded placement, which completes at once only where
// the device has a network.
TEST_F(Palette, RewardColourIsChosenOnlyWithANetworkAndIsRemembered) {
  auto* adsObj = h->world().CreateObject("EventManager");
  adsObj->AddComponent<EventManager>();
  StartLevel(2);
  ShowPalette();
  ButtonChooseColor* reward = buttons[0];
  // Turned into a reward button by hand. Which colour it carries does not matter, since the test
  // compares with the button's own.
  reward->IsButtonColorReward = true;
  reward->IconRewardAds->SetActive(true);

  engine::Network::Force(engine::Reachability::None);
  Tap(reward);
  EXPECT_FALSE(label->gameObject()->activeSelf()) << "offline: nothing is granted";
  // The flag survives the failed try, so the same button can still be unlocked by the next tap.
  EXPECT_TRUE(reward->IsButtonColorReward);

  engine::Network::Force(engine::Reachability::LocalNetwork);
  Tap(reward);
  EXPECT_TRUE(label->gameObject()->activeSelf());
  EXPECT_EQ(gm->ColorUnlockRewardAds, std::vector<Color>{reward->color});
  EXPECT_FALSE(reward->IsButtonColorReward);
  EXPECT_FALSE(reward->IconRewardAds->activeSelf());

  // Set by hand so that the hidden event has something to clear.
  gm->isSuccessReward = true;
  EventManager::Ins->Raise(EventManager::Ins->OnADRewardHidden);
  EXPECT_FALSE(gm->isSuccessReward) << "a placement closed without its reward clears the flag";
}

// Once two levels have been played a choice also announces a full-screen placement, which is
// counted in the record.
TEST_F(Palette, ChoiceCountsAFullScreenPlacementOnceTwoLevelsWerePlayed) {
  h->world().CreateObject("EventManager")->AddComponent<EventManager>();
  LocalData& record = DataStatusGame::Instance()->LocalData();
  for (int played : {1, 2}) {
    SCOPED_TRACE(played);
    // Fills the list with that many entries of the same id, which is enough because the limit
    // looks at how many there are.
    record.IDLevelHadPlayed().assign(size_t(played), 0);
    // Read anew in each round, as the count carries over from one to the next.
    const int32_t before = record.Total_interShow();
    StartLevel(2);
    ShowPalette();
    Tap(ButtonWith(StepColor()));
    EXPECT_TRUE(label->gameObject()->activeSelf()) << "the colour is chosen either way";
    EXPECT_EQ(record.Total_interShow(), before + (played > 1 ? 1 : 0));
    // Hidden again so that the next round's label check proves a new choice.
    label->gameObject()->SetActive(false);
    engine::Destroy(levelObj);
    h->Step();
  }
}

}  // namespace
}  // namespace palette_test
