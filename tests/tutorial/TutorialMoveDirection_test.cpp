// Drag hints from a centre point to four placed points.
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "tutorial/TutorialMoveDirection.h"

using VXO::Common::Direction;
using VXO::Common::Orientation;
using VXO::Tutorial::Gesture;

namespace {

// Checks that a direction or an orientation becomes a drag between the right two placed points,
// and that other values start nothing. SetUp places four points 3.5 units around a centre, and
// leaves dir null if the base fixture made no presenter. Tests start hints through dir and read
// the outcome from the inherited tut and Hand().
class MoveDirection : public TutorialFixture {
 protected:
  void SetUp() override {
    TutorialFixture::SetUp();
    if (!tut) return;
    auto* o = h.world().CreateObject("Directions", nullptr, true);
    dir = o->AddComponent<VXO::Tutorial::TutorialMoveDirection>();
    auto point = [&](const char* n, engine::Vec3 p) {
      auto* c = h.world().CreateObject(n, o->transform(), true);
      c->transform()->SetPosition(p);
      return c->rectTransform();
    };
    dir->tutPoint = point("centre", {0, 0, 0});
    dir->upPoint = point("up", {0, 3.5f, 0});
    dir->downPoint = point("down", {0, -3.5f, 0});
    dir->leftPoint = point("left", {-3.5f, 0, 0});
    dir->rightpPoint = point("right", {3.5f, 0, 0});
    // Gives StartTut a turn to undo; with the centre left at zero the reset check would pass
    // without any reset.
    dir->tutPoint->SetLocalEulerAngles({0, 0, 40});
  }
  VXO::Tutorial::TutorialMoveDirection* dir = nullptr;
};

TEST_F(MoveDirection, RightDragsFromTheCentreToTheRightPointAgainAndAgain) {
  dir->StartTut(Direction::Right, Gesture::Click, true, engine::LoopType::Restart);
  EXPECT_EQ(dir->tutPoint->localEulerAngles().z, 0.0f) << "the centre point's turn is reset";
  ASSERT_GT(SecondsUntilShown(), 0);
  float maxX = 0;
  int jumpsBack = 0;
  float last = Hand().x;
  for (int i = 0; i < 90; ++i) {  // three runs of 0.5 s
    h.Step();
    // A restart drops x by about 3.5 in one frame, while gliding back at 7 units/s would lose only
    // about 0.12 a frame and never pass this threshold.
    if (Hand().x < last - 1) ++jumpsBack;
    last = Hand().x;
    maxX = std::max(maxX, last);
    EXPECT_NEAR(Hand().y, 0, 1e-4f);
  }
  EXPECT_NEAR(maxX, 3.5f, 0.15f);
  // The third run ends right at the last frame, so its jump may fall outside the loop and just two
  // are required.
  EXPECT_GE(jumpsBack, 2);
}

struct StartCase {
  const char* what;
  std::function<void(VXO::Tutorial::TutorialMoveDirection&)> start;
  bool starts;
  engine::Vec3 from;
};

TEST_F(MoveDirection, OnlyKnownDirectionsAndOrientationsStartAHint) {
  const StartCase cases[] = {
      {"vertical", [](auto& d) { d.StartTut(Orientation::Vertical, Gesture::Hold, true, engine::LoopType::Restart); }, true, {0, 3.5f, 0}},
      {"horizontal", [](auto& d) { d.StartTut(Orientation::Horizontal, Gesture::Hold, true, engine::LoopType::Restart); }, true, {-3.5f, 0, 0}},
      {"orientation 2", [](auto& d) { d.StartTut(Orientation(2), Gesture::Hold, true, engine::LoopType::Restart); }, false, {}},
      {"direction 4", [](auto& d) { d.StartTut(Direction(4), Gesture::Hold, true, engine::LoopType::Restart); }, false, {}},
  };
  for (const StartCase& c : cases) {
    // Cleared so that finding it true afterwards proves this start set it.
    tut->isFirstTime = false;
    c.start(*dir);
    EXPECT_EQ(tut->waitUserNoReactCorou.running(), c.starts) << c.what;
    if (!c.starts) continue;
    EXPECT_TRUE(tut->isFirstTime) << c.what;
    ASSERT_GT(SecondsUntilShown(4), 0) << c.what;
    // The tolerance covers a frame or two of travel, as the drag may already have begun when the
    // hand is first seen.
    EXPECT_NEAR(Hand().x, c.from.x, 0.3f) << c.what;
    EXPECT_NEAR(Hand().y, c.from.y, 0.3f) << c.what;
    Touch();
    // The touch starts another wait, which would make running() true for the next case, so the
    // hint is stopped and a frame stepped.
    tut->Stop();
    h.Step();
  }
}

}  // namespace
