/*
 * Checks the life of pooled objects: made idle at start-up, handed out by Spawn, and put back by
 * RecycleAll. PoolScene sets up a template, a target layer and a manager, and the tests then work
 * through ObjectPoolExtensions, which is given only the template and finds the manager by itself.
 * The counts on the manager show whether an instance is idle or in use. The remaining cases cover
 * instances destroyed outside the pool, a template with no pool, and a world with no manager.
 */
#include <gtest/gtest.h>

#include "Frames.h"
#include "common/pool/PoolManager.h"
#include "engine/reflect/Registry.h"

using namespace VXO::Common;
using namespace common_test;

namespace {
// Counts Awake calls, so a test can see whether reuse runs Awake again.
struct DotMark : engine::Component {
  int awakes = 0;
  void Awake() override { ++awakes; }
};
ENGINE_COMPONENT(DotMark);

// A scene with a pool manager whose start-up list pools the dot template.
struct PoolScene {
  // Members are initialized in declaration order, so the world must stay above the objects made
  // from it.
  Frames f;
  engine::Object* dot = f.world.CreateObject("Dot");
  engine::Object* layer = f.world.CreateObject("Layer");
  PoolManager* pm = nullptr;
  // The argument is how many idle instances to make at start-up. With 0 the template still has a
  // pool, but each first spawn has to make a new instance.
  explicit PoolScene(int ahead = 2) {
    dot->AddComponent<DotMark>();
    dot->SetActive(false);  // the template itself stays out of play
    engine::Object* holder = f.world.CreateObject("Pool");
    // Awake waits while the object is inactive. On an active holder it would run inside
    // AddComponent, before the list has an entry.
    holder->SetActive(false);
    pm = holder->AddComponent<PoolManager>();
    pm->startupPools.push_back({ahead, dot});
    holder->SetActive(true);  // Awake now, with the list in place (as a scene load does)
  }
};
}  // namespace

TEST(PoolManager, StartupListMakesIdleInstancesAheadUnderThePool) {
  PoolScene s(3);
  EXPECT_TRUE(s.pm->HasPool(s.dot));
  EXPECT_EQ(s.pm->CountPooled(s.dot), 3);
  EXPECT_EQ(s.pm->transform()->childCount(), 3);
  for (engine::Transform* c : s.pm->transform()->children()) EXPECT_FALSE(c->gameObject()->activeSelf());
}

// Only one instance is made ahead, so the first Spawn takes it and the second has to make another.
// RecycleAll then leaves 2 idle, more than the pool began with. Spawning through a component
// returns the matching component of the new instance.
TEST(PoolManager, SpawnPlacesAnIdleInstanceAndRecycleAllReturnsEveryOne) {
  PoolScene s(1);
  engine::Object* pooled = s.pm->transform()->GetChild(0)->gameObject();
  engine::Object* a = ObjectPoolExtensions::Spawn(s.dot, s.layer->transform(), {1, 2, 10});
  ASSERT_EQ(a, pooled);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->transform()->parent(), s.layer->transform());
  EXPECT_EQ(a->transform()->localPosition(), (engine::Vec3{1, 2, 10}));
  EXPECT_EQ(a->transform()->localRotation(), engine::Quat::Identity());
  DotMark* bMark = ObjectPoolExtensions::Spawn(s.dot->GetComponent<DotMark>(), s.layer->transform(), {3, 0, 0});
  ASSERT_NE(bMark, nullptr);
  engine::Object* b = bMark->gameObject();
  EXPECT_NE(b, a);
  EXPECT_EQ(s.pm->CountSpawned(s.dot), 2);

  ObjectPoolExtensions::RecycleAll(s.dot);
  EXPECT_EQ(s.pm->CountSpawned(s.dot), 0);
  EXPECT_EQ(s.pm->CountPooled(s.dot), 2);
  // Going back means both switching off and moving from the layer to the manager's transform.
  for (engine::Object* o : {a, b}) {
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->transform()->parent(), s.pm->transform());
  }
  // Reused in the order they came back, without being made again.
  EXPECT_EQ(ObjectPoolExtensions::Spawn(s.dot, s.layer->transform(), {}), a);
  EXPECT_EQ(ObjectPoolExtensions::Spawn(s.dot, s.layer->transform(), {}), b);
  // The instance was activated twice but Awake ran once, so per-use set-up can't rely on Awake.
  EXPECT_EQ(a->GetComponent<DotMark>()->awakes, 1);
}

// A destroyed idle instance leaves a dead entry at the front of the pool. Spawn passes over it to
// the second one and drops it, so the idle count goes from 2 to 0, and the next Spawn makes a new
// instance.
TEST(PoolManager, SpawnSkipsAndDropsInstancesDestroyedWhileIdle) {
  PoolScene s(2);
  engine::Object* first = s.pm->transform()->GetChild(0)->gameObject();
  engine::Object* second = s.pm->transform()->GetChild(1)->gameObject();
  s.f.world.DestroyImmediate(first);
  EXPECT_EQ(ObjectPoolExtensions::Spawn(s.dot, s.layer->transform(), {}), second);
  EXPECT_EQ(s.pm->CountPooled(s.dot), 0);
  engine::Object* fresh = ObjectPoolExtensions::Spawn(s.dot, s.layer->transform(), {});
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, second);
  EXPECT_EQ(s.pm->CountSpawned(s.dot), 2);
}

// Two are in use and one is destroyed, so RecycleAll brings back just the survivor and the idle
// count is 1, not 2.
TEST(PoolManager, SpawnedInstancesDestroyedElsewhereAreForgottenByRecycleAll) {
  PoolScene s(0);
  engine::Object* a = ObjectPoolExtensions::Spawn(s.dot, s.layer->transform(), {});
  engine::Object* b = ObjectPoolExtensions::Spawn(s.dot, s.layer->transform(), {});
  s.f.world.DestroyImmediate(a);
  ObjectPoolExtensions::RecycleAll(s.dot);
  EXPECT_EQ(s.pm->CountPooled(s.dot), 1);
  EXPECT_EQ(ObjectPoolExtensions::Spawn(s.dot, s.layer->transform(), {}), b);
}

// The manager exists but has no pool for this template. The copy is placed as usual, and
// RecycleAll leaves it active under its parent.
TEST(PoolManager, ATemplateWithoutAPoolIsPlacedButNeverRecycled) {
  PoolScene s(0);
  engine::Object* other = s.f.world.CreateObject("Other");
  engine::Object* o = ObjectPoolExtensions::Spawn(other, s.layer->transform(), {4, 5, 0});
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->transform()->localPosition(), (engine::Vec3{4, 5, 0}));
  ObjectPoolExtensions::RecycleAll(other);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(o->transform()->parent(), s.layer->transform());
}

TEST(PoolManager, WithoutAPoolManagerSpawnStillPlaces) {
  Frames f;
  engine::Object* tpl = f.world.CreateObject("Tpl");
  engine::Object* parent = f.world.CreateObject("Parent");
  // Guards the premise: with a manager left alive, the test would take the pooled path instead.
  ASSERT_EQ(PoolManager::Instance(), nullptr);
  engine::Object* o = ObjectPoolExtensions::Spawn(tpl, parent->transform(), {1, 1, 1});
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->transform()->parent(), parent->transform());
  ObjectPoolExtensions::RecycleAll(tpl);  // nothing to do, nothing breaks
  EXPECT_TRUE(o->activeSelf());
}
