// From one outline to the next and out of the tracing stage: holding after a finished path,
// the release that moves on, the release after the last outline, and the authoring faults.
#include "TracingFixture.h"

#include <cmath>

#include "FakePanels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventRelay.h"
#include "play/TrackingPressPen.h"

namespace drawoutline_test {
namespace {

using TracingStage = TracingFixture;

// The press stays down for two seconds after the first path is done. A controller that moved on at
// completion rather than at the release would change Order, the front path or the zoom flag in
// that time.
TEST_F(TracingStage, HoldingAfterAFinishedPathDoesNotStartTheNext) {
  MakeLevel({{0, 7, 70}, {-7, 0, 70}}, /*withManager=*/true, /*withFocus=*/true);
  auto* first = h->world().CreateObject("Guide_1");
  auto* guide = h->world().CreateObject("Guide_2");
  guide->AddComponent<engine::Image>();
  guide->SetActive(false);
  level->LevelContent.OutLineShow = {first, guide};
  PressAt({0, 2, 0});
  ASSERT_TRUE(h->StepUntil([&] { return nextSteps() == 1; }));
  // By now the finished path has left the front of the list, so this is the second outline. The
  // pointer is compared again after the wait to show that nothing more was taken off.
  CustomPath* second = draw->path.at(0).get();
  h->StepSeconds(2);
  EXPECT_EQ(draw->Order, 0);
  EXPECT_FALSE(level->IsZoomAndMoveLevel());
  EXPECT_EQ(level->CurrentStep, 2);
  EXPECT_EQ(draw->path.at(0).get(), second);
  // Flung six units out along the way the path ends (+x), never onto the next path.
  ExpectNear(pen->position(), {6, 0, 0}, 0.01f);

  // No frame is stepped between the release and the checks below, so the move to the next outline
  // has to begin within the release itself.
  Release();
  ASSERT_TRUE(level->IsZoomAndMoveLevel()) << "the level zooms to the next outline";
  EXPECT_EQ(draw->count, 1);
  EXPECT_TRUE(draw->canMove);
  EXPECT_TRUE(guide->activeSelf());
  EXPECT_LT(guide->GetComponent<engine::Image>()->color.a, 0.1f) << "the guide fades in from clear";
  EXPECT_FALSE(gm->EndDrawLine->gameObject()->activeSelf());
  ASSERT_EQ(device->Find(engine::NullAudioDevice::Kind::Play, "draw_done").size(), 1u);
  h->StepSeconds(0.4f);
  EXPECT_NEAR(guide->GetComponent<engine::Image>()->color.a, 0.5f, 1e-4f);
  // DeltaAngle gives the signed turn from 0, so a stored angle of 250 reads as -110 and can be
  // compared with the negative bounds.
  const float tilt = engine::DeltaAngle(0, pen->eulerAngles().z);
  EXPECT_GE(tilt, -110.01f);
  EXPECT_LE(tilt, -34.99f);
  EXPECT_TRUE(device->PlayingClips().size() == 1 && device->PlayingClips()[0] == "draw_done")
      << "the finishing sound is not cut by the release";

  // Once the zoom is over, the next press traces the second path from its own start.
  ASSERT_TRUE(h->StepUntil([&] { return !level->IsZoomAndMoveLevel(); }, 1));
  PressAt({0, 2, 0});
  ASSERT_TRUE(h->StepUntil([&] { return draw->Order >= 1; }));
  // The second path runs from -7 to 0 in five pieces of 1.4, so piece 1 begins at -5.6. A pen that
  // carried on from where the first path ended would be far to the right of that.
  EXPECT_LT(pen->position().x, -5.5f);
  ASSERT_TRUE(h->StepUntil([&] { return nextSteps() == 2; }));
  EXPECT_EQ(level->CurrentStep, 3);
  EXPECT_EQ(level->Path.size(), 2u);
}

// The picture is scaled and shifted beforehand, so finding it at scale 1 and at the origin proves
// that the release brought it back.
TEST_F(TracingStage, ReleaseAfterTheLastOutlineReturnsThePictureAndSendsThePenAway) {
  MakeLevel({{0, 7, 70}});
  levelObj->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
  levelObj->transform()->SetPosition({1, 2, 0});
  PressAt({0, 4, 0});
  ASSERT_TRUE(h->StepUntil([&] { return nextSteps() == 1; }));
  // Read while the finger is still down, as the reference for the pen's exit 18 units below this
  // point.
  const Vec3 back = draw->PosReturnPen;
  Release();
  EXPECT_TRUE(level->_isTheFirstCompleteDrawAllOutLine);
  EXPECT_FALSE(draw->enabled());
  EXPECT_FALSE(draw->canMove);
  EXPECT_EQ(device->Find(engine::NullAudioDevice::Kind::Play, "draw_done").size(), 1u);
  h->StepSeconds(0.3f);
  EXPECT_FALSE(FillStageBegun()) << "the fill stage waits for the picture to come to rest";
  EXPECT_TRUE(pen->gameObject()->activeSelf());
  // 0.55 s after the release in total. With the check at 0.3 s this brackets the moment when the
  // fill stage may begin.
  h->StepSeconds(0.25f);
  EXPECT_TRUE(FillStageBegun());
  EXPECT_NEAR(levelObj->transform()->localScale().x, 1, 1e-5f);
  ExpectNear(levelObj->transform()->position(), {0, 0, 0}, 1e-4f);
  ExpectNear(pen->position(), back + Vec3{0, -18, 0}, 1e-3f);
  EXPECT_FALSE(pen->gameObject()->activeSelf());
  // A press now does nothing: the stage is over.
  pen->gameObject()->SetActive(true);
  // The pen was switched back on first, so an inactive pen can't be the reason that nothing
  // happens. A restarted trace would add a third vibration to the two of the finished outline.
  PressAt({0, 4, 0});
  h->StepSeconds(0.5f);
  EXPECT_EQ(engine::Vibration::popCount(), 2);
}

// The same finish with the undo tutorial showing: one second is well past the 0.55 s the return
// takes otherwise, yet the picture stays put and filling has not begun. The pen still leaves.
TEST_F(TracingStage, UndoTutorialKeepsThePictureWhereItIs) {
  auto* panels = h->world().CreateObject("Panels")->AddComponent<FakePanels>();
  panels->Use();
  panels->blurRollbackTutorial = true;
  MakeLevel({{0, 7, 70}});
  levelObj->transform()->SetPosition({1, 2, 0});
  PressAt({0, 4, 0});
  ASSERT_TRUE(h->StepUntil([&] { return nextSteps() == 1; }));
  Release();
  h->StepSeconds(1);
  ExpectNear(levelObj->transform()->position(), {1, 2, 0});
  EXPECT_FALSE(FillStageBegun());
  EXPECT_FALSE(pen->gameObject()->activeSelf());
}

// A piece is 14 stored units, so 10 is less than one and rounding down would give 0 pieces. The
// count is held at 1, and the second SetTotalPoint call must not log again.
TEST_F(TracingStage, PathShorterThanOnePieceIsOnePieceAndLoggedOnce) {
  MakeLevel({{0, 3, 10}});
  EXPECT_EQ(draw->totalPoint, 1);
  draw->SetTotalPoint();
  EXPECT_EQ(LogCount("shorter than one piece"), 1u);
  PressAt({0, 2, 0});
  std::vector<Vec3> seen;
  ASSERT_TRUE(h->StepUntil([&] {
    seen.push_back(pen->position());
    return nextSteps() == 1;
  }));
  // A piece count of 0 used as a divisor would show up here as an infinite or NaN position, so
  // each sampled frame is checked, not just the end point.
  for (Vec3 p : seen) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  ExpectNear(draw->currentPosInLine, {3, 0, 0});
  EXPECT_EQ(level->CurrentStep, 2);
  EXPECT_EQ(LogCount("shorter than one piece"), 1u);
}

// The finger stays down for half a second after the error. The unfinished path is kept, and the
// message must not come again on each frame.
TEST_F(TracingStage, FinishingWithoutALevelControllerIsLoggedAndChangesNothing) {
  MakeLevel({{0, 7, 70}}, /*withManager=*/false);
  PressAt({0, 2, 0});
  ASSERT_TRUE(h->StepUntil([&] { return LogCount("LevelManagers needed") > 0; }));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "LevelManagers needed"));
  EXPECT_EQ(draw->path.size(), 1u);
  EXPECT_FALSE(draw->isCompleteLine);
  h->StepSeconds(0.5f);
  EXPECT_EQ(LogCount("LevelManagers needed"), 1u);
}

