// The hand's waits, touches, stop, mirroring and drags.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/TutorialHints.h"
#include "TutorialFixture.h"

using VXO::Tutorial::Gesture;
using engine::Vec3;

namespace {

// Drives the hint presenter in stepped time and reads back what the player would see: the hand,
// the spin arrow and the sparkles, and with them the coroutine that waits for a reaction. A
// typical test starts a hint through the shared tut, steps past the first wait of about 3 s, and
// then acts on it with a touch, a stop or a moved target. SecondsUntilShown does that stepping and
// yields the time taken, or -1 when no hand came. Time moves in whole frames, so limits on a wait
// are written as multiples of kFrame.
constexpr float kFrame = engine::testing::Harness::kFrame;

TEST_F(TutorialFixture, HandShowsAfterTheFirstWaitHidesOnATouchAndReturnsAfterTheLongWait) {
  const Vec3 pos{1, -2, 0};
  tut->StartPointer(pos, Gesture::Click, true);
  // 2.9 s falls just short of the 3 s wait and the next 0.15 s brings the total to 3.05 s, so the
  // two checks bracket the moment the hand appears.
  h.StepSeconds(2.9f);
  EXPECT_FALSE(HandShown());
  h.StepSeconds(0.15f);
  ASSERT_TRUE(HandShown());
  EXPECT_NEAR(Hand().x, pos.x, 1e-4f);
  EXPECT_NEAR(Hand().y, pos.y, 1e-4f);
  EXPECT_EQ(tut->pointerAnim->CurrentAnim(), "click");
  EXPECT_TRUE(tut->pointerAnim->IsLoop());

  Touch();
  EXPECT_FALSE(HandShown());
  EXPECT_EQ(tut->pointerAnim->CurrentAnim(), "");
  float back = SecondsUntilShown();
  EXPECT_GT(back, 5.0f - 2 * kFrame);
  EXPECT_LT(back, 5.0f + 3 * kFrame);
}

TEST_F(TutorialFixture, ATouchDuringTheFirstWaitRestartsTheShortWait) {
  tut->StartPointer(Vec3{0, 0, 0}, Gesture::PointAt, true);
  // Two of the three seconds are used up before the touch. An untouched wait would end about 1 s
  // later and the long wait about 5 s later, so a result near 3 s fits just a restarted short
  // wait.
  h.StepSeconds(2.0f);
  Touch();
  float shown = SecondsUntilShown();
  EXPECT_GT(shown, 3.0f - 3 * kFrame) << "the wait started again";
  EXPECT_LT(shown, 3.0f + 3 * kFrame) << "and with the first wait's length, not the long one";
}

TEST_F(TutorialFixture, StopThenStartInOneFrameLeavesNoHint) {
  tut->StartPointer(Vec3{0, 0, 0}, Gesture::Click, true);
  ASSERT_GT(SecondsUntilShown(), 0);
  // No frame runs between these two calls, so the stop is still in force when the new hint is
  // asked for, and it wins although it came first.
  tut->Stop();
  tut->StartPointer(Vec3{2, 2, 0}, Gesture::Hold, false);
  h.Step();
  EXPECT_FALSE(HandShown());
  EXPECT_FALSE(tut->waitUserNoReactCorou.running());
  // Eight seconds outlast both the 3 s and the 5 s wait, so -1 rules out a late hint from either.
  EXPECT_EQ(SecondsUntilShown(8), -1);
}

TEST_F(TutorialFixture, ButtonsStopTheHintThroughTheHandTheyKnow) {
  tut->StartPointer(Vec3{0, 0, 0}, Gesture::Click, true);
  ASSERT_GT(SecondsUntilShown(), 0);
  ASSERT_EQ(TutorialHints::Current(), tut) << "the presenter in use is the one stopped";
  TutorialHints::Current()->StopHints();
  h.Step();
  EXPECT_FALSE(HandShown());
  EXPECT_EQ(SecondsUntilShown(8), -1);
}

TEST_F(TutorialFixture, StoppingWithNoPresenterMakesNone) {
  engine::Destroy(tut->gameObject());
  h.Step();
  EXPECT_EQ(TutorialHints::Current(), nullptr) << "a destroyed presenter is not stopped";
  EXPECT_EQ(VXO::Tutorial::TutorialManager::Existing(), nullptr);
  // This must stay last: Instance() creates a presenter, which would spoil the two null checks
  // above.
  EXPECT_NE(VXO::Tutorial::TutorialManager::Instance(), nullptr) << "the next use makes a new one";
}

TEST_F(TutorialFixture, LeftHandedHintIsMirrored) {
  for (bool isRight : {true, false}) {
    tut->StartPointer(Vec3{0, 0, 0}, Gesture::Hold, isRight);
    ASSERT_GT(SecondsUntilShown(), 0);
    EXPECT_EQ(tut->pointerTrans->localScale().x, isRight ? 1.0f : -1.0f);
    EXPECT_EQ(tut->pointerTrans->localScale().y, 1.0f);
    // Hides the hand again, so the second pass waits for a new appearance and does not read the
    // first one's scale.
    Touch();
  }
}

struct DragCase {
  engine::LoopType loop;
  float xAfterRunAndAFifth;  // start x 0, end x 3.5, 0.5 s a run at 7 units/s
};

TEST_F(TutorialFixture, RestartJumpsBackWhileYoyoGlidesBack) {
  // At 0.6 s the hand is 0.1 s into its second run, which is 0.7 units at 7 units/s. Restart
  // counts them from the start, near 0.7; Yoyo counts them back from the end, near 3.5 - 0.7 =
  // 2.8. Both expected values lie within the 0.2 tolerance of these.
  for (DragCase c : {DragCase{engine::LoopType::Restart, 0.75f}, DragCase{engine::LoopType::Yoyo, 2.7f}}) {
    tut->StartPointer(Vec3{0, 0, 0}, Vec3{3.5f, 0, 0}, Gesture::Click, true, c.loop);
    ASSERT_GT(SecondsUntilShown(), 0);
    h.StepSeconds(0.6f);
    EXPECT_NEAR(Hand().x, c.xAfterRunAndAFifth, 0.2f) << int(c.loop);
    Touch();
  }
}

TEST_F(TutorialFixture, PausedGameStillCountsTheWaitButFreezesTheDrag) {
  // With scaled time at zero, a wait that still ends after 3 s must run on unscaled time, while
  // the drag runs on scaled time and stays at its start.
  h.world().SetTimeScale(0);
  tut->StartPointer(Vec3{-1, 0, 0}, Vec3{3, 0, 0}, Gesture::Hold, true, engine::LoopType::Restart);
  float shown = SecondsUntilShown();
  EXPECT_GT(shown, 3.0f - 3 * kFrame);
  EXPECT_LT(shown, 3.0f + 3 * kFrame);
  h.StepSeconds(1.0f);
  EXPECT_NEAR(Hand().x, -1, 1e-4f);
  h.world().SetTimeScale(1);
  // At 7 units/s a quarter second covers 1.75 units, taking the hand from -1 to about 0.75, well
  // past the 0 checked below.
  h.StepSeconds(0.25f);
  EXPECT_GT(Hand().x, 0.0f);
}

TEST_F(TutorialFixture, HandFollowsAMovingObject) {
  auto* target = h.world().CreateObject("Target");
  target->transform()->SetPosition({1, 1, 0});
  tut->StartPointer(target->transform(), Gesture::PointAt, true);
  ASSERT_GT(SecondsUntilShown(), 0);
  // The target moves after the hand is up, so a hand that had kept the position from the start of
  // the hint would fail here.
  target->transform()->SetPosition({-2, 3, 0});
  h.Step(2);
  EXPECT_NEAR(Hand().x, -2, 1e-4f);
  EXPECT_NEAR(Hand().y, 3, 1e-4f);
  EXPECT_TRUE(tut->pars.at(0)->isPlaying());
  Touch();
  EXPECT_FALSE(tut->pars.at(0)->isPlaying());
}

// The desktop's mouse is the child's finger: without a touch screen the input system reports a
// primary-button press as finger 0 beginning; a device with one counts only real touches.
TEST_F(TutorialFixture, OnlyTouchesCountAndTheMouseIsAFingerWithoutATouchScreen) {
  tut->StartPointer(Vec3{0, 0, 0}, Gesture::Click, true);
  ASSERT_GT(SecondsUntilShown(), 0);
  h.input().touchSupported = true;
  h.Tap({50, 50});
  EXPECT_TRUE(HandShown()) << "a mouse press on a touch device is no reaction";
  h.input().touchSupported = false;
  h.Press({50, 50});
  // The press is held for one frame and checked in that same frame, because a click counts when
  // the finger begins, not while it stays down.
  h.Step();
  EXPECT_TRUE(VXO::Tutorial::TutorialManager::CheckUserClick());
  EXPECT_FALSE(HandShown());
  h.Release();
  h.Step();
}

TEST_F(TutorialFixture, SpinGesturesTurnTheArrowNotTheHand) {
  tut->StartPointer(Vec3{0, 1, 0}, Gesture::SpinFlat, true);
  // Watches the arrow itself, since SecondsUntilShown waits for the hand, which a spin keeps
  // hidden. The 4 s limit leaves room for the 3 s wait.
  ASSERT_TRUE(h.StepUntil([&] { return tut->spinArrowTrans->gameObject()->activeSelf(); }, 4));
  EXPECT_FALSE(HandShown());
  EXPECT_LT(tut->spinArrowTrans->localScale().y, 1.0f) << "the flat spin lies down";
  h.StepSeconds(0.3f);
  EXPECT_NE(tut->arrowImage.at(0)->transform()->localEulerAngles().z, 0.0f);
  Touch();
  EXPECT_FALSE(tut->spinArrowTrans->gameObject()->activeSelf());
}

TEST_F(TutorialFixture, StopTakesATurningArrowAndTheSparklesAwayToo) {
  auto* target = h.world().CreateObject("Target");
  tut->StartPointer(target->transform(), Gesture::PointAt, true);
  ASSERT_GT(SecondsUntilShown(), 0);
  // Called directly, this turns the arrow on without a wait while the followed target's sparkles
  // still play, so Stop has both to clear at once.
  tut->SetupPointer(engine::Vec3{0, 0, 0}, Gesture::Spin, true);
  ASSERT_TRUE(tut->pars.at(0)->isPlaying());
  tut->Stop();
  h.Step();
  EXPECT_FALSE(tut->spinArrowTrans->gameObject()->activeSelf());
  EXPECT_FALSE(tut->pars.at(0)->isPlaying());
  // Checked apart from visibility, because a hidden arrow could still have a tween turning its
  // transform.
  EXPECT_FALSE(engine::Tween::IsTweening(tut->arrowImage.at(0)->transform()));
}

TEST_F(TutorialFixture, UnknownGestureShowsNothingButKeepsWaiting) {
  tut->StartPointer(Vec3{0, 0, 0}, Gesture(9), true);
  // 3.2 s is past the first wait, so the moment to show something has come and gone with a gesture
  // that matches none.
  h.StepSeconds(3.2f);
  EXPECT_FALSE(HandShown());
  EXPECT_FALSE(tut->spinArrowTrans->gameObject()->activeSelf());
  Touch();
  EXPECT_TRUE(tut->waitUserNoReactCorou.running()) << "the touch started the next wait";
}

}  // namespace
