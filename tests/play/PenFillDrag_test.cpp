// The fill pen's drag: the target follows the finger's motion from the last release point, the
// presses that never start a drag, the auto-fill pen's silence, the tilt and the colouring sound.
#include "PenFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventRelay.h"
#include "play/TrackingPressPen.h"

namespace penfill_test {
namespace {

using FillPen = PenFixture;

TEST_F(FillPen, DragMovesTheTargetByTheFingersMotionFromTheLastReleasePoint) {
  PressAt({1, -3, 0});
  EXPECT_TRUE(control->mouseDown);
  EXPECT_TRUE(gm->HadPenfillColorPress);
  EXPECT_TRUE(gm->Card->InputEnabled);
  MoveTo({3, -3, 0});
  EXPECT_NEAR(control->TargetMove.x, 2, 1e-3f);
  EXPECT_NEAR(control->TargetMove.y, 0, 1e-3f);
  EXPECT_LT(pen->position().x, 1) << "the pen slides after the finger, it does not jump";
  ASSERT_TRUE(SettleAt({2, 0, 0}));
  Release();
  EXPECT_FALSE(control->mouseDown);
  EXPECT_FALSE(gm->Card->InputEnabled);
  EXPECT_NEAR(control->StartPos().x, 2, 0.02f);

  // Something pushed the pen after the release; the next drag is still anchored where it rested.
  pen->SetPosition({2, -1, 0});
  h->Step();
  PressAt({-4, -6, 0});
  MoveTo({-2, -6, 0});
  const Vec3 anchor = control->StartPos();
  EXPECT_NEAR(control->TargetMove.x, anchor.x + 2, 1e-3f);
  EXPECT_NEAR(control->TargetMove.y, anchor.y, 1e-3f);
  ASSERT_TRUE(SettleAt(anchor + Vec3{2, 0, 0}));
}

TEST_F(FillPen, AFarPullNeverDrivesFasterThanFortyPerAxis) {
  PressAt({-5, -8, 0});
  MoveTo({5, -2, 0});  // ten units right and six up in one frame
  float fastest = 0;
  h->StepUntil([&] {
    fastest = std::max({fastest, std::fabs(body->velocity().x), std::fabs(body->velocity().y)});
    return Distance(pen->position(), control->TargetMove) < 0.02f;
  });
  EXPECT_FLOAT_EQ(fastest, PenControl::kMaxAxisVelocity);
}

struct PressCase {
  const char* name;
  Vec3 at;
  bool accepted;
};

TEST_F(FillPen, PressesAboveAndRightOfTheCornerAreRefused) {
  const PressCase cases[] = {
      {"above and right", {4, 9, 0}, false},
      {"right but below", {4, 7, 0}, true},
      {"above but left", {2, 9, 0}, true},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    gm->HadPenfillColorPress = false;
    const Vec3 before = pen->position();
    PressAt(c.at);
    MoveTo(c.at + Vec3{-1, -1, 0}, 30);
    EXPECT_EQ(control->mouseDown, c.accepted);
    EXPECT_EQ(gm->Card->InputEnabled, c.accepted);
    EXPECT_EQ(gm->HadPenfillColorPress, c.accepted);
    EXPECT_EQ(Distance(pen->position(), before) > 0.5f, c.accepted);
    Release();
  }
}

TEST_F(FillPen, PressesWhileFillingIsBarredOrAButtonIsHeldNeverDrag) {
  for (int barred = 0; barred < 2; ++barred) {
    SCOPED_TRACE(barred == 0 ? "filling not allowed" : "a UI button pressed");
    gm->CanFillColor = barred != 0;
    gm->IsPressUIButton = barred == 1;
    PressAt({0, -3, 0});
    MoveTo({2, -3, 0}, 30);
    EXPECT_FALSE(control->mouseDown);
    EXPECT_FALSE(gm->Card->InputEnabled);
    EXPECT_LT(Distance(pen->position(), {}), 1e-3f);
    Release();
  }
}

TEST_F(FillPen, OnlyPressesBegunOnTheTrackingAreaDrag) {
  // The tracking area fills the lower half of the screen; a plain image covers the upper half.
  auto& w = h->world();
  w.GetSystem<engine::EventSystem>();
  auto* canvasObj = w.CreateObject("Canvas", nullptr, true);
  canvasObj->AddComponent<engine::Canvas>();
  auto* area = w.CreateObject("PressArea", canvasObj->transform(), true);
  area->rectTransform()->SetAnchors({0, 0}, {1, 0.5f});
  area->rectTransform()->SetSizeDelta({0, 0});
  area->AddComponent<engine::Image>()->color = engine::Color::Clear();
  area->AddComponent<engine::PointerEventRelay>();
  area->AddComponent<TrackingPressPen>();
  auto* panel = w.CreateObject("Panel", canvasObj->transform(), true);
  panel->rectTransform()->SetAnchors({0, 0.5f}, {1, 1});
  panel->rectTransform()->SetSizeDelta({0, 0});
  panel->AddComponent<engine::Image>();
  gm->isTrackingPressPen = false;
  h->Step();

  PressAt({0, 5, 0});  // on the panel, then down across the area
  MoveTo({0, -5, 0}, 30);
  EXPECT_FALSE(gm->isTrackingPressPen);
  EXPECT_FALSE(control->mouseDown);
  EXPECT_LT(Distance(pen->position(), {}), 1e-3f);
  Release();

  PressAt({0, -5, 0});
  EXPECT_TRUE(gm->isTrackingPressPen);
  MoveTo({1, -5, 0});
  ASSERT_TRUE(SettleAt({1, 0, 0}));
  Release();
  EXPECT_FALSE(gm->isTrackingPressPen);
}

TEST_F(FillPen, WhileTheAutoPenIsInChargeTheFillPenDoesNothing) {
  gm->IsAutoPenFillColor = true;
  pen->SetEulerAngles({0, 0, -60});
  h->Step();
  const Vec3 anchor = control->StartPos();
  pen->SetPosition({1, 1, 0});
  control->ResetValue();
  EXPECT_EQ(control->StartPos().x, anchor.x) << "ResetValue does nothing";
  PressAt({0, -3, 0});
  MoveTo({2, -3, 0}, 30);
  EXPECT_FALSE(control->mouseDown);
  EXPECT_FALSE(gm->HadPenfillColorPress);
  EXPECT_LT(Distance(pen->position(), {1, 1, 0}), 1e-3f);
  EXPECT_NEAR(TiltZ(), -60, 1e-3f) << "no relaxing either";
  EXPECT_EQ(SoundStarts(), 0u);
  Release();

  // A drag under way when the auto pen takes over is not released by the fill pen.
  gm->IsAutoPenFillColor = false;
  PressAt({0, -3, 0});
  ASSERT_TRUE(control->mouseDown);
  gm->IsAutoPenFillColor = true;
  Release();
  EXPECT_TRUE(control->mouseDown);
}

TEST_F(FillPen, ResetValueAnchorsTheNextDragAtThePenForTheLevelsFillStep) {
  pen->SetPosition({-2, 1, 0});
  control->isCollision = true;
  PenControl::ResetOn(gm->PenFillColor.get());  // the level's call when a fill step begins
  EXPECT_NEAR(control->StartPos().x, -2, 1e-4f);
  EXPECT_NEAR(control->StartPos().y, 1, 1e-4f);
  EXPECT_FALSE(control->isCollision);
  PressAt({0, -3, 0});
  MoveTo({1, -4, 0});
  EXPECT_NEAR(control->TargetMove.x, -1, 1e-3f);
  EXPECT_NEAR(control->TargetMove.y, 0, 1e-3f);
}

TEST_F(FillPen, TiltStaysWithinItsRangeWhileDraggingAndRelaxesToSeventyWhenIdle) {
  PressAt({0, -3, 0});
  float low = 0, high = -180;
  for (int i = 1; i <= 60; ++i) {
    // Back and forth: right, a long way left, then right again.
    const float x = i <= 10 ? 0.15f * float(i) : i <= 50 ? 1.5f - 0.15f * float(i - 10) : -4.5f + 0.15f * float(i - 50);
    MoveTo({x, -3, 0});
    low = std::min(low, TiltZ());
    high = std::max(high, TiltZ());
  }
  EXPECT_GE(low, PenControl::kTiltMin - 1e-3f);
  EXPECT_LE(high, PenControl::kTiltMax + 1e-3f);
  EXPECT_NEAR(low, PenControl::kTiltMin, 1e-3f) << "the leftward stretch leans the pen fully";
  EXPECT_NEAR(high, PenControl::kTiltMax, 1e-3f) << "the first frame of the drag lands in range";

  // Released at -75: back to -70 at 0.2 degrees a frame.
  pen->SetEulerAngles({0, 0, -75});
  Release();
  h->Step(10);
  EXPECT_NEAR(TiltZ(), -75 + 0.2f * 11, 0.05f);
  h->Step(30);
  EXPECT_NEAR(TiltZ(), -70, 1e-3f);
}

TEST_F(FillPen, TheColouringSoundStartsOncePerMovement) {
  PressAt({0, -3, 0});
  for (int i = 1; i <= 20; ++i) MoveTo({0.1f * float(i), -3, 0});
  EXPECT_EQ(SoundStarts(), 1u) << "one start for one movement";
  EXPECT_TRUE(SoundPlaying());

  // Holding still once the pen arrived: velocity zero and the sound stops.
  ASSERT_TRUE(SettleAt({2, 0, 0}, 0.01f));
  h->Step(5);
  EXPECT_FLOAT_EQ(body->velocity().Length(), 0);
  EXPECT_FALSE(SoundPlaying());

  // Moving again after arriving starts it again, once.
  for (int i = 1; i <= 10; ++i) MoveTo({2 - 0.1f * float(i), -3, 0});
  EXPECT_EQ(SoundStarts(), 2u);

  // A release stops it; the next movement starts it again.
  Release();
  EXPECT_FALSE(SoundPlaying());
  PressAt({0, -3, 0});
  for (int i = 1; i <= 10; ++i) MoveTo({0.1f * float(i), -3, 0});
  EXPECT_EQ(SoundStarts(), 3u);
}

TEST_F(FillPen, AnIdlePenAtItsTargetLeavesOtherEffectsPlaying) {
  PressAt({0, -3, 0});
  MoveTo({1, -3, 0});
  ASSERT_TRUE(SettleAt({1, 0, 0}, 0.01f));
  Release();
  auto click = engine::AudioClipRef(std::make_shared<engine::AudioClip>("Sounds/click.wav", 2.0f));
  audio->PlaySoundSFX(click);
  h->Step(10);
  auto clips = device->PlayingClips();
  EXPECT_NE(std::find(clips.begin(), clips.end(), "click"), clips.end());
}

TEST_F(FillPen, DeactivationStopsTheSoundAndForgetsThePress) {
  PressAt({0, -3, 0});
  MoveTo({2, -3, 0});
  ASSERT_TRUE(SoundPlaying());
  ASSERT_TRUE(gm->HadPenfillColorPress);
  penObj->SetActive(false);
  EXPECT_FALSE(SoundPlaying());
  EXPECT_FALSE(gm->HadPenfillColorPress);
}

}  // namespace
}  // namespace penfill_test