TEST_F(TracingStage, PressesCountOnlyWhenTheyBeganOnTheDrawingArea) {
  // A full-screen drawing area and, above it, a button in the top half.
  auto& w = h->world();
  w.GetSystem<engine::EventSystem>();
  auto* canvasObj = w.CreateObject("Canvas", nullptr, true);
  canvasObj->AddComponent<engine::Canvas>();
  auto* area = w.CreateObject("PressArea", canvasObj->transform(), true);
  area->rectTransform()->SetAnchors({0, 0}, {1, 1});
  area->rectTransform()->SetSizeDelta({0, 0});
  area->AddComponent<engine::Image>()->color = engine::Color::Clear();
  area->AddComponent<engine::PointerEventRelay>();
  area->AddComponent<TrackingPressPen>();
  // Created after the area under the same canvas, so it takes the press wherever the two overlap.
  auto* button = w.CreateObject("Button", canvasObj->transform(), true);
  button->rectTransform()->SetAnchors({0, 0.5f}, {1, 1});
  button->rectTransform()->SetSizeDelta({0, 0});
  button->AddComponent<engine::Image>();
  // Cleared first, so a true value later has to come from the press area.
  gm->isTrackingPressPen = false;
  MakeLevel({{0, 7, 70}});

  PressAt({0, 5, 0});  // on the button
  EXPECT_FALSE(gm->isTrackingPressPen);
  // The approach to the start takes 0.2 s, so a trace that had begun would have vibrated by now.
  h->StepSeconds(0.3f);
  EXPECT_EQ(engine::Vibration::popCount(), 0);
  Release();

  PressAt({0, -5, 0});  // on the drawing area
  EXPECT_TRUE(gm->isTrackingPressPen);
  h->StepSeconds(0.3f);
  EXPECT_EQ(engine::Vibration::popCount(), 1);
  Release();
  EXPECT_FALSE(gm->isTrackingPressPen);
}

}  // namespace
}  // namespace drawoutline_test
