// The two complete panels with the picture's shrink or turn and the outline width, hiding them,
// the tap-to-start prompt, the undo tutorial's overlay and the calls the game makes through its
// seams.
#include <cmath>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/Paths.h"
#include "engine/tween/TweenSystem.h"
#include "tutorial/TutorialManager.h"

#include "UIManagerFixture.h"

namespace uimanager_test {
namespace {

constexpr float kTol = 1e-3f;

// Brings an angle into one turn so that equal directions compare equal. fmod keeps the sign of its
// input: 370 gives 10, while -10 stays -10 and needs the added 360 to become 350.
float Degrees360(float z) {
  z = std::fmod(z, 360.f);
  return z < 0 ? z + 360 : z;
}

class UIManagerComplete : public UIManagerFixture {
 protected:
  // The base set-up comes first because it creates the harness, the presenter and the level used
  // here.
  void SetUp() override {
    UIManagerFixture::SetUp();
    LoadLevel();
    h->Step();
  }
  // What both variants do to the game's controls, caption and picture frame at once.
  void ExpectGameUIHidden() {
    // The fixture fills hud and HideUI in the same loop, so one index names the same control in
    // both.
    for (size_t i = 0; i < hud.size(); ++i) {
      EXPECT_FLOAT_EQ(ui->HideUI[i]->alpha, 0);
      // Fading a control does not stop its clicks, so the removed listener is checked as well as
      // the alpha.
      EXPECT_EQ(Clicks(hud[i]), 0u);
    }
    EXPECT_FLOAT_EQ(ui->NameLevel->color.a, 0);
    EXPECT_FLOAT_EQ(pictures.front()->color.a, 0);
    EXPECT_FLOAT_EQ(pictures[1]->color.a, 1);  // only the first and the last fade
    EXPECT_FLOAT_EQ(pictures.back()->color.a, 0);
  }
  void ExpectGameUIBack() {
    for (size_t i = 0; i < hud.size(); ++i) {
      EXPECT_FLOAT_EQ(ui->HideUI[i]->alpha, 1);
      EXPECT_EQ(Clicks(hud[i]), 1u);  // both variants re-arm, once in all
    }
  }
  // Called one frame after the panel opened.
  void ExpectCaptureAfterShrinkTo(float scale) {
    // The shrink must still be running here; a capture at this point would show a half-shrunk
    // picture.
    h->StepSeconds(0.25f);
    EXPECT_TRUE(ui_test::CapturedLevels().empty());
    h->Step(3);  // the shrink ends, then the album takes the frame after it
    EXPECT_NEAR(ScaleX(level->gameObject()), scale, kTol);
    EXPECT_EQ(ui_test::CapturedLevels(), std::vector<int32_t>{6});
    for (auto* line : lines) {
      // The fixture sets the game's line width to 0.5, so a picture at 0.8 expects 0.4 and one at
      // 0.4 expects 0.2.
      EXPECT_NEAR(line->startWidth, 0.5f * scale, kTol);
      EXPECT_NEAR(line->endWidth, 0.5f * scale, kTol);
    }
  }
};

TEST(UIManagerVariant, ADrawOfOneHalfPicksTheFirstVariant) {
  // The rows cover both ends of the draw and the boundary: 0.5 itself still belongs to the first
  // variant, and the next row lies just above it.
  const std::pair<float, bool> rows[] = {{0, true}, {0.5f, true}, {0.50001f, false}, {1, false}};
  for (auto [draw, first] : rows) EXPECT_EQ(UIManager::PicksVariant1(draw), first) << draw;
}

TEST_F(UIManagerComplete, ACompletionShowsOneOfTheTwoVariants) {
  ui->ShowCompletePanel();
  // The call makes the choice itself, so the test cannot name the winner. Unequal flags mean that
  // exactly one panel is open.
  EXPECT_NE(ui->PanelComplete->gameObject()->activeSelf(), ui->PanelCompleteV2->gameObject()->activeSelf());
}

TEST_F(UIManagerComplete, FirstVariantShrinksThePictureThenAdjustsOutlinesAndCaptures) {
  ui->ShowCompletePanelV1();
  h->Step();
  ExpectGameUIHidden();
  EXPECT_TRUE(ui->PanelComplete->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(ui->PanelComplete->GetComponent<engine::CanvasGroup>()->alpha, 1);
  EXPECT_FALSE(ui->PanelCompleteV2->gameObject()->activeSelf());
  // Only the second variant chooses a frame, so here the reference must stay empty.
  EXPECT_FALSE(ui->_currentFrame);
  ExpectCaptureAfterShrinkTo(0.8f);
}

TEST_F(UIManagerComplete, SecondVariantTurnsThePictureToARandomFrame) {
  ui->ShowCompletePanelV2();
  h->Step();
  ExpectGameUIHidden();
  EXPECT_TRUE(ui->PanelCompleteV2->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(ui->PanelCompleteV2->alpha, 1);
  EXPECT_FALSE(ui->PanelComplete->gameObject()->activeSelf());
  engine::Image* frame = ui->_currentFrame.get();
  // The checks below dereference the frame, so the test has to stop here if none was chosen.
  ASSERT_TRUE(frame);
  // The chosen frame must be the only active one.
  for (auto& f : ui->FrameStatus) EXPECT_EQ(f->gameObject()->activeSelf(), f.get() == frame);
  ExpectCaptureAfterShrinkTo(0.4f);
  EXPECT_FLOAT_EQ(frame->color.a, 1);
  // The frame may report its turn as 350 or as -10, so both sides are normalised. The small offset
  // keeps rounding noise around zero from splitting the two: -0.0001 alone would become 359.9999,
  // but with 0.0005 added it stays near 0.
  EXPECT_NEAR(Degrees360(level->transform()->eulerAngles().z + 0.0005f),
              Degrees360(frame->transform()->eulerAngles().z + 0.0005f), 0.01f);
}

// A scene without frames still shrinks the picture and captures; nothing turns.
TEST_F(UIManagerComplete, SecondVariantWithoutFramesShrinksWithoutTurning) {
  // Cleared after the set-up's first step, so activation still saw the frames and only the opening
  // meets an empty list.
  ui->FrameStatus.clear();
  ui->ShowCompletePanelV2();
  h->Step();
  EXPECT_FALSE(ui->_currentFrame);
  EXPECT_TRUE(h->LogContains("FrameStatus lists no frame"));
  ExpectCaptureAfterShrinkTo(0.4f);
  EXPECT_NEAR(level->transform()->eulerAngles().z, 0, kTol);
}

// Every frame comes up over enough completions, and the picture always ends on its frame's turn.
TEST_F(UIManagerComplete, EachFrameCanBeChosen) {
  std::set<engine::Image*> seen;
  // The loop ends as soon as all three frames have come up. With an even draw, the chance that 40
  // rounds miss one is about 3 in ten million.
  for (int i = 0; i < 40 && seen.size() < 3; ++i) {
    ui->ShowCompletePanelV2();
    // Read before any step, because the frame is chosen inside the call itself.
    seen.insert(ui->_currentFrame.get());
    h->StepSeconds(0.3f);
    EXPECT_NEAR(Degrees360(level->transform()->eulerAngles().z + 0.0005f),
                Degrees360(ui->_currentFrame->transform()->eulerAngles().z + 0.0005f), 0.01f);
    ui->HideCompletePanel();
    // The hide has to run out before the next round, since the current frame is released only at
    // its end.
    h->StepSeconds(0.1f);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(UIManagerComplete, HidingAfterTheFirstVariantBringsTheGameBackAndDropsTheOfferedPen) {
  ui->ShowCompletePanelV1();
  h->StepSeconds(0.4f);
  Object* offered = PlacePenReceive(ui->PanelReciveNewPen.get());
  // The reference turns empty when its object is destroyed, which a raw pointer could not show.
  engine::Ref<Object> offeredRef(offered);

  ui->HideCompletePanel();
  EXPECT_FALSE(ui->_currentFrame);
  // Halfway through the 0.1 s hide, the panel and the offered pen must both still be there.
  h->StepSeconds(0.05f);
  EXPECT_TRUE(offeredRef);
  EXPECT_TRUE(ui->PanelComplete->gameObject()->activeSelf());
  h->StepSeconds(0.05f);
  h->Step();  // the destroy lands at the end of the frame
  ExpectGameUIBack();
  EXPECT_FALSE(ui->PanelComplete->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(ui->PanelReciveNewPen->alpha, 0);
  EXPECT_FLOAT_EQ(ui->PanelCompleteV2->alpha, 0);  // faded though it never showed
  EXPECT_FALSE(offeredRef);
}

TEST_F(UIManagerComplete, HidingAfterTheSecondVariantPutsItsFrameAway) {
  ui->ShowCompletePanelV2();
  h->StepSeconds(0.4f);
  // A copy of its own, because the presenter clears _currentFrame when the hide ends and the frame
  // is still inspected after that.
  engine::Ref<engine::Image> frame = ui->_currentFrame;
  engine::Ref<Object> offered(PlacePenReceive(ui->PanelReciveNewPenV2.get()));

  ui->HideCompletePanel();
  h->StepSeconds(0.05f);
  EXPECT_EQ(ui->_currentFrame, frame);
  EXPECT_TRUE(frame->gameObject()->activeSelf());
  h->StepSeconds(0.05f);
  h->Step();
  ExpectGameUIBack();
  EXPECT_FALSE(ui->_currentFrame);
  EXPECT_FALSE(frame->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(frame->color.a, 0);
  EXPECT_FALSE(ui->PanelCompleteV2->gameObject()->activeSelf());
  EXPECT_FALSE(offered);
}

TEST_F(UIManagerComplete, TheControllersHideCallHidesThePanel) {
  ui->ShowCompletePanelV1();
  h->StepSeconds(0.4f);
  GamePanels::Current()->HideCompletePanel();
  h->StepSeconds(0.15f);
  EXPECT_FALSE(ui->PanelComplete->gameObject()->activeSelf());
}

TEST_F(UIManagerFixture, TapToStartPulsesUntilTheFirstPressTurnsItOff) {
  h->Step();
  Object* tap = ui->TapToStart.get();
  // The fixture creates the prompt active, so it is switched off to prove that the call below
  // shows it.
  tap->SetActive(false);
  PlayPanels& seams = *PlayPanels::Current();
  EXPECT_FALSE(seams.IsTapToStartShowing());

  GamePanels::Current()->ShowTapToStart();
  EXPECT_TRUE(seams.IsTapToStartShowing());
  // The scale climbs from 1 to 1.1 in one second at an even rate, so half a second gives 1.05.
  h->StepSeconds(0.5f);
  EXPECT_NEAR(ScaleX(tap), 1.05f, kTol);  // linear
  h->StepSeconds(0.5f);
  EXPECT_NEAR(ScaleX(tap), 1.1f, kTol);
  h->StepSeconds(1.0f);
  EXPECT_NEAR(ScaleX(tap), 1.0f, kTol);  // and back
  // Leaves the prompt partway up its second pulse, where a tween that kept running would visibly
  // change the scale during the next half second.
  h->StepSeconds(0.25f);

  seams.OffTapToStart();
  EXPECT_FALSE(tap->activeSelf());
  EXPECT_FALSE(seams.IsTapToStartShowing());
  const float stopped = ScaleX(tap);
  h->StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(ScaleX(tap), stopped);

  // Shown again, it pulses once, not twice over.
  GamePanels::Current()->ShowTapToStart();
  GamePanels::Current()->ShowTapToStart();
  // Kill returns how many tweens it ended on this transform; two would mean that the second
  // showing stacked a pulse on the first.
  EXPECT_EQ(h->world().GetSystem<engine::TweenSystem>().Kill(tap->transform()), 1);
  GamePanels::Current()->SetTapToStartActive(false);
  EXPECT_FALSE(tap->activeSelf());
}

TEST_F(UIManagerFixture, UndoTutorialDimsAndPulsesUndoThenClosingRestoresFilling) {
  h->Step();
  // Raised first, so that the false below can only come from opening the tutorial.
  game->CanFillColor = true;
  Object* blur = ui->BlurRollbackTutorial.get();
  auto* overlay = blur->GetComponent<engine::Image>();
  UIButton* undo = rollBack;

  ui->ShowBlurRollBackTutorial();
  EXPECT_TRUE(game->HadShowTutorialRollBack);
  EXPECT_FALSE(game->CanFillColor);
  EXPECT_TRUE(PlayPanels::Current()->IsBlurRollbackTutorialShowing());
  EXPECT_EQ(overlay->color, (engine::Color{0, 0, 0, 0}));
  h->StepSeconds(0.5f);
  EXPECT_NEAR(overlay->color.a, 0.7f, kTol);
  EXPECT_NEAR(ScaleX(undo->gameObject()), 1.1f, kTol);
  h->StepSeconds(0.2f);

  GamePanels::Current()->CloseBlurRollBackTutorial();
  // Checked before any step: closing resets the scale at once, and the same check 0.45 s later
  // shows that no leftover pulse moves it again.
  EXPECT_EQ(undo->transform()->localScale(), Vec3::One());
  h->StepSeconds(0.45f);
  EXPECT_EQ(undo->transform()->localScale(), Vec3::One());
  EXPECT_TRUE(blur->activeSelf());
  EXPECT_FALSE(game->CanFillColor);
  // Completes the 0.5 s fade-out. Filling returns only now, together with the overlay's hiding, so
  // a touch during the fade cannot colour the picture.
  h->StepSeconds(0.05f);
  EXPECT_FALSE(blur->activeSelf());
  EXPECT_FLOAT_EQ(overlay->color.a, 0);
  EXPECT_TRUE(game->CanFillColor);
}

// The real tutorial hand, from the baked resources, taps at the undo button with the right hand.
TEST_F(UIManagerFixture, UndoTutorialPointsTheTutorialHandAtUndo) {
  engine::Paths::SetAssetsRoot(TRACETINT_BINARY_DIR "/assets");
  // Drops resources cached under an earlier root, so that the loads below use the root just set.
  engine::Resources::Clear();
  h->Step();
  ui->ShowBlurRollBackTutorial();
  VXO::Tutorial::TutorialManager* hand = VXO::Tutorial::TutorialManager::Existing();
  ASSERT_NE(hand, nullptr) << "the tutorial resources are not baked in " << TRACETINT_BINARY_DIR;
  // The hand appears some time after the call, so its position is read only once it is active in
  // the scene.
  ASSERT_TRUE(h->StepUntil([&] { return hand->pointerTrans && hand->pointerTrans->gameObject()->activeInHierarchy(); }, 12));
  const Vec3 at = hand->pointerTrans->position(), undo = rollBack->transform()->position();
  EXPECT_NEAR(at.x, undo.x, kTol);
  EXPECT_NEAR(at.y, undo.y, kTol);
  EXPECT_FLOAT_EQ(hand->pointerTrans->localScale().x, 1) << "the right hand";
  EXPECT_FALSE(hand->spinArrowTrans && hand->spinArrowTrans->gameObject()->activeSelf()) << "a tap, not a turn";
}

TEST_F(UIManagerFixture, TheGamesCallsReachThePresenterOnlyWhileItLives) {
  Object* main = Plain("MainCanvas");
  // Three different components, so a mixed-up axis would fail the comparison.
  main->transform()->SetLocalScale({0.5f, 0.25f, 1});
  ui->MainCanvas = main->rectTransform();
  h->Step();
  EXPECT_EQ(UIManager::Ins.get(), ui);
  ASSERT_EQ(PlayPanels::Current(), static_cast<PlayPanels*>(ui));
  EXPECT_EQ(PlayPanels::Current()->MainCanvasScale(), (Vec3{0.5f, 0.25f, 1}));
  ASSERT_EQ(GamePanels::Current(), static_cast<GamePanels*>(ui));
  GamePanels::Current()->SetNavigationPanelActive(true);
  EXPECT_TRUE(ui->NavigationPanel->activeSelf());
  EXPECT_EQ(PlayPanels::Current()->LevelCaption(), ui->NameLevel.get());
  EXPECT_EQ(PlayPanels::Current()->LevelPicture(), ui->Picture->transform());

  Object* tap = ui->TapToStart.get();
  tap->SetActive(false);
  h->world().Destroy(ui->gameObject());
  // The destroy takes effect at the end of the frame. After this step ui dangles, so the checks
  // below go through the static accessors only.
  h->Step();
  EXPECT_FALSE(UIManager::Ins);
  EXPECT_EQ(GamePanels::Current(), nullptr) << "the controller finds no panels";
  EXPECT_EQ(PlayPanels::Current(), nullptr) << "the level and the pens find no panels";
}

}  // namespace
}  // namespace uimanager_test
