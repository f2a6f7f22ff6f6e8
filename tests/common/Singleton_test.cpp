/*
 * Checks how the singleton bases find or make their one instance, and what happens on a duplicate,
 * a scene load or a missing template. Each test class derives from a base with itself as the
 * argument, so its instance is separate from the others. The component-based ones live in a Frames
 * world and end with their object, while the plain one needs no world. The resource-based tests
 * run in a fixture that switches the global assets root and puts it back.
 */
#include <gtest/gtest.h>

#include "Frames.h"
#include "common/util/Singleton.h"
#include "common/util/SingletonMono.h"
#include "engine/assets/Resources.h"
#include "engine/core/Paths.h"
#include "engine/reflect/Registry.h"

using namespace VXO::Common;
using namespace common_test;

namespace {
struct Counted : Singleton<Counted> {
  // Static, so it counts constructor runs over the whole process rather than per object.
  static inline int made = 0;
  Counted() { ++made; }
};

struct Manager : SingletonMono<Manager> {
  int awakes = 0;
  void OnAwake() override { ++awakes; }
};
struct Bound : SingletonBind<Bound> {};
struct Free : SingletonFree<Free> {};
struct FreeAlive : SingletonFreeAlive<FreeAlive> {};
struct BoundAlive : SingletonBindAlive<BoundAlive> {};
}  // namespace

// Preload goes through an instance that already exists, and must not construct a second one.
TEST(Singleton, MadeOnceOnFirstAccessAndInitialized) {
  Counted& a = Counted::Instance();
  Counted::Instance().Preload();
  EXPECT_EQ(&a, &Counted::Instance());
  EXPECT_EQ(Counted::made, 1);
  EXPECT_TRUE(a.initialized());
}

// The duplicate is switched off at once, but its object goes only with the next step. The first
// instance keeps its place throughout and doesn't get a second OnAwake.
TEST(SingletonMono, ASecondOneTakesItsObjectAwayAndLeavesTheFirst) {
  Frames f;
  engine::Log::Clear();
  Manager* first = f.world.CreateObject("first")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(first->awakes, 1);
  engine::Object* second = f.world.CreateObject("second");
  // A Ref turns false when its object is destroyed; a raw pointer could not be tested after that.
  engine::Ref<engine::Object> secondRef = second;
  second->AddComponent<Manager>();
  EXPECT_FALSE(second->activeSelf());
  // The message is matched in two parts, which leaves open how the text between them is written.
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "[MonoSingleton] Class ") &&
              engine::Log::Contains("Manager is initialized multiple times"));
  EXPECT_EQ(Manager::Instance(), first);
  f.Step();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(first->awakes, 1);
  // Once the accepted instance is destroyed, Instance() gives null rather than a stale pointer.
  f.world.Destroy(first->gameObject());
  f.Step();
  EXPECT_EQ(Manager::Instance(), nullptr);
}

// This base doesn't create anything: a miss logs an error and returns null. The miss isn't
// remembered, so a component added afterwards is found.
TEST(SingletonBind, FindsTheOneInTheSceneOrLogsAndReturnsNone) {
  Frames f;
  engine::Log::Clear();
  EXPECT_EQ(Bound::Instance(), nullptr);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "[Singleton] Class Bound must be added to scene before run!"));
  Bound* b = f.world.CreateObject("b")->AddComponent<Bound>();
  EXPECT_EQ(Bound::Instance(), b);
}

// The object made on demand goes into an ordinary scene, so it isn't kept across scene loads.
TEST(SingletonFree, MakesAnObjectNamedAfterTheClassWhenNoneExists) {
  Frames f;
  engine::Log::Clear();
  Free* made = Free::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "Free");
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "[Singleton] Class Free not found! Create empty instance"));
  EXPECT_EQ(Free::Instance(), made);
  EXPECT_NE(made->gameObject()->sceneHandle(), engine::World::kDontDestroyOnLoadScene);
}

// The Alive kinds survive whether made on demand or added by hand. The plain Free one is the
// control: it must go with the old scene.
TEST(SingletonFreeAlive, SurvivesASceneLoad) {
  // The assets root is global, so it is saved here and put back once the scene is loaded.
  std::string saved = engine::Paths::AssetsRoot();
  engine::Paths::SetAssetsRoot(TRACETINT_SOURCE_DIR "/tests/common/fixtures");
  Frames f;
  FreeAlive* kept = FreeAlive::Instance();
  BoundAlive* bound = f.world.CreateObject("bound")->AddComponent<BoundAlive>();
  Free* lost = Free::Instance();
  engine::Ref<Free> lostRef = lost;
  ASSERT_TRUE(f.world.LoadScene("Second"));
  engine::Paths::SetAssetsRoot(saved);
  EXPECT_EQ(FreeAlive::Instance(), kept);
  EXPECT_EQ(BoundAlive::Instance(), bound);
  EXPECT_FALSE(lostRef);
}

namespace {
struct Loaded : SingletonResourcesAlive<Loaded> {
  int value = 0;
  // Exposes the value by name so that loaded data can fill it. The default is 0 and the test
  // expects 4, so a bare component would not pass.
  void Fields(engine::FieldVisitor& v) override { v("value", value); }
};
ENGINE_COMPONENT(Loaded);
struct Empty : SingletonResources<Empty> {};
struct Missing : SingletonResources<Missing> {};

// SetUp clears the log so that matches come from the current test. TearDown runs even when an
// ASSERT ends the test early, so the root is put back either way.
class FromResources : public ::testing::Test {
 protected:
  std::string saved = engine::Paths::AssetsRoot();
  void SetUp() override {
    engine::Paths::SetAssetsRoot(TRACETINT_SOURCE_DIR "/tests/common/fixtures");
    engine::Log::Clear();
  }
  void TearDown() override {
    engine::Resources::Clear();
    engine::Paths::SetAssetsRoot(saved);
  }
};
}  // namespace

// The class name picks the template, and the second access returns the same instance instead of
// another copy.
TEST_F(FromResources, InstantiatesTheTemplateNamedAfterTheClassOnce) {
  Frames f;
  Loaded* l = Loaded::Instance();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->value, 4);
  EXPECT_EQ(Loaded::Instance(), l);
  EXPECT_EQ(l->gameObject()->sceneHandle(), engine::World::kDontDestroyOnLoadScene);
}

// The path repeats the class name as folder and file, so Missing looks for
// Prefabs/Missing/Missing. The step afterwards shows that the world still runs after the failed
// lookups.
TEST_F(FromResources, AWrongPathIsLoggedAndGivesNone) {
  Frames f;
  EXPECT_EQ(Missing::Instance(), nullptr);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "[Missing] Wrong resources path: Prefabs/Missing/Missing!"));
  EXPECT_EQ(Empty::Instance(), nullptr);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "[Empty] Wrong resources path: Prefabs/Empty/Empty!"));
  f.Step();
  EXPECT_EQ(f.world.Find("Nothing here"), nullptr);
}
