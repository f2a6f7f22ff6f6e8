// The walk both automatic pens share, on a chain of unit pieces along x at 10 units a second
// (0.1 s a piece), each piece's end starting the next as the pens do.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "play/CustomPath.h"
#include "play/PathWalker.h"

namespace {

using engine::Vec3;

TEST(PathWalker, CountsWholePiecesAndAShortPathAsOneLoggedOncePerPath) {
  engine::testing::Harness h;
  engine::Log::Clear();
  PathWalker walker(14, 15, "Pen", "walked");
  auto pathOf = [&](float length) {
    auto* p = h.world().CreateObject("Path")->AddComponent<VXO::ActionLib::CustomPath>();
    p->totalLength = length;
    return p;
  };
  struct Case { float length; int32_t pieces; };
  for (Case c : {Case{45, 3}, Case{14, 1}, Case{27.9f, 1}, Case{1e12f, 1000000}})
    EXPECT_EQ(walker.PieceCount(*pathOf(c.length)), c.pieces) << c.length;
  EXPECT_FALSE(engine::Log::Contains("shorter than one piece"));
  auto* shortPath = pathOf(5);
  auto* empty = pathOf(std::nanf(""));
  EXPECT_EQ(walker.PieceCount(*shortPath), 1);
  EXPECT_EQ(walker.PieceCount(*shortPath), 1);
  EXPECT_EQ(walker.PieceCount(*empty), 1);
  int lines = 0;
  for (const auto& l : engine::Log::Lines()) lines += l.text.find("shorter than one piece") != std::string::npos;
  EXPECT_EQ(lines, 2);
  EXPECT_TRUE(engine::Log::Contains("Pen: path 'Path' is 5 long, shorter than one piece of 14; it is walked as one piece"));
}

class WalkerChain : public ::testing::Test {
 protected:
  void SetUp() override {
    pen = h.world().CreateObject("Pen")->transform();
    owner = h.world().CreateObject("Owner");
  }
  float Now() { return h.world().time(); }
  void Walk(int k) {
    walker.MovePiece(move, pen, {float(k), 0, 0}, {float(k + 1), 0, 0}, Now(), owner->life(), [this, k] {
      arrived = k + 1;
      Walk(k + 1);
    });
  }

  engine::testing::Harness h;
  PathWalker walker{1, 10, "Pen", "walked"};
  engine::Tween move;
  engine::Transform* pen = nullptr;
  engine::Object* owner = nullptr;
  int arrived = 0;
};

TEST_F(WalkerChain, APenBehindItsScheduleCatchesUpWithinTheCall) {
  walker.Start(Now() - 0.65f);
  Walk(0);
  EXPECT_EQ(arrived, 6);
  EXPECT_NEAR(pen->position().x, 6.5f, 1e-3f);
  // On schedule from here: one frame moves the pen by one frame's travel.
  h.Step();
  EXPECT_NEAR(pen->position().x, 6.5f + 10 * engine::testing::Harness::kFrame, 1e-3f);
}

TEST_F(WalkerChain, TheCatchUpIsBoundedPerCallAndTheRestIsMadeUpLater) {
  walker.Start(Now() - 100);
  Walk(0);
  EXPECT_EQ(arrived, PathWalker::kMaxCatchUp);
  EXPECT_NEAR(pen->position().x, float(PathWalker::kMaxCatchUp), 1e-3f);
  // The bounded piece plays in real time; its end catches up another bounded run at once.
  ASSERT_TRUE(h.StepUntil([&] { return arrived > PathWalker::kMaxCatchUp; }, 1));
  EXPECT_EQ(arrived, 2 * PathWalker::kMaxCatchUp + 1);
}

TEST_F(WalkerChain, NothingRunsOnceTheOwnerIsGone) {
  walker.Start(Now());
  Walk(0);
  h.world().Destroy(owner);
  h.StepSeconds(0.5f);
  EXPECT_EQ(arrived, 0);
}

}  // namespace
