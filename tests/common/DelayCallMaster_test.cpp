/*
 * Checks the routines that DelayCallMaster builds for delayed, repeated and end-of-frame calls.
 * Each test makes its own Frames world, starts a routine on a component, steps time or frames by
 * hand and compares the calls made with those expected. Step lengths stop a little short of or
 * past a due time, so results do not hang on the exact frame in which a wait ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Frames.h"
#include "common/delay/DelayCallMaster.h"

using VXO::Common::DelayCallMaster;
using namespace common_test;

TEST(DelayCallMaster, WaitAndDoIECallsOnceAfterTheDelay) {
  Frames f;
  int calls = 0;
  f.host->StartRoutine(DelayCallMaster::WaitAndDoIE(0.5f, [&] { ++calls; }));
  f.StepSeconds(0.45f);
  EXPECT_EQ(calls, 0);
  f.StepSeconds(0.1f);
  EXPECT_EQ(calls, 1);
  f.StepSeconds(1);
  EXPECT_EQ(calls, 1);
}

TEST(DelayCallMaster, UnscaledWaitIgnoresTheTimeScale) {
  Frames f;
  // At scale 0 game time stands still, so the scaled wait never ends. The third argument moves the
  // other wait to real time.
  f.world.SetTimeScale(0);
  int scaled = 0, real = 0;
  f.host->StartRoutine(DelayCallMaster::WaitAndDoIE(0.2f, [&] { ++scaled; }));
  f.host->StartRoutine(DelayCallMaster::WaitAndDoIE(0.2f, [&] { ++real; }, true));
  f.StepSeconds(0.5f);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
}

TEST(DelayCallMaster, RepeatCallCountsFromZeroAndCallsAtOnce) {
  Frames f;
  std::vector<int> counts;
  f.host->StartRoutine(DelayCallMaster::RepeatCall(0.5f, [&](int32_t i) { counts.push_back(i); }));
  // The first call comes inside StartRoutine, before any frame is stepped. The waits then end at
  // 0.5 and 1.0 seconds, giving 1 and 2.
  EXPECT_EQ(counts, (std::vector<int>{0}));
  f.StepSeconds(1.05f);
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 2}));
}

TEST(DelayCallMaster, RepeatCallWithoutArgumentsRunsUntilStopped) {
  Frames f;
  int calls = 0;
  auto h = f.host->StartRoutine(DelayCallMaster::RepeatCall(0.25f, [&] { ++calls; }));
  f.StepSeconds(1.05f);
  // Calls fall at 0, 0.25, 0.5, 0.75 and 1.0 seconds.
  EXPECT_EQ(calls, 5);
  f.host->StopRoutine(h);
  f.StepSeconds(1);
  EXPECT_EQ(calls, 5);
}

TEST(DelayCallMaster, RepeatCallTimesMakesExactlyThatManyCallsAndEndsAfterTheLastWait) {
  struct Case { int callTimes; std::vector<int> expected; };
  for (const Case& c : {Case{3, {0, 1, 2}}, Case{1, {0}}, Case{0, {}}, Case{-2, {}}}) {
    Frames f;
    std::vector<int> counts;
    auto h = f.host->StartRoutine(DelayCallMaster::RepeatCall(0.5f, c.callTimes, [&](int32_t i) { counts.push_back(i); }));
    // For three calls this stops at 1.4 seconds: the last call was at 1.0, but its wait lasts
    // until 1.5, so the routine still runs. Zero and negative counts end at once.
    f.StepSeconds(0.5f * float(c.callTimes) - 0.1f);
    EXPECT_EQ(h.running(), c.callTimes > 0) << c.callTimes;
    f.StepSeconds(3);
    EXPECT_EQ(counts, c.expected) << c.callTimes;
    EXPECT_FALSE(h.running()) << c.callTimes;
  }
}

TEST(DelayCallMaster, WaitForFrameLetsThatManyFramesPass) {
  for (int frames : {2, 1, 0, -1}) {
    Frames f;
    long long calledAt = -1;
    long long startedAt = f.world.frameCount();
    f.host->StartRoutine(DelayCallMaster::WaitForFrame([&] { calledAt = f.world.frameCount(); }, frames));
    f.Step(5);
    // Zero or fewer frames means the call happens in the starting frame itself.
    EXPECT_EQ(calledAt, startedAt + (frames > 0 ? frames : 0)) << frames;
  }
}

TEST(DelayCallMaster, WaitForEndOfFrameRunsAfterLateUpdatesOfTheSameFrame) {
  struct Late : engine::Component {
    int late = 0;
    void LateUpdate() override { ++late; }
  };
  Frames f;
  Late* l = f.world.CreateObject("late")->AddComponent<Late>();
  int lateSeen = -1;
  long long frame = -1;
  struct Starter : engine::Component {
    std::function<void()> fn;
    // Starting from Update puts the routine in the middle of a frame, with that frame's LateUpdate
    // still to come. Clearing fn makes it a single start.
    void Update() override {
      if (fn) fn();
      fn = nullptr;
    }
  };
  auto* s = f.world.CreateObject("s")->AddComponent<Starter>();
  f.Step();
  s->fn = [&] {
    s->StartRoutine(DelayCallMaster::WaitForEndOfFrame([&] {
      lateSeen = l->late;
      frame = f.world.frameCount();
    }));
  };
  int lateBefore = l->late;
  f.Step();
  EXPECT_EQ(lateSeen, lateBefore + 1);
  EXPECT_EQ(frame, f.world.frameCount());
}

TEST(DelayCallMaster, DeactivatingTheHostEndsTheRoutineWithoutCallingBack) {
  Frames f;
  int calls = 0;
  f.host->StartRoutine(DelayCallMaster::WaitAndDoIE(0.2f, [&] { ++calls; }));
  f.host->gameObject()->SetActive(false);
  f.StepSeconds(0.5f);
  EXPECT_EQ(calls, 0);
}
