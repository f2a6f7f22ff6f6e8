/*
 * Drives a World frame by frame and checks which lifecycle calls reach components, in what order
 * and in which frame. Recorder components append "tag.call" lines to a Journal, which a test
 * compares whole or clears to look at one later phase. Calls caused by activation, enabling or
 * reparenting arrive inside the call that causes them, while Start, the updates and the effect of
 * Destroy wait for Step. Scene loading, search by name and nested builds are checked the same way.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Check.h"
#include "engine/core/World.h"

using namespace engine;
using enginetest::AddRecorder;
using enginetest::Journal;
using enginetest::Recorder;

namespace {
constexpr float kDt = 1.0f / 60.0f;
}

TEST(Lifecycle, FirstFrameRunsAwakeEnableStartUpdateLateInOrder) {
  World w;
  Journal j;
  AddRecorder(w.CreateObject("a"), j, "a");
  // AddRecorder ends its build before it returns, so Awake and OnEnable are already in the journal
  // with no frame run. Start waits for the first Step.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  w.Step(kDt);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
  w.Step(kDt);
  EXPECT_EQ(j.Count("a.Start"), 1);
  EXPECT_EQ(j.Count("a.Update"), 2);
}

TEST(Lifecycle, ObjectMadeDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  World w;
  Journal j;
  Recorder* maker = AddRecorder(w.CreateObject("maker"), j, "m");
  bool made = false;
  maker->onUpdate = [&](Recorder&) {
    // onUpdate runs in every frame, so without this flag the second Step would make another child
    // and blur the order checked below.
    if (made) return;
    made = true;
    AddRecorder(w.CreateObject("child"), j, "c");
  };
  w.Step(kDt);
  // Awake and OnEnable at once, no Start or Update in the frame it was made.
  EXPECT_TRUE(j.Has("c.Awake"));
  EXPECT_TRUE(j.Has("c.OnEnable"));
  EXPECT_FALSE(j.Has("c.Start"));
  EXPECT_FALSE(j.Has("c.Update"));
  EXPECT_FALSE(j.Has("c.LateUpdate"));
  j.lines.clear();
  w.Step(kDt);
  EXPECT_LT(j.IndexOf("c.Start"), j.IndexOf("c.Update"));
  EXPECT_LT(j.IndexOf("c.Start"), j.IndexOf("m.Update"));  // all Starts come before the Updates
}

TEST(Lifecycle, ObjectMadeInStartStartsInTheSameFrame) {
  World w;
  Journal j;
  Recorder* maker = AddRecorder(w.CreateObject("maker"), j, "m");
  // Start calls run ahead of the Updates, so an object made from one still gets its own Start and
  // Update in this frame. One made from an Update has to wait for the next.
  maker->onStart = [&](Recorder&) { AddRecorder(w.CreateObject("late"), j, "l"); };
  w.Step(kDt);
  EXPECT_TRUE(j.Has("l.Start"));
  EXPECT_TRUE(j.Has("l.Update"));
}

TEST(Lifecycle, InactiveObjectWaitsForFirstActivationToAwake) {
  World w;
  Journal j;
  Object* o = w.CreateObject("o");
  // Switched off before the recorder is added, so the end of AddRecorder's build finds nothing to
  // wake and the journal stays empty.
  o->SetActive(false);
  AddRecorder(o, j, "o");
  w.Step(kDt);
  EXPECT_TRUE(j.lines.empty());
  o->SetActive(true);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"o.Awake", "o.OnEnable"}));
  w.Step(kDt);
  EXPECT_TRUE(j.Has("o.Start"));
}

TEST(Lifecycle, NestedActivationFollowsTheParent) {
  World w;
  Journal j;
  Object* parent = w.CreateObject("p");
  Object* child = w.CreateObject("c", parent->transform());
  AddRecorder(child, j, "c");
  w.Step(kDt);
  j.lines.clear();

  parent->SetActive(false);
  // activeSelf is the object's own switch and ignores its parents; activeInHierarchy also needs
  // every ancestor to be on. Lifecycle calls follow the second.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(j.lines, (std::vector<std::string>{"c.OnDisable"}));
  w.Step(kDt);
  EXPECT_FALSE(j.Has("c.Update"));

  // Switching the child off and on while the parent is off changes nothing it can see.
  child->SetActive(false);
  child->SetActive(true);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"c.OnDisable"}));

  parent->SetActive(true);
  EXPECT_EQ(j.lines.back(), "c.OnEnable");
  // The journal was cleared after the first frame, so a count of 0 means Awake did not run a
  // second time.
  EXPECT_EQ(j.Count("c.Awake"), 0);
  w.Step(kDt);
  EXPECT_TRUE(j.Has("c.Update"));
  EXPECT_EQ(j.Count("c.Start"), 0);  // Start ran once, long ago
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
  World w;
  Journal j;
  Object* off = w.CreateObject("off");
  off->SetActive(false);
  Object* o = w.CreateObject("o");
  AddRecorder(o, j, "o");
  // The move alone changes the effective state, so OnDisable arrives inside SetParent with no
  // SetActive on the object and no Step.
  o->transform()->SetParent(off->transform());
  EXPECT_FALSE(o->activeInHierarchy());
  EXPECT_EQ(j.lines.back(), "o.OnDisable");
}

TEST(Lifecycle, DisabledComponentSkipsUpdateButObjectStaysActive) {
  World w;
  Journal j;
  Recorder* r = AddRecorder(w.CreateObject("o"), j, "o");
  w.Step(kDt);
  r->SetEnabled(false);
  EXPECT_EQ(j.lines.back(), "o.OnDisable");
  j.lines.clear();
  w.Step(kDt);
  EXPECT_TRUE(j.lines.empty());
  r->SetEnabled(true);
  // Enabling, like disabling, reports at once, before the next frame runs.
  EXPECT_EQ(j.lines.back(), "o.OnEnable");
}

TEST(Destroy, TakesEffectAtTheEndOfTheFrameAndEmptiesReferences) {
  World w;
  Journal j;
  Object* victim = w.CreateObject("victim");
  Object* child = w.CreateObject("child", victim->transform());
  Recorder* vr = AddRecorder(victim, j, "v");
  AddRecorder(child, j, "c");
  Ref<Object> ref(victim);
  Ref<Recorder> compRef(vr);
  Ref<Transform> childRef(child->transform());

  // Made after the victim, so the victim's Update has already run when the killer's does. That
  // gives the single v.Update counted at the end.
  Recorder* killer = AddRecorder(w.CreateObject("killer"), j, "k");
  bool stillThereInLateFrame = false;
  killer->onUpdate = [&](Recorder&) {
    // The killer outlives the victim and updates again in the second Step, when the reference is
    // already empty and get() has nothing to destroy.
    if (!ref) return;
    w.Destroy(ref.get());
    // Read straight after Destroy, in the same Update: both references still hold, because the
    // call only marks the object for removal later in the frame.
    stillThereInLateFrame = bool(ref) && bool(compRef);
  };
  w.Step(kDt);
  EXPECT_TRUE(stillThereInLateFrame);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(compRef);
  // Only the parent was destroyed, yet the reference to the child's transform empties too, as
  // destruction takes the whole subtree.
  EXPECT_FALSE(childRef);
  EXPECT_EQ(w.Find("victim"), nullptr);
  EXPECT_EQ(w.Find("child"), nullptr);
  EXPECT_LT(j.IndexOf("v.OnDisable"), j.IndexOf("v.OnDestroy"));
  EXPECT_TRUE(j.Has("c.OnDestroy"));
  w.Step(kDt);  // nothing dangles: the world keeps running
  EXPECT_EQ(j.Count("v.Update"), 1);
}

TEST(Destroy, DestroyingAComponentLeavesTheObject) {
  World w;
  Journal j;
  Object* o = w.CreateObject("o");
  Recorder* r = AddRecorder(o, j, "o");
  Ref<Recorder> ref(r);
  // Called outside a frame, so the removal happens in the Step that follows. Only the component
  // goes; its object can still be found by name.
  w.Destroy(r);
  w.Step(kDt);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(j.Has("o.OnDestroy"));
  EXPECT_NE(w.Find("o"), nullptr);
}

TEST(Destroy, OnDestroyMayDestroyMore) {
  World w;
  Journal j;
  Object* a = w.CreateObject("a");
  Object* b = w.CreateObject("b");
  Ref<Object> bref(b);
  struct Chain : Component {
    Object* next = nullptr;
    // Runs while the world is already working through its destroyed objects, so the request for
    // next arrives in the middle of that pass. One Step must clear both a and b, which means the
    // pass has to pick up requests added while it runs.
    void OnDestroy() override { if (next) world().Destroy(next); }
  };
  a->AddComponent<Chain>()->next = b;
  w.Destroy(a);
  w.Step(kDt);
  EXPECT_FALSE(bref);
}

TEST(Scenes, DontDestroyOnLoadSurvivesASceneSwitch) {
  World w;
  // The builder is static, so it is shared by every World and outlives this one; the test sets it
  // back to null at its end to keep it out of other tests. Returning false tells LoadScene that
  // the name is unknown.
  World::SetSceneBuilder([](World& world, const std::string& name) {
    if (name == "missing") return false;
    world.CreateObject("from " + name);
    return true;
  });
  Object* keep = w.CreateObject("keep");
  w.DontDestroyOnLoad(keep);
  w.CreateObject("lose");
  std::vector<std::string> loaded;
  w.sceneLoaded.push_back([&](const Scene& s) { loaded.push_back(s.name); });

  ASSERT_TRUE(w.LoadScene("Next"));
  EXPECT_NE(w.Find("keep"), nullptr);
  EXPECT_EQ(w.Find("lose"), nullptr);
  EXPECT_NE(w.Find("from Next"), nullptr);
  EXPECT_EQ(w.activeScene().name, "Next");

  // A failed load must be decided before the old scene is torn down. It also does not call
  // sceneLoaded, so loaded still holds just "Next".
  EXPECT_FALSE(w.LoadScene("missing"));  // the current scene stays
  EXPECT_NE(w.Find("from Next"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Next"}));

  auto op = w.LoadSceneAsync("Third");
  // The load only advances inside Step, so it cannot be done yet. The loop below stops after 10
  // frames, so a load that never finishes fails the test and does not hang it.
  EXPECT_FALSE(op->isDone);
  for (int i = 0; i < 10 && !op->isDone; ++i) w.Step(kDt);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->succeeded);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_NE(w.Find("from Third"), nullptr);
  World::SetSceneBuilder(nullptr);
}

TEST(Find, SearchesInHierarchyOrderIncludingInactive) {
  World w;
  Object* a = w.CreateObject("a");
  Object* b = w.CreateObject("b", a->transform());
  w.CreateObject("target", b->transform())->SetActive(false);
  Object* second = w.CreateObject("target");
  Object* found = w.Find("target");
  ASSERT_NE(found, nullptr);
  // The walk goes depth first: a, b, the nested target, then the second root. The nested one wins
  // although it is inactive, so a caller may get an object that is switched off.
  EXPECT_NE(found, second);  // the nested one comes first in hierarchy order
  EXPECT_EQ(a->transform()->Find("b/target")->gameObject(), found);
  EXPECT_EQ(a->transform()->Find("b/none"), nullptr);
}

TEST(Lifecycle, ObjectsOfAnInnerBuildWakeWhenTheOuterBuildEnds) {
  World w;
  Journal j;
  Object* holder = w.CreateObject("holder");
  // Builds nest, and waking is put off until the outermost one ends. The inner object hangs under
  // holder, not under outer, so the world must remember it from the inner EndBuild: a walk down
  // from outer alone would never reach it.
  w.BeginBuild();
  Object* outer = w.CreateObject("outer");
  w.BeginBuild();
  Object* inner = w.CreateObject("inner", holder->transform());  // not under the outer root
  inner->AddComponent<Recorder>()->journal = &j;
  inner->GetComponent<Recorder>()->tag = "i";
  w.EndBuild({inner});
  EXPECT_TRUE(j.lines.empty());  // still inside the outer build
  w.EndBuild({outer});
  EXPECT_EQ(j.lines, (std::vector<std::string>{"i.Awake", "i.OnEnable"}));
}

TEST(Destroy, ManyObjectsGoInOneFrame) {
  World w;
  std::vector<Ref<Object>> refs;
  for (int i = 0; i < 3000; ++i) {
    Object* o = w.CreateObject("o");
    // These recorders get no journal, so their lifecycle calls write nothing.
    o->AddComponent<Recorder>();
    refs.emplace_back(o);
  }
  w.Step(kDt);
  // All 3000 requests are made outside a frame, so a single Step has to carry them out together.
  for (auto& r : refs) w.Destroy(r.get());
  w.Step(kDt);
  for (auto& r : refs) ASSERT_FALSE(r);
  EXPECT_EQ(w.ObjectCount(), 0u);
  Journal j;
  AddRecorder(w.CreateObject("after"), j, "a");  // the update list is still sound after compaction
  w.Step(kDt);
  EXPECT_EQ(j.Count("a.Update"), 1);
}

// Asking for the world when none exists, or ending a build never begun, is the caller's mistake.
// Only checked builds define what then happens, so only they hold this test.
#if ENGINE_CHECKS_ON
TEST(WorldDeathTest, MisuseStopsWithTheReasonInCheckedBuilds) {
  // This style runs the test program afresh for each death statement, so the child process does
  // not depend on threads alive in the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // World::Get can only fail as expected below while no world is alive, so this must come before
  // the local World is made.
  ASSERT_EQ(World::Current(), nullptr);
  EXPECT_DEATH(World::Get(), "no engine::World exists");
  World w;
  EXPECT_DEATH(w.EndBuild({}), "EndBuild without its BeginBuild");
}
#endif
