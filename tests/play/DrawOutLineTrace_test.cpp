// The tracing pen along one outline: pieces, the first press, release and press again, the
// restricted press areas and the drawing sound.
#include "TracingFixture.h"

namespace drawoutline_test {
namespace {

using Tracing = TracingFixture;

TEST_F(Tracing, SeventyLongPathIsFivePiecesAndFinishesOnce) {
  MakeLevel({{0, 7, 70}});
  EXPECT_EQ(draw->totalPoint, 5);
  PressAt({0, 2, 0});
  std::vector<int> orders;
  ASSERT_TRUE(h->StepUntil([&] {
    if (orders.empty() || orders.back() != draw->Order) orders.push_back(draw->Order);
    return nextSteps() > 0;
  }));
  // Pieces 0 to 4, then the path is done and Order starts over.
  EXPECT_EQ(orders, (std::vector<int>{0, 1, 2, 3, 4, 0}));
  ExpectNear(draw->currentPosInLine, {7, 0, 0});  // the last piece ended at the path's end
  EXPECT_EQ(level->CurrentStep, 2);
  EXPECT_EQ(level->CountOutLine, 0);
  EXPECT_TRUE(level->isCompleAction);
  EXPECT_TRUE(draw->path.empty());
  ASSERT_EQ(level->Path.size(), 1u);
  EXPECT_FALSE(gm->EndDrawLine->gameObject()->activeSelf());
  EXPECT_EQ(engine::Vibration::popCount(), 2);  // the start and the end of the outline
  h->StepSeconds(1);
  EXPECT_EQ(level->CurrentStep, 2) << "the finished path is counted once";
  EXPECT_EQ(nextSteps(), 1);
}

TEST_F(Tracing, PenKeepsFifteenUnitsASecondWhetherPiecesAreLongOrShorterThanAFrame) {
  // 7 units of path either way: 5 pieces of 1.4, or 50 of 0.14 (under one frame's travel each).
  for (float stored : {70.0f, 700.0f}) {
    SCOPED_TRACE(stored);
    engine::Vibration::ResetCount();
    MakeLevel({{0, 7, stored}});
    PressAt({0, 2, 0});
    ASSERT_TRUE(h->StepUntil([&] { return engine::Vibration::popCount() > 0; }, 0.5f));
    const float started = h->world().time();
    float halfway = 0;
    ASSERT_TRUE(h->StepUntil([&] {
      if (halfway == 0 && pen->position().x >= 3.5f) halfway = h->world().time() - started;
      return nextSteps() == 1;
    }));
    EXPECT_NEAR(h->world().time() - started, 7 / 15.0f, 2 * kFrame);
    EXPECT_NEAR(halfway, 3.5f / 15.0f, 2 * kFrame);
    Release();
    h->world().Destroy(levelObj);
    h->Step();
  }
}

TEST_F(Tracing, FirstPressGoesJustBeforeTheStartThenShowsTheEndAndVibrates) {
  MakeLevel({{0, 7, 70}});
  EXPECT_TRUE(gm->StartDrawLine->gameObject()->activeSelf());
  PressAt({0, 2, 0});
  EXPECT_EQ(engine::Vibration::popCount(), 0);
  EXPECT_FALSE(gm->EndDrawLine->gameObject()->activeSelf());
  // 0.2 s to fraction -1/5, the curve continued 1.4 before the start; on arrival the pen is put
  // on the first piece's start.
  float leftmost = 0;
  ASSERT_TRUE(h->StepUntil(
      [&] {
        if (engine::Vibration::popCount() > 0) return true;
        leftmost = std::min(leftmost, pen->position().x);
        EXPECT_NEAR(pen->position().y, -0.5f * (1 - (pen->position().x / -1.4f)), 0.01f) << "a straight approach";
        return false;
      },
      0.25f));
  EXPECT_NEAR(leftmost, -1.4f, 0.02f);
  EXPECT_GE(h->world().time(), 0.15f + 0.2f);
  ExpectNear(pen->position(), {0, 0, 0}, 0.01f);
  EXPECT_TRUE(gm->EndDrawLine->gameObject()->activeSelf());
  ExpectNear(gm->EndDrawLine->position(), {7, 0, 0});
  EXPECT_TRUE(gm->Card->InputEnabled);
  EXPECT_FALSE(level->isCompleAction);
  EXPECT_EQ(draw->Order, 0);
  // The start marker fades out and goes once the end marker is in.
  h->StepSeconds(0.7f);
  EXPECT_FALSE(gm->StartDrawLine->gameObject()->activeSelf());
}

TEST_F(Tracing, ReleaseAfterTwoPiecesStepsBackAndTheNextPressResumes) {
  MakeLevel({{0, 7, 70}});
  PressAt({0, 2, 0});
  ASSERT_TRUE(HoldUntilOrder(2));
  Release();
  EXPECT_FALSE(gm->Card->InputEnabled);
  // The return direction points from the pen's rest (0, -0.5) to the path's start: 0.4 of it back.
  h->StepSeconds(0.3f);
  ExpectNear(pen->position(), {2.8f, -0.2f, 0}, 0.01f);
  EXPECT_EQ(draw->Order, 2);

  PressAt({1, 1, 0});
  // 0.2 s to piece 1's start (fraction 1/5) ...
  ASSERT_TRUE(h->StepUntil([&] { return Vec3::Distance(pen->position(), {1.4f, 0, 0}) < 0.02f; }, 0.3f));
  // ... then placed at piece 2's start and on along the path.
  h->Step();
  EXPECT_GE(pen->position().x, 2.8f - 1e-3f);
  EXPECT_TRUE(gm->Card->InputEnabled);
  ASSERT_TRUE(HoldUntilOrder(3));
  EXPECT_EQ(engine::Vibration::popCount(), 1) << "no second start";
  ASSERT_TRUE(h->StepUntil([&] { return nextSteps() == 1; }));
  EXPECT_EQ(engine::Vibration::popCount(), 2);
}

TEST_F(Tracing, PressesInTheTopCornersAreIgnored) {
  struct Case {
    const char* where;
    Vec3 point;
    bool starts;
  } cases[] = {
      {"top left", {-4, 9, 0}, false},
      {"top right", {4, 9, 0}, false},
      {"top band between the corners", {0, 9, 0}, true},
      {"left, below the corner", {-4, 7, 0}, true},
  };
  MakeLevel({{0, 7, 70}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    pen->SetPosition({0, -0.5f, 0});
    PressAt(c.point);
    h->StepSeconds(0.3f);
    EXPECT_EQ(engine::Vibration::popCount() > 0, c.starts);
    EXPECT_EQ(gm->Card->InputEnabled, c.starts);
    if (!c.starts) ExpectNear(pen->position(), {0, -0.5f, 0});
    Release();
    h->StepSeconds(0.3f);
    draw->Order = 0;
    engine::Vibration::ResetCount();
  }
}

TEST_F(Tracing, NothingMovesBeforeTheGameStartsOrDuringAZoom) {
  MakeLevel({{0, 7, 70}});
  for (bool started : {false, true}) {
    gm->IsGameStart = started;
    level->isZoomAndMoveLevel = started;  // the second round: the game runs but the level is moving
    PressAt({0, 2, 0});
    h->StepSeconds(0.5f);
    ExpectNear(pen->position(), {0, -0.5f, 0});
    EXPECT_EQ(engine::Vibration::popCount(), 0);
    Release();
  }
}

TEST_F(Tracing, DrawingSoundRepeatsEvery535SecondsWhileThePenMoves) {
  // 200 units at 15 a second: more than 13 s of drawing.
  MakeLevel({{-100, 100, 1400}});
  PressAt({0, 2, 0});
  ASSERT_TRUE(h->StepUntil([&] { return !DrawLineTimes().empty(); }, 0.5f));
  const float t0 = DrawLineTimes()[0];
  h->StepSeconds(11.0f);
  ASSERT_LT(draw->Order, draw->totalPoint) << "the pen must still be drawing";
  std::vector<float> times = DrawLineTimes();
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[1] - t0, 5.35f, kFrame + 1e-4f);
  EXPECT_NEAR(times[2] - t0, 10.7f, kFrame + 1e-4f);
  // Lifting the finger ends the loop.
  Release();
  h->StepSeconds(6);
  EXPECT_EQ(DrawLineTimes().size(), 3u);
}

}  // namespace
}  // namespace drawoutline_test
