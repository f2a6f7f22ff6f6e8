/*
 * Checks how local and world poses are worked out through parents, how rotations convert to and
 * from Euler angles in degrees, and how RectTransform ties its position and size to anchors in the
 * parent. Setting a world value must give the matching local one, and a later change to a parent
 * must show in its children. Most expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, WorldPoseComposesParents) {
  World w;
  Transform* p = w.CreateObject("p")->transform();
  Transform* c = w.CreateObject("c", p)->transform();
  p->SetLocalPosition({10, 0, 0});
  p->SetLocalEulerAngles({0, 0, 90});
  p->SetLocalScale({2, 2, 1});
  c->SetLocalPosition({1, 0, 0});
  // Scale comes first, then rotation, then position: (1,0,0) doubles to (2,0,0), turns by 90
  // degrees to (0,2,0), and moves by the parent's 10 to (10,2,0).
  ExpectNear(c->position(), {10, 2, 0});
  ExpectNear(c->lossyScale(), {2, 2, 1});
  EXPECT_NEAR(c->eulerAngles().z, 90, 1e-3);
  c->SetPosition({0, 0, 0});
  // The same steps undone in reverse: the origin less the parent's position is (-10,0,0), turned
  // back by 90 degrees it is (0,10,0), and halved it is (0,5,0).
  ExpectNear(c->localPosition(), {0, 5, 0});
  // A later change of the parent moves the child (cached world pose is refreshed).
  p->SetLocalPosition({0, 0, 0});
  ExpectNear(c->position(), {-10, 0, 0});
}

TEST(Transform, SetParentKeepsOrResetsTheWorldPose) {
  World w;
  Transform* p = w.CreateObject("p")->transform();
  p->SetLocalPosition({5, 5, 0});
  p->SetLocalScale({2, 2, 2});
  Transform* a = w.CreateObject("a")->transform();
  a->SetLocalPosition({1, 1, 0});
  // With true, the local values are rewritten so the object stays where it was: (1 - 5) / 2 gives
  // a local x of -2, and a local scale of 0.5 cancels the parent's 2.
  a->SetParent(p, true);
  ExpectNear(a->position(), {1, 1, 0});
  ExpectNear(a->lossyScale(), {1, 1, 1});

  Transform* b = w.CreateObject("b")->transform();
  b->SetLocalPosition({1, 1, 0});
  b->SetParent(p, false);
  ExpectNear(b->localPosition(), {1, 1, 0});
  // With false, the local values are kept and read in the parent's space: 5 + 2 * 1 = 7.
  ExpectNear(b->position(), {7, 7, 0});
  EXPECT_EQ(p->childCount(), 2);
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  b->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), b);
}

struct EulerCase { Vec3 in; };
class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};
TEST_P(EulerRoundTrip, ReadsBackInZeroTo360) {
  Vec3 e = Quat::Euler(GetParam().in).EulerAngles();
  Vec3 want = GetParam().in;
  // fmod keeps the sign of its input, so a negative angle needs a full turn added: -30 becomes
  // 330.
  auto wrap = [](float a) { a = std::fmod(a, 360.0f); return a < 0 ? a + 360.0f : a; };
  EXPECT_NEAR(e.x, wrap(want.x), 1e-2);
  EXPECT_NEAR(e.y, wrap(want.y), 1e-2);
  EXPECT_NEAR(e.z, wrap(want.z), 1e-2);
}
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{0, 0, 45}}, EulerCase{{0, 0, -30}},
                                           EulerCase{{0, 0, 270}}, EulerCase{{30, 0, 0}}, EulerCase{{0, 60, 0}},
                                           EulerCase{{10, 20, 30}}));

TEST(Transform, RotatingAroundZTurnsXTowardY) {
  Vec3 v = Quat::Euler(0, 0, 90) * Vec3{1, 0, 0};
  ExpectNear(v, {0, 1, 0});
}

TEST(RectTransform, AnchoredPositionIsRelativeToTheAnchorInTheParent) {
  World w;
  Object* root = w.CreateObject("canvas", nullptr, true);
  RectTransform* r = root->rectTransform();
  r->SetSizeDelta({1080, 1920});
  Object* child = w.CreateObject("child", r, true);
  RectTransform* c = child->rectTransform();
  c->SetAnchors({0, 0}, {0, 0});  // bottom-left corner of the parent
  c->SetSizeDelta({100, 50});
  c->SetAnchoredPosition({10, 20});
  // The parent's origin is its centre, so its bottom-left corner lies at (-540, -960), and the
  // anchored offset is added to that.
  ExpectNear(c->localPosition(), {-540 + 10, -960 + 20, 0});
  // Stretched anchors: the size follows the parent.
  c->SetAnchors({0, 0}, {1, 1});
  c->SetSizeDelta({-20, -20});
  // With stretched anchors the size delta is added to the parent's size: 1080 - 20 = 1060, and
  // 1920 - 20 = 1900 for the height.
  EXPECT_FLOAT_EQ(c->size().x, 1060);
  EXPECT_FLOAT_EQ(c->size().y, 1900);
  c->SetAnchoredPosition({0, 0});
  ExpectNear(c->localPosition(), {0, 0, 0});
  // Setting the local position writes back the anchored position.
  c->SetAnchors({0.5f, 1}, {0.5f, 1});
  c->SetLocalPosition({0, 900, 0});
  // The top edge of a parent 1920 high is at 960, so a local y of 900 is 60 below the anchor.
  EXPECT_NEAR(c->anchoredPosition().y, -60, 1e-3);
  // The parent growing moves a top-anchored child with it.
  r->SetSizeDelta({1080, 2000});
  // The anchored -60 is what stays fixed: the top edge is now at 1000, which puts the child at
  // 940.
  EXPECT_NEAR(c->localPosition().y, 940, 1e-3);
}

TEST(Ref, ComparesAndCastsAndReadsEmptyAfterDestroy) {
  World w;
  Object* o = w.CreateObject("o");
  Ref<Transform> t(o->transform());
  Ref<Component> asComponent = t;
  EXPECT_EQ(asComponent.get(), static_cast<Component*>(o->transform()));
  // The cast back down gives a reference equal to the first, as both stand for the same component.
  EXPECT_EQ(RefCast<Transform>(asComponent), t);
  w.DestroyImmediate(o);
  // Destroying the object empties references to its components as well, through the base type too,
  // and an empty reference equals nullptr.
  EXPECT_FALSE(t);
  EXPECT_FALSE(asComponent);
  EXPECT_EQ(t, nullptr);
}
