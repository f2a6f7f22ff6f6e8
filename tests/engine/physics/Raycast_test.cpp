/*
 * Casts rays at boxes in a World and checks whether, where and how far away they hit. The
 * fixture's Box centres a collider on the given position, one unit wide by default, so the face
 * towards a ray lies half a unit before the centre. No step runs between a change and the next
 * cast, so moving, switching off or destroying a box must show at once.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics3D.h"

namespace engine {
namespace {

class RaycastTest : public ::testing::Test {
 protected:
  BoxCollider* Box(const char* name, Vec3 at, Vec3 size = {1, 1, 1}) {
    Object* o = world_.CreateObject(name);
    o->transform()->SetPosition(at);
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    return b;
  }
  World world_;
};

TEST_F(RaycastTest, AlongPlusZHitsTheNearestBoxInFront) {
  // The far box is created first, so returning the first collider found would fail.
  Box("Far", {0, 0, 10});
  BoxCollider* near = Box("Near", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.2f, -0.3f, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-5);
  EXPECT_NEAR(hit.normal.z, -1, 1e-5);
}

TEST_F(RaycastTest, MissesAndBounds) {
  Box("Block", {0, 0, 5});
  struct Case { const char* what; Vec3 origin, dir; float max; bool hit; };
  const Case cases[] = {
      {"beside the box", {2, 0, 0}, {0, 0, 1}, Physics3D::kInfinity, false},
      {"pointing away", {0, 0, 0}, {0, 0, -1}, Physics3D::kInfinity, false},
      {"too short", {0, 0, 0}, {0, 0, 1}, 4.0f, false},
      {"just long enough", {0, 0, 0}, {0, 0, 1}, 4.6f, true},
      {"starting inside", {0, 0, 5}, {0, 0, 1}, Physics3D::kInfinity, false},
      {"unnormalised direction", {0, 0, 0}, {0, 0, 20}, 4.6f, true},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, Physics3D::kInfinity, false},
      {"along the edge plane", {0.5f, 0, 0}, {0, 0, 1}, Physics3D::kInfinity, true},
  };
  // The front face is at 4.5, so a limit of 4 misses and 4.6 hits. The null argument also shows
  // that a cast works with no place for its result.
  for (const Case& c : cases) EXPECT_EQ(Physics::Raycast(c.origin, c.dir, nullptr, c.max), c.hit) << c.what;
}

TEST_F(RaycastTest, FollowsRotationScaleAndActivation) {
  BoxCollider* b = Box("Turned", {0, 0, 5}, {1, 1, 1});
  b->transform()->SetEulerAngles({0, 0, 45});
  b->transform()->SetLocalScale({4, 1, 2});
  RaycastHit hit;
  // A 45-degree turn puts the long x side across the diagonal.
  EXPECT_TRUE(Physics::Raycast({1.2f, 1.2f, 0}, {0, 0, 1}, &hit));
  // Depth 1 scaled by 2 puts the front face at 5 - 1 = 4. The point (1.2, 1.2) is 1.7 from the
  // centre, within the half length of 2; its mirror image below lies 1.7 across a half width of
  // 0.5.
  EXPECT_NEAR(hit.distance, 4, 1e-4);
  EXPECT_FALSE(Physics::Raycast({1.2f, -1.2f, 0}, {0, 0, 1}));
  b->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  // Switched on again first, so the last miss is due to the destruction alone.
  b->gameObject()->SetActive(true);
  world_.DestroyImmediate(b->gameObject());
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace engine
