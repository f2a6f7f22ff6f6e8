/*
 * Checks how a camera converts between screen pixels and world points, and which camera counts as
 * the main one. The expected numbers follow from a view of 180 by 320 pixels and a size of 10:
 * half the height, 160 pixels, covers 10 units, so one unit is 16 pixels. Screen y grows upwards.
 */
#include "engine/render/Camera.h"

#include "RenderTestUtil.h"

namespace engine::test {

using CameraTest = RenderFixture;

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
  struct Case { Vec3 camPos; float camAngle; float size; Vec3 world; };
  const Case cases[] = {
      {{0, 0, -10}, 0, 10, {0, 0, 0}},
      {{0, 0, -10}, 0, 10, {3.5f, -7.25f, 0}},
      {{2, -4, -10}, 0, 5, {1, 1, 0}},
      {{1, 1, -10}, 30, 10, {-2, 6, 0}},
  };
  for (const Case& c : cases) {
    camera->transform()->SetPosition(c.camPos);
    camera->transform()->SetEulerAngles({0, 0, c.camAngle});
    camera->orthographicSize = c.size;
    Vec3 s = camera->WorldToScreenPoint(c.world);
    // Passes the depth back in, so the result lies at the original distance.
    Vec3 back = camera->ScreenToWorldPoint({s.x, s.y, s.z});
    EXPECT_NEAR(back.x, c.world.x, 1e-3f);
    EXPECT_NEAR(back.y, c.world.y, 1e-3f);
    EXPECT_NEAR(s.z, c.world.z - c.camPos.z, 1e-3f) << "screen z is the distance in front of the camera";
  }
}

TEST_F(CameraTest, SizeTenShowsTwentyUnitsCentredOnTheCamera) {
  Vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 90, 1e-3f);
  EXPECT_NEAR(centre.y, 160, 1e-3f);
  Vec3 top = camera->WorldToScreenPoint({0, 10, 0});
  EXPECT_NEAR(top.y, 320, 1e-3f);
  // 5.625 units times 16 is 90 pixels, from the centre to the right edge.
  Vec3 right = camera->WorldToScreenPoint({5.625f, 0, 0});
  EXPECT_NEAR(right.x, 180, 1e-3f);
}

TEST_F(CameraTest, RayStartsOnTheCameraPlaneAndLooksForward) {
  // 16 pixels right and 32 down are 1 and -2 units.
  Ray r = camera->ScreenPointToRay({90 + 16, 160 - 32});
  EXPECT_NEAR(r.origin.x, 1, 1e-4f);
  EXPECT_NEAR(r.origin.y, -2, 1e-4f);
  EXPECT_NEAR(r.origin.z, -10, 1e-4f);
  EXPECT_NEAR(r.direction.z, 1, 1e-4f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndHarnessUsesIt) {
  Object* other = h.world().CreateObject("Other");
  other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  camera->transform()->SetPosition({4, 0, -10});
  Vec2 p = h.worldToScreen({4, 0, 0});
  EXPECT_NEAR(p.x, 90, 1e-3f);
  // An inactive camera is passed over, even with the tag.
  camera->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), other->GetComponent<Camera>());
}

}  // namespace engine::test
