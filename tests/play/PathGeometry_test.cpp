#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "play/CustomPath.h"

using engine::Vec3;
using VXO::ActionLib::CustomPath;

namespace {

struct Anchor {
  Vec3 pos, in, out;  // local positions; the handles relative to their anchor
};

class PathGeometry : public ::testing::Test {
 protected:
  // A path under a parent, with anchors and handles as the level baker lays them out.
  CustomPath* MakePath(const std::vector<Anchor>& anchors, std::vector<float> lengths) {
    parent = h.world().CreateObject("Level");
    auto* obj = h.world().CreateObject("Path", parent->transform());
    for (size_t i = 0; i < anchors.size(); ++i) {
      auto* a = h.world().CreateObject("Anchor_" + std::to_string(i), obj->transform());
      a->transform()->SetLocalPosition(anchors[i].pos);
      h.world().CreateObject("HandleIn", a->transform())->transform()->SetLocalPosition(anchors[i].in);
      h.world().CreateObject("HandleOut", a->transform())->transform()->SetLocalPosition(anchors[i].out);
    }
    auto* p = obj->AddComponent<CustomPath>();
    p->pathLengths = lengths;
    p->totalLength = 0;
    for (float l : lengths) p->totalLength += l;
    return p;
  }
  void SetUp() override { engine::Log::Clear(); }

  static void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  }
  static size_t ErrorLines() {
    size_t n = 0;
    for (auto& l : engine::Log::Lines()) n += l.level == engine::LogLevel::Error;
    return n;
  }

  engine::testing::Harness h;
  engine::Object* parent = nullptr;
};

TEST_F(PathGeometry, FractionOfTotalLengthMapsToSegmentAndParameter) {
  CustomPath* p = MakePath({{{0, 0}, {}, {}}, {{10, 0}, {}, {}}, {{40, 0}, {}, {}}}, {10, 30});
  struct Case {
    float t;
    int segment;
    float u;
  } cases[] = {
      {0, 0, 0},           {0.25f, 0, 1},      // exactly on the end of segment 0 stays in it
      {0.5f, 1, 1 / 3.0f}, {1, 1, 1},
      {2, 1, 1},           {-0.1f, 0, -0.4f},  // before the start: the first segment, negative
  };
  for (const Case& c : cases) {
    auto [i, u] = p->GetInforPath(c.t);
    EXPECT_EQ(i, c.segment) << "t = " << c.t;
    EXPECT_NEAR(u, c.u, 1e-5f) << "t = " << c.t;
  }
}

TEST_F(PathGeometry, PositionsFollowTheCubicBetweenAnchorsAndHandles) {
  // Start (0,0) leaving towards (0,10); end (10,0) entered from (10,10): an arch.
  CustomPath* p = MakePath({{{0, 0}, {}, {0, 10}}, {{10, 0}, {0, 10}, {}}}, {10});
  ExpectNear(p->GetPos(0.0f), {0, 0});
  ExpectNear(p->GetPos(1.0f), {10, 0});
  // u = 0.5: (P0 + 3 C0 + 3 C1 + P1) / 8 = ((0 + 0 + 30 + 10) / 8, (0 + 30 + 30 + 0) / 8).
  ExpectNear(p->GetPos(0.5f), {5, 7.5f});
  // Before the start the same polynomial goes on: u = -0.1, s = 1.1.
  const float s = 1.1f, u = -0.1f;
  ExpectNear(p->GetPos(-0.1f), {3 * s * u * u * 10 + u * u * u * 10, 3 * s * s * u * 10 + 3 * s * u * u * 10});
}

TEST_F(PathGeometry, SecondSegmentUsesLeavingAndEnteringHandles) {
  CustomPath* p = MakePath({{{0, 0}, {}, {}}, {{10, 0}, {-5, 0}, {0, 5}}, {{10, 20}, {0, -5}, {}}}, {10, 20});
  // t = 0.5 of 30 = 15: segment 1 at u = 0.25, P0 (10,0), C0 (10,5), C1 (10,15), P1 (10,20).
  auto [i, u] = p->GetInforPath(0.5f);
  EXPECT_EQ(i, 1);
  const float s = 1 - u;
  ExpectNear(p->GetPos(0.5f), {10, 3 * s * s * u * 5 + 3 * s * u * u * 15 + u * u * u * 20});
  ExpectNear(p->GetPos(1, 0.25f), p->GetPos(0.5f));
}

TEST_F(PathGeometry, PositionsMoveWithTheParentWhileLengthsStay) {
  CustomPath* p = MakePath({{{0, 0}, {}, {}}, {{10, 0}, {}, {}}}, {10});
  Vec3 before = p->GetPos(0.5f);
  parent->transform()->SetPosition({3, -2, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  ExpectNear(p->GetPos(0.0f), {3, -2});
  ExpectNear(p->GetPos(0.5f), Vec3{3, -2} + before * 2);
  ExpectNear(p->GetPos(1.0f), {23, -2});
  EXPECT_EQ(p->TotalLength(), 10);
  EXPECT_EQ(p->PathLengths(), std::vector<float>{10});
}

TEST_F(PathGeometry, ZeroLengthSegmentCountsAsItsEndAndIsLoggedOnce) {
  // Only a distance of 0 or less reaches an empty first segment: the start, and the pen's first
  // press, which asks for a point just before the start.
  CustomPath* p = MakePath({{{0, 0}, {}, {}}, {{0, 0}, {}, {}}, {{10, 0}, {}, {}}}, {0, 10});
  for (float t : {0.0f, -0.2f}) {
    auto [i, u] = p->GetInforPath(t);
    EXPECT_EQ(i, 0) << "t = " << t;
    EXPECT_EQ(u, 1.0f) << "t = " << t;
    Vec3 q = p->GetPos(t);
    EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.y) || std::isinf(q.x)) << "t = " << t;
    ExpectNear(q, {0, 0});
  }
  auto [i, u] = p->GetInforPath(0.5f);  // the rest of the path is untouched
  EXPECT_EQ(i, 1);
  EXPECT_NEAR(u, 0.5f, 1e-6f);
  EXPECT_EQ(ErrorLines(), 1u);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "segment 0 has no stored length"));
}

TEST_F(PathGeometry, PathWithoutLengthsAnswersMinusOneAndStaysOnItsObject) {
  CustomPath* p = MakePath({{{1, 1}, {}, {}}}, {});
  parent->transform()->SetPosition({4, 5, 0});
  auto [i, u] = p->GetInforPath(0.3f);
  EXPECT_EQ(i, -1);
  EXPECT_EQ(u, 1.0f);
  ExpectNear(p->GetPos(0.3f), {4, 5});
  p->GetPos(0.6f);
  EXPECT_EQ(ErrorLines(), 1u);
  EXPECT_EQ(p->GetPoint(0)->gameObject()->name(), "Anchor_0");
  EXPECT_EQ(p->GetPoint(1), nullptr);
}

}  // namespace
