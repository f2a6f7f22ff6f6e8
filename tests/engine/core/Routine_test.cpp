/*
 * Tests coroutines that a component starts with StartRoutine and the World resumes during Step.
 * Host supplies small routines that wait in different ways and log the frame number at which they
 * go on, so the tests can check the exact frame. A routine runs at once up to its first wait, and
 * ends by finishing, by being stopped, or with its object's deactivation or destruction.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60.0f;

struct Host : Component {
  std::vector<std::string> log;
  int lateUpdates = 0;
  void LateUpdate() override { ++lateUpdates; }

  Routine WaitScaled(float s) {
    log.push_back("begin");
    co_await Seconds{s};
    log.push_back("end@" + std::to_string(world().frameCount()));
  }
  Routine WaitReal(float s) {
    co_await SecondsRealtime{s};
    log.push_back("real@" + std::to_string(world().frameCount()));
  }
  // The count of LateUpdates is logged with the frame, which shows whether the end-of-frame wait
  // resumed before or after them.
  Routine Frames() {
    co_await NextFrame{};
    log.push_back("next@" + std::to_string(world().frameCount()));
    co_await EndOfFrame{};
    log.push_back("eof@" + std::to_string(world().frameCount()) + " late=" + std::to_string(lateUpdates));
  }
  // Has no end of its own, so the tests that use it must stop it or take its object away.
  Routine Forever() {
    for (;;) {
      co_await NextFrame{};
      log.push_back("tick");
    }
  }
  Routine Child() {
    co_await Seconds{0.1f};
    log.push_back("child done");
  }
  // Awaiting a Routine directly runs the child as part of this one; the child needs no
  // StartRoutine call.
  Routine Parent() {
    co_await Child();
    log.push_back("parent after child");
  }
};

Host* MakeHost(World& w) { return w.CreateObject("host")->AddComponent<Host>(); }
}  // namespace

TEST(Routine, RunsAtOnceToItsFirstWait) {
  World w;
  Host* h = MakeHost(w);
  h->StartRoutine(h->WaitScaled(1));
  EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
}

struct WaitCase {
  float seconds;
  long long expectedFrame;
};
class ScaledWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(ScaledWait, EndsOnTheFrameTheTimeIsReached) {
  World w;
  Host* h = MakeHost(w);
  h->StartRoutine(h->WaitScaled(GetParam().seconds));
  // 200 frames are enough for the longest case, which ends on frame 120.
  for (int i = 0; i < 200; ++i) w.Step(kDt);
  ASSERT_EQ(h->log.size(), 2u);
  EXPECT_EQ(h->log[1], "end@" + std::to_string(GetParam().expectedFrame));
}
// The expected frame is seconds times 60: 0.2 gives 12 and 0.5 gives 30. A wait of 0 still ends on
// frame 1 and not at once, because a wait always gives up the current run.
INSTANTIATE_TEST_SUITE_P(Frames, ScaledWait,
                         ::testing::Values(WaitCase{0.0f, 1}, WaitCase{kDt, 1}, WaitCase{0.2f, 12},
                                           WaitCase{0.5f, 30}, WaitCase{2.0f, 120}));

TEST(Routine, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
  World w;
  Host* h = MakeHost(w);
  w.SetTimeScale(0);
  h->StartRoutine(h->WaitScaled(0.2f));
  h->StartRoutine(h->WaitReal(0.2f));
  for (int i = 0; i < 60; ++i) w.Step(kDt);
  // After 60 real frames the real wait ended on frame 12 (0.2 s at 60 a second), while the scaled
  // one has gained no time at all.
  EXPECT_EQ(h->log, (std::vector<std::string>{"begin", "real@12"}));
  w.SetTimeScale(1);
  for (int i = 0; i < 12; ++i) w.Step(kDt);
  // The scaled wait needs its full 12 frames from here, so it ends on 60 + 12 = 72.
  EXPECT_EQ(h->log.back(), "end@72");
}

TEST(Routine, NextFrameAndEndOfFrame) {
  World w;
  Host* h = MakeHost(w);
  h->StartRoutine(h->Frames());  // started outside a frame: frame 0
  w.Step(kDt);
  w.Step(kDt);
  // End-of-frame resumes after the LateUpdates of the same frame.
  EXPECT_EQ(h->log, (std::vector<std::string>{"next@1", "eof@1 late=1"}));
}

TEST(Routine, StopByNameAndHandle) {
  World w;
  Host* h = MakeHost(w);
  RoutineHandle a = h->StartRoutine("tick", h->Forever());
  w.Step(kDt);
  w.Step(kDt);
  // Starting only reaches the first wait and logs nothing, so two Steps give two ticks.
  EXPECT_EQ(h->log.size(), 2u);
  h->StopRoutine("tick");
  EXPECT_FALSE(a.running());
  w.Step(kDt);
  EXPECT_EQ(h->log.size(), 2u);

  RoutineHandle b = h->StartRoutine(h->Forever());
  w.Step(kDt);
  h->StopRoutine(b);
  w.Step(kDt);
  // The second routine adds one tick to the two from before, then the stop holds it there.
  EXPECT_EQ(h->log.size(), 3u);
  EXPECT_EQ(b.state(), RoutineState::Stopped);
}

TEST(Routine, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
  World w;
  Host* h = MakeHost(w);
  RoutineHandle r = h->StartRoutine(h->Forever());
  w.Step(kDt);
  h->gameObject()->SetActive(false);
  EXPECT_FALSE(r.running());
  h->gameObject()->SetActive(true);  // reactivating does not bring it back
  w.Step(kDt);
  EXPECT_EQ(h->log.size(), 1u);

  RoutineHandle r2 = h->StartRoutine(h->Forever());
  w.Destroy(h->gameObject());
  w.Step(kDt);
  EXPECT_FALSE(r2.running());
  w.Step(kDt);  // no resume into a destroyed component
}

TEST(Routine, CannotStartOnAnInactiveObject) {
  World w;
  Host* h = MakeHost(w);
  h->gameObject()->SetActive(false);
  RoutineHandle r = h->StartRoutine(h->Forever());
  EXPECT_FALSE(r.running());
}

TEST(Routine, AwaitingAnotherRoutineWaitsForItsEnd) {
  World w;
  Host* h = MakeHost(w);
  RoutineHandle p = h->StartRoutine(h->Parent());
  for (int i = 0; i < 5; ++i) w.Step(kDt);
  // The child waits 0.1 s, which is six frames; five Steps reach only about 0.083 s.
  EXPECT_TRUE(h->log.empty());
  for (int i = 0; i < 5; ++i) w.Step(kDt);
  // Both lines are in by frame ten, the child's first, and the parent needed no further wait of
  // its own.
  EXPECT_EQ(h->log, (std::vector<std::string>{"child done", "parent after child"}));
  EXPECT_FALSE(p.running());
}

TEST(Routine, UntilResumesWhenThePredicateHolds) {
  World w;
  Host* h = MakeHost(w);
  bool flag = false;
  int after = 0;
  // The coroutine reaches its captures through the lambda object, so r and the captured locals
  // must live for as long as the routine can resume. Calling a temporary lambda here would leave
  // it reading a dead object.
  auto r = [&]() -> Routine {
    co_await Until{[&] { return flag; }};
    ++after;
  };
  h->StartRoutine(r());
  w.Step(kDt);
  w.Step(kDt);
  EXPECT_EQ(after, 0);
  flag = true;
  w.Step(kDt);
  EXPECT_EQ(after, 1);
}

TEST(Routine, StoppingItselfFromInsideIsSafe) {
  World w;
  Host* h = MakeHost(w);
  int steps = 0;
  auto r = [&]() -> Routine {
    for (;;) {
      ++steps;
      // The stop comes while the routine's own body is running, so its frame must survive until
      // the next co_await. Starting makes steps 1, the first Step makes it 2 and stops it, and the
      // four later Steps add nothing.
      if (steps == 2) h->StopAllRoutines();
      co_await NextFrame{};
    }
  };
  h->StartRoutine("self", r());
  for (int i = 0; i < 5; ++i) w.Step(kDt);
  EXPECT_EQ(steps, 2);
}
