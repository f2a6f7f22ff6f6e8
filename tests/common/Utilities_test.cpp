/*
 * Checks a persistent callback relay, the waiting and polling done on network state, an object
 * pool and the threshold set on an image. Most tests build a local Frames and drive its world by
 * hand, so time and frames move only when a test steps them. Two settings live outside any world,
 * the assets root and the forced reachability, and a fixture resets each after its test. The pool
 * tests share a small struct that logs what the pool reports as returned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Frames.h"
#include "common/ui/AlphaHit.h"
#include "common/util/CheckInternet.h"
#include "common/util/DDOL.h"
#include "common/util/InternetManager.h"
#include "common/util/ObjectPool.h"
#include "engine/core/Paths.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/Image.h"

using namespace VXO;
using namespace VXO::Common;
using namespace common_test;

namespace {
// Scenes for these tests come from the fixtures folder; the assets root is put back afterwards.
class WithScenes : public ::testing::Test {
 protected:
  // Read while the fixture is being constructed, so it holds the root from before SetUp replaces
  // it.
  std::string saved = engine::Paths::AssetsRoot();
  void SetUp() override { engine::Paths::SetAssetsRoot(TRACETINT_SOURCE_DIR "/tests/common/fixtures"); }
  void TearDown() override { engine::Paths::SetAssetsRoot(saved); }
};

// The comparison adds 0 or 1 per object. Only roots are looked at, so an object of that name
// nested under another is not counted.
int CountNamed(engine::World& w, const char* name) {
  int n = 0;
  for (engine::Object* r : w.AllRoots()) n += r->name() == name;
  return n;
}

class Network : public ::testing::Test {
 protected:
  // The forced state is set through a static call and is not tied to a Frames, so it has to be
  // cleared even when a test stops early at an ASSERT.
  void TearDown() override { engine::Network::Force(std::nullopt); }
};
}  // namespace

using DDOLTest = WithScenes;

TEST_F(DDOLTest, OneRelaySurvivesASceneLoadWithItsSubscribers) {
  Frames f;
  DDOL* a = DDOL::Instance();
  DDOL* b = DDOL::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(CountNamed(f.world, "DDOL"), 1);
  int frames = 0;
  std::vector<bool> pauses;
  int quits = 0;
  a->updateList.Add(Callback<void()>([&] { ++frames; }));
  a->pauseList.Add(Callback<void(bool)>([&](bool p) { pauses.push_back(p); }));
  a->quitList.Add(Callback<void()>([&] { ++quits; }));
  // A control object: it must be gone after the load, which shows that the scene really was
  // replaced and the relay did not survive merely because nothing happened.
  f.world.CreateObject("scene thing");

  ASSERT_TRUE(f.world.LoadScene("Second"));
  EXPECT_EQ(f.world.Find("scene thing"), nullptr);
  EXPECT_EQ(DDOL::Instance(), a);
  EXPECT_EQ(CountNamed(f.world, "DDOL"), 1);

  // Three steps must give exactly three calls: fewer means the subscriber was lost in the load,
  // more means that a second relay is running.
  f.Step(3);
  EXPECT_EQ(frames, 3);
  f.world.NotifyPause(false);
  f.world.NotifyPause(true);
  f.world.NotifyQuit();
  EXPECT_EQ(pauses, (std::vector<bool>{false, true}));
  EXPECT_EQ(quits, 1);
}

TEST(DDOL, ANewWorldGetsItsOwnRelay) {
  DDOL* first;
  {
    Frames f;
    first = DDOL::Instance();
    ASSERT_NE(first, nullptr);
  }
  Frames g;
  DDOL* second = DDOL::Instance();
  ASSERT_NE(second, nullptr);
  // The worlds are compared, not the two relay pointers: the first relay died with its world, and
  // a new one may be given the same address.
  EXPECT_EQ(&second->world(), &g.world);
}

TEST_F(Network, WaitInternetCallsBackOnceTheNetworkIsReachable) {
  engine::Network::Force(engine::Reachability::None);
  Frames f;
  EXPECT_FALSE(InternetManager::IsInternetAvailable());
  int calls = 0;
  InternetManager::WaitInternet(f.host, [&] { ++calls; });
  // Ten frames offline must not use up the wait; the same pending request then fires once after
  // the state changes, with two frames allowed for it to notice.
  f.Step(10);
  EXPECT_EQ(calls, 0);
  engine::Network::Force(engine::Reachability::Mobile);
  EXPECT_TRUE(InternetManager::IsInternetAvailable());
  f.Step(2);
  EXPECT_EQ(calls, 1);
  InternetManager::WaitInternet(f.host, [&] { ++calls; });  // already reachable: at once
  EXPECT_EQ(calls, 2);
}

TEST_F(Network, CheckInternetShowsThePanelWhileOfflineEachSecondOfRealTime) {
  engine::Network::Force(engine::Reachability::LocalNetwork);
  Frames f;
  engine::Object* panel = f.world.CreateObject("No internet");
  // Starts visible so that the first step has something to hide; a local network alone counts as
  // being online.
  panel->SetActive(true);
  auto* check = f.world.CreateObject("check")->AddComponent<CheckInternet>();
  check->NointernetPanel = panel;
  EXPECT_EQ(check->gameObject()->sceneHandle(), engine::World::kDontDestroyOnLoadScene);
  f.Step();
  EXPECT_FALSE(panel->activeSelf());
  engine::Network::Force(engine::Reachability::None);
  f.world.SetTimeScale(0);  // real time drives it
  // Half a second is too short for the next check, while 0.5 + 0.6 = 1.1 seconds passes it. With
  // the time scale at 0, a timer on scaled time would never get there.
  f.StepSeconds(0.5f);
  EXPECT_FALSE(panel->activeSelf());
  f.StepSeconds(0.6f);
  EXPECT_TRUE(panel->activeSelf());
  check->ClosePanel();
  EXPECT_FALSE(panel->activeSelf());
  // The network returns before the next check is due, so the panel closed by hand must stay closed
  // after another 1.1 seconds.
  engine::Network::Force(engine::Reachability::Mobile);
  f.StepSeconds(1.1f);
  EXPECT_FALSE(panel->activeSelf());
}

namespace {
struct PoolFixture {
  // Declared first because the members below are created in its world; members are destroyed in
  // reverse, so the world outlives the pool.
  Frames f;
  engine::Object* prefab = f.world.CreateObject("dot");
  engine::Object* spawner = f.world.CreateObject("spawner");
  ObjectPool pool{prefab, spawner->transform()};
  std::vector<engine::Object*> removed;
  // The callback captures this, so a copied or moved fixture would still report into the
  // original's vector. The tests build it in place.
  PoolFixture() { pool.OnObjRemoved = [this](engine::Object* o) { removed.push_back(o); }; }
};
}  // namespace

TEST(ObjectPool, HandsOutIdleObjectsFirstAndMakesNewOnesUnderTheSpawner) {
  PoolFixture p;
  engine::Object* a = p.pool.GetObjInPool();
  engine::Object* b = p.pool.GetObjInPool();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform()->parent(), p.spawner->transform());
  EXPECT_EQ(p.pool.ListCurrent().size(), 2u);
  engine::Object* elsewhere = p.f.world.CreateObject("elsewhere");
  // Moved away from the spawner first, otherwise the check that RemoveObj puts it back would pass
  // without any reparenting.
  a->transform()->SetParent(elsewhere->transform());
  p.pool.RemoveObj(a);
  EXPECT_EQ(a->transform()->parent(), p.spawner->transform());
  EXPECT_EQ(p.removed, (std::vector<engine::Object*>{a}));
  EXPECT_EQ(p.pool.GetObjInPool(), a);
  EXPECT_EQ(p.pool.ListAvailable().size(), 0u);
}

TEST(ObjectPool, RemoveObjOfAnObjectNotHandedOutDoesNothing) {
  PoolFixture p;
  engine::Object* handed = p.pool.GetObjInPool();
  p.pool.RemoveObj(handed);
  engine::Object* foreign = p.f.world.CreateObject("foreign");
  engine::Object* foreignParent = p.f.world.CreateObject("foreign parent");
  foreign->transform()->SetParent(foreignParent->transform());
  // Forgets the legitimate return of the first object, so whatever appears in the list afterwards
  // comes from the three calls that must do nothing.
  p.removed.clear();
  p.pool.RemoveObj(foreign);
  p.pool.RemoveObj(handed);  // already idle
  p.pool.RemoveObj(nullptr);
  EXPECT_TRUE(p.removed.empty());
  EXPECT_EQ(foreign->transform()->parent(), foreignParent->transform());
  // Still one entry: a second return of the same object must not list it twice, or two callers
  // could be handed the same one.
  EXPECT_EQ(p.pool.ListAvailable().size(), 1u);
  EXPECT_TRUE(p.pool.ListCurrent().empty());
}

TEST(ObjectPool, RemoveAllReturnsInOrderAndDestroyedIdleObjectsAreNotHandedOut) {
  PoolFixture p;
  engine::Object* a = p.pool.GetObjInPool();
  engine::Object* b = p.pool.GetObjInPool();
  engine::Object* c = p.pool.GetObjInPool();
  p.pool.RemoveAllCurrentObj();
  EXPECT_EQ(p.removed, (std::vector<engine::Object*>{a, b, c}));
  // Destroyed while idle at the front of the pool, so the next request has to skip it and give out
  // b.
  p.f.world.DestroyImmediate(a);
  EXPECT_EQ(p.pool.GetObjInPool(), b);
  // With a destroyed and b handed out again, c is the only idle object left. The Ref tells whether
  // it is alive and is read after a step, when the destruction has taken effect.
  engine::Ref<engine::Object> idle = c;
  p.pool.DestroyListAvailable();
  EXPECT_TRUE(p.pool.ListAvailable().empty());
  p.f.Step();
  EXPECT_FALSE(idle);
  engine::Object* fresh = p.pool.GetObjInPool();
  ASSERT_NE(fresh, nullptr);
  // b is still in use, so emptying the idle list must lead to a new object and not to b again.
  EXPECT_NE(fresh, b);
}

TEST(AlphaHit, TransparentPixelsLetTapsThrough) {
  Frames f;
  engine::Object* o = f.world.CreateObject("picture", nullptr, true);
  auto* image = o->AddComponent<engine::Image>();
  o->AddComponent<UIExtend::AlphaHit>();
  EXPECT_FLOAT_EQ(image->alphaHitTestMinimumThreshold, 0.1f);
}
