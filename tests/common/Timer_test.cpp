/*
 * Checks a countdown that runs on a host component and reports through callbacks. Start reports
 * the full count at once, and after that one tick comes per second of game time as the world is
 * stepped, with done following the tick for zero. Recorder logs the order and time of the
 * callbacks, while other tests just count them. Stopping, pausing, restarting and losing the host
 * are each tried while a countdown is under way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Frames.h"
#include "common/delay/Timer.h"

using VXO::Common::Timer;
using namespace common_test;

namespace {
// Records each notification with the game time it came at (to the nearest tenth of a second).
struct Recorder {
  std::vector<std::string> events;
  Frames& f;
  // The callbacks hold this, so a Recorder must stay in place for as long as the timer can call
  // them.
  explicit Recorder(Frames& fr, Timer& t) : f(fr) {
    t.OnStart = [this] { Add("start"); };
    t.OnTimeChange = [this](int32_t s) { Add("tick " + std::to_string(s)); };
    t.OnDone = [this] { Add("done"); };
  }
  void Add(const std::string& what) {
    char at[16];
    // One decimal hides the frame offset: a start one frame in, at about 0.017 s, reads as 0.0.
    std::snprintf(at, sizeof at, "%.1f", f.world.time());
    events.push_back(what + " @" + at);
  }
};
}  // namespace

// A count of 3 gives four ticks, 3 down to 0, because the first comes with Start. The extra 0.2 s
// leaves room for frame rounding.
TEST(Timer, CountsDownWholeSecondsAndCallsDoneWithZero) {
  Frames f;
  f.Step();  // time starts a frame in, so the timestamps are unambiguous
  Timer t(f.host);
  Recorder r(f, t);
  t.Start(3);
  EXPECT_TRUE(t.IsRunning);
  EXPECT_EQ(t.CurrentTime(), 3);
  f.StepSeconds(3.2f);
  EXPECT_EQ(r.events, (std::vector<std::string>{"start @0.0", "tick 3 @0.0", "tick 2 @1.0", "tick 1 @2.0",
                                                "tick 0 @3.0", "done @3.0"}));
  EXPECT_FALSE(t.IsRunning);
}

// There is no step here, so the three callbacks must come from within Start itself.
TEST(Timer, StartFromZeroIsDoneAtOnce) {
  Frames f;
  Timer t(f.host);
  Recorder r(f, t);
  t.Start(0);
  EXPECT_EQ(r.events, (std::vector<std::string>{"start @0.0", "tick 0 @0.0", "done @0.0"}));
  EXPECT_FALSE(t.IsRunning);
}

// The half second already waited before the pause is not credited. After resuming at 5.5 s the
// next tick needs a full second and comes at 6.5, not 6.0.
TEST(Timer, PauseHoldsTheNextTickUntilASecondAfterItEnds) {
  Frames f;
  Timer t(f.host);
  std::vector<int> ticks;
  std::vector<float> at;
  t.OnTimeChange = [&](int32_t s) {
    ticks.push_back(s);
    at.push_back(f.world.time());
  };
  t.Start(3);
  f.StepSeconds(0.5f);
  t.PauseClock = true;
  f.StepSeconds(5);
  EXPECT_EQ(ticks, (std::vector<int>{3}));
  t.PauseClock = false;  // at 5.5 s
  f.StepSeconds(0.9f);
  EXPECT_EQ(ticks, (std::vector<int>{3}));
  f.StepSeconds(0.2f);
  ASSERT_EQ(ticks, (std::vector<int>{3, 2}));
  EXPECT_NEAR(at[1], 6.5f, 0.05f);
  EXPECT_EQ(t.CurrentTime(), 2);
}

// Ticks 5 and 4 are the two counted. Stop(true) sets the time to 0 without a tick for it, and 6
// more seconds would reveal a countdown still running.
TEST(Timer, StopTrueCallsDoneOnceAndNoMoreTicksFollow) {
  Frames f;
  Timer t(f.host);
  int done = 0, ticks = 0;
  t.OnDone = [&] { ++done; };
  t.OnTimeChange = [&](int32_t) { ++ticks; };
  t.Start(5);
  f.StepSeconds(1.5f);
  t.Stop(true);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t.IsRunning);
  EXPECT_EQ(t.CurrentTime(), 0);
  f.StepSeconds(6);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(ticks, 2);
}

TEST(Timer, StopFalseCallsNothing) {
  Frames f;
  Timer t(f.host);
  int done = 0, ticks = 0;
  t.OnDone = [&] { ++done; };
  t.OnTimeChange = [&](int32_t) { ++ticks; };
  t.Start(2);
  t.Stop(false);
  f.StepSeconds(3);
  EXPECT_EQ(done, 0);
  // The single tick is the one Start sends before Stop is reached.
  EXPECT_EQ(ticks, 1);
}

// Ticks go from 4 straight to 2, so the old countdown has ended; had it gone on, a 3 would appear.
// Start must also clear the pause, or the new count would be held.
TEST(Timer, StartRestartsARunningCountdownAndClearsPause) {
  Frames f;
  Timer t(f.host);
  std::vector<int> ticks;
  t.OnTimeChange = [&](int32_t s) { ticks.push_back(s); };
  t.Start(5);
  f.StepSeconds(1.5f);
  t.PauseClock = true;
  t.Start(2);
  EXPECT_FALSE(t.PauseClock);
  f.StepSeconds(2.2f);
  EXPECT_EQ(ticks, (std::vector<int>{5, 4, 2, 1, 0}));
}

// The timer outlives its host here. The 3 s of stepping exceed the 2 s count, so done would have
// come had the countdown lived on.
TEST(Timer, DestroyedHostEndsTheCountdownSilentlyAndStopStaysSafe) {
  Frames f;
  Timer t(f.host);
  int done = 0;
  t.OnDone = [&] { ++done; };
  t.Start(2);
  f.world.Destroy(f.host->gameObject());
  f.StepSeconds(3);
  EXPECT_EQ(done, 0);
  t.Stop(false);
  t.Start(1);  // the host is gone: logged, nothing runs
  f.StepSeconds(2);
  EXPECT_EQ(done, 0);
}
