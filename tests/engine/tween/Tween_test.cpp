/*
 * Steps a world frame by frame and checks what tweens have written, which callbacks have run and
 * whether their handles are still active. The arithmetic rests on 60 frames to the second, so 0.5
 * s is 30 frames, and many tests stop one frame short of an edge before stepping over it. Values
 * come from the target's transform or from a captured variable, and callbacks report through
 * locals captured by reference, which have to outlive the tween. Most tests animate the fixture's
 * `tr` and make a second object where tweens must be told apart. Final values are compared
 * exactly, because a finished tween must land on its end value, while values on the way get a
 * tolerance.
 */
#include <cmath>
#include <functional>

#include "TweenFixture.h"
#include "engine/core/Time.h"

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Vec2;
using engine::Vec3;
using tweentest::kFrame;

namespace {

class TweenBasics : public tweentest::TweenTest {};

TEST_F(TweenBasics, ReachesTheEndValueExactlyOnItsLastFrame) {
  struct Case { float duration; int frames; };
  // A duration that is no whole number of frames rounds up: 0.26 s is 15.6 frames, so the tween is
  // still running after 15 and ends on the 16th.
  for (Case c : {Case{0.5f, 30}, Case{1.0f, 60}, Case{0.25f, 15}, Case{0.3f, 18}, Case{0.26f, 16}}) {
    SCOPED_TRACE(c.duration);
    tr->SetPosition({0, 0, 0});
    int completions = 0;
    Tween t = Tween::Move(tr, {3, 4, 0}, c.duration).OnComplete([&] { ++completions; });
    // Stopping one frame short catches a tween that ends early; the single frame after it catches
    // one that ends late.
    Frames(c.frames - 1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_NE(tr->position(), (Vec3{3, 4, 0}));
    Frames(1);
    EXPECT_EQ(tr->position(), (Vec3{3, 4, 0}));
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completions, 1);
    // The extra frames would show a completion that fires again after the tween has ended.
    Frames(3);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenBasics, DefaultEaseIsOutQuad) {
  Tween first = Tween::LocalMoveX(tr, 1, 0.5f);
  Frames(15);
  // Out-quad at half time gives 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5.
  EXPECT_NEAR(X(), 0.75f, 1e-4f);
  first.Kill();
  // The killed tween left x at 0.75 and this one starts from there, so half-way to 0 it reads
  // 0.375.
  Tween::LocalMoveX(tr, 0, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(X(), 0.375f, 1e-4f);
}

TEST_F(TweenBasics, ZeroDurationSetsTheEndAtTheNextStep) {
  bool done = false;
  Tween::LocalMoveY(tr, -1500, 0).OnComplete([&] { done = true; });
  // Creating the tween writes nothing, even with no time to run; value and callback both wait for
  // the next step.
  EXPECT_EQ(tr->localPosition().y, 0);
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_EQ(tr->localPosition().y, -1500);
  EXPECT_TRUE(done);
}

TEST_F(TweenBasics, LoopsRestartYoyoAndIncremental) {
  // `at45` is x after 45 frames, `end` is x when all loops are done, and `frames` is 30 for each
  // loop.
  struct Case { LoopType type; int loops; float at45; float end; int frames; };
  const Case cases[] = {
      {LoopType::Restart, 3, 0.5f, 1, 90},
      {LoopType::Yoyo, 2, 0.5f, 0, 60},
      {LoopType::Yoyo, 3, 0.5f, 1, 90},
      {LoopType::Incremental, 3, 1.5f, 3, 90},
  };
  for (const Case& c : cases) {
    // Packs type and loop count into one number for the failure message: a type numbered 1 with 3
    // loops would show as 13.
    SCOPED_TRACE(int(c.type) * 10 + c.loops);
    tr->SetLocalPosition({0, 0, 0});
    int steps = 0, completions = 0;
    Tween t = Tween::LocalMoveX(tr, 1, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completions; });
    Frames(45);  // 0.75 s: half-way through the second loop
    // Half-way through the second loop, Restart is at 0.5 going up and Yoyo at 0.5 coming back,
    // while Incremental has kept the first loop's 1 and reads 1.5.
    EXPECT_NEAR(X(), c.at45, 1e-4f);
    EXPECT_EQ(steps, 1);
    // Brings the total to one frame before the end, for example 45 + 44 = 89 of 90.
    Frames(c.frames - 45 - 1);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_EQ(X(), c.end);
    // The last loop counts as a step too, so three loops give three step callbacks besides the one
    // completion.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenBasics, EndlessYoyoRunsUntilKilledAndStaysWhereItWas) {
  bool completed = false, killed = false;
  Tween t = Tween::LocalScale(tr, 1.2f, 0.4f)
                .SetLoops(-1, LoopType::Yoyo)
                .OnComplete([&] { completed = true; })
                .OnKill([&] { killed = true; });
  Frames(600);
  EXPECT_TRUE(t.IsPlaying());
  // 600 frames are 10 s, or 25 loops of 0.4 s. That falls right on a loop's edge, so one loop
  // fewer is accepted for rounding.
  EXPECT_GE(t.CompletedLoops(), 24);
  // The value at the kill depends on where the loop stood, so it is remembered here and compared
  // later, not computed.
  float scale = tr->localScale().x;
  EXPECT_GE(scale, 1.0f);
  EXPECT_LE(scale, 1.2f);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(killed);
  Frames(10);
  EXPECT_EQ(tr->localScale().x, scale);
  EXPECT_FALSE(completed);
  t.Complete();  // inert handle
  EXPECT_EQ(tr->localScale().x, scale);
}

TEST_F(TweenBasics, CompletingAnEndlessLoopShowsTheForwardEnd) {
  Tween t = Tween::LocalMoveX(tr, 2, 0.5f).SetLoops(-1, LoopType::Yoyo);
  Frames(40);  // on its way back
  // The callback is attached to a tween that is already running and must still be called.
  bool done = false;
  t.OnComplete([&] { done = true; });
  t.Complete();
  // An endless yoyo has no last loop to take its end from. Completing it lands on 2, the end of a
  // forward run, although it was heading for 0.
  EXPECT_EQ(X(), 2);
  EXPECT_TRUE(done);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, DelayWaitsThenStartsFromTheValueAtThatMoment) {
  Tween t = Tween::LocalMoveX(tr, 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(20);
  EXPECT_EQ(X(), 0);
  tr->SetLocalPosition({5, 0, 0});  // moved by someone else during the delay
  // Ten frames use up the rest of the 30-frame delay and fifteen are half of the run. From 5 to 10
  // that gives 7.5; a start value taken at creation would give 5.
  Frames(10 + 15);
  EXPECT_NEAR(X(), 7.5f, 1e-3f);
  Frames(15);
  EXPECT_EQ(X(), 10);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, UnscaledTweensRunWhileTimeIsStopped) {
  engine::Object* other = world.CreateObject("other");
  world.SetTimeScale(0);
  Tween scaled = Tween::LocalMoveX(tr, 1, 0.5f);
  Tween real = Tween::LocalMoveX(other->transform(), 1, 0.5f).SetUnscaledTime();
  int delayed = 0;
  Tween::Delay(0.2f, [&] { ++delayed; }, /*unscaled=*/true);
  // At time scale 0 these frames are still 0.5 s of real time: enough to finish `real` and to fire
  // the 0.2 s delay once, while `scaled` gets no time at all.
  Frames(30);
  EXPECT_EQ(X(), 0);
  EXPECT_TRUE(scaled.IsActive());
  EXPECT_EQ(other->transform()->localPosition().x, 1);
  EXPECT_FALSE(real.IsActive());
  EXPECT_EQ(delayed, 1);
  world.SetTimeScale(2);
  // At double speed 15 frames are worth 0.5 s, the whole of the scaled tween, which shows that it
  // lost nothing while time stood still.
  Frames(15);
  EXPECT_EQ(X(), 1);
}

TEST_F(TweenBasics, KillKeepsTheValueAndCompleteJumpsToTheEnd) {
  int completions = 0;
  Tween a = Tween::LocalMoveX(tr, 1, 1).OnComplete([&] { ++completions; });
  Frames(30);
  float mid = X();
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 1);
  a.Kill();
  Frames(30);
  // Half a second more would have finished the tween, so an unchanged x shows that the kill really
  // stopped it.
  EXPECT_EQ(X(), mid);
  EXPECT_EQ(completions, 0);

  Tween b = Tween::LocalMoveX(tr, 4, 1).OnComplete([&] { ++completions; });
  Frames(10);
  // With `complete` set, the kill goes to the end value and runs the completion once; the 60
  // frames afterwards must not run it again.
  b.Kill(/*complete=*/true);
  EXPECT_EQ(X(), 4);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(b.IsActive());
  Frames(60);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenBasics, CompletingBeforeTheDelayEndsStillEndsOnTheEndValue) {
  bool started = false;
  Tween t = Tween::LocalMoveX(tr, 3, 1).SetDelay(2).OnStart([&] { started = true; });
  Frames(5);
  // Five frames are far inside the 2 s delay, so the tween has not begun. Completing it must still
  // run the start callback and then write the end value.
  t.Complete();
  EXPECT_TRUE(started);
  EXPECT_EQ(X(), 3);
}

TEST_F(TweenBasics, KillByTargetStopsOnlyThatTargetsTweens) {
  engine::Object* other = world.CreateObject("other");
  int completions = 0;
  Tween::LocalMoveX(tr, 1, 1).OnComplete([&] { ++completions; });
  Tween::LocalScale(tr, 2, 1).OnComplete([&] { ++completions; });
  Tween keep = Tween::LocalMoveX(other->transform(), 1, 1);
  Frames(10);
  // The returned count covers the move and the scale on `tr`, but not the tween on the other
  // object. Without `complete` no callback runs.
  EXPECT_EQ(Tween::KillTweensOf(tr), 2);
  EXPECT_FALSE(Tween::IsTweening(tr));
  EXPECT_TRUE(Tween::IsTweening(other->transform()));
  EXPECT_TRUE(keep.IsActive());
  EXPECT_EQ(completions, 0);

  // By object: its transform's tweens go too; completing runs their callbacks.
  Tween::LocalMoveX(tr, 5, 1).OnComplete([&] { ++completions; });
  EXPECT_EQ(Tween::KillTweensOf(obj, /*complete=*/true), 1);
  EXPECT_EQ(X(), 5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenBasics, KillAllStopsEverything) {
  engine::Object* other = world.CreateObject("other");
  Tween a = Tween::LocalMoveX(tr, 1, 1);
  Tween b = Tween::LocalMoveX(other->transform(), 1, 1).SetLoops(-1);
  Tween c = Tween::Value(0, 1, 1, [](float) {});
  // The three include an endless tween and one that has no target, only a setter.
  EXPECT_EQ(Tween::KillAll(), 3);
  EXPECT_FALSE(a.IsActive() || b.IsActive() || c.IsActive());
  EXPECT_EQ(tweens().ActiveCount(), 0u);
  Frames(5);
  // The tween was killed before its first frame, so x never left 0.
  EXPECT_EQ(X(), 0);
}

TEST_F(TweenBasics, ACompletionMayKillEverythingAndStartAfresh) {
  engine::Object* other = world.CreateObject("other");
  Tween later = Tween::LocalMoveX(other->transform(), 1, 1);
  // Declared out here because the callback assigns it and the test reads it after the callback has
  // returned.
  Tween fresh;
  Tween::LocalMoveX(tr, 1, 0.1f).OnComplete([&] {
    EXPECT_EQ(Tween::KillAll(), 1);  // `later`; the finishing tween is no longer counted
    fresh = Tween::LocalMoveY(tr, 1, 0.1f);
  });
  // The 0.1 s tween ends on the sixth frame, and its completion runs inside that step, while the
  // tweens are being worked through.
  Frames(6);
  EXPECT_FALSE(later.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  Frames(6);
  // The replacement got no time from the frame that made it, so it needs six full frames of its
  // own to bring y to 1.
  EXPECT_EQ(tr->localPosition(), (Vec3{1, 1, 0}));
}

TEST_F(TweenBasics, ATweenDiesSilentlyWithItsTarget) {
  int updates = 0, completions = 0;
  Tween t = Tween::LocalMoveX(tr, 1, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
  Frames(10);
  int before = updates;
  world.Destroy(obj);  // takes effect at the end of the frame, after the tween phase
  Frames(1);
  // The object still exists during this frame's tween phase, so exactly one more update is due
  // before it goes.
  EXPECT_EQ(updates, before + 1);
  Frames(60);
  EXPECT_EQ(updates, before + 1);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenBasics, ATargetDestroyedImmediatelyByAnotherTweensCallbackIsNotTouched) {
  engine::Object* victim = world.CreateObject("victim");
  engine::Transform* vt = victim->transform();
  bool reached = false;
  // Made before the tween on `vt` so that its setter runs first within a frame. Clearing `victim`
  // keeps later calls from destroying the object twice.
  Tween::Value(0, 1, 1, [&](float) {
    if (victim) world.DestroyImmediate(victim);
    victim = nullptr;
  });
  Tween t = Tween::LocalMoveX(vt, 1, 1).OnUpdate([&] { reached = true; });
  Frames(3);
  // The update callback must not run even once, since the target is gone before its tween has its
  // turn in that frame.
  EXPECT_FALSE(reached);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, ShortestWayRotationCrossesZero) {
  tr->SetLocalEulerAngles({0, 0, 350});
  Tween::LocalRotate(tr, {0, 0, 10}, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  // Half-way from 350 to 10 by the short way is 0. `DeltaAngle` is used because the angle may read
  // as 0 or as just under 360.
  EXPECT_NEAR(engine::DeltaAngle(tr->localEulerAngles().z, 0), 0, 1e-3f);
  Frames(15);
  EXPECT_NEAR(engine::DeltaAngle(tr->localEulerAngles().z, 10), 0, 1e-3f);

  // 270 is reached by turning back 90 degrees, not forward 270.
  tr->SetLocalEulerAngles({0, 0, 0});
  Tween::Rotate(tr, {0, 0, 270}, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  // Turning back 90 degrees passes -45, that is 315, at half time; going forward it would be at
  // 135.
  EXPECT_NEAR(engine::DeltaAngle(tr->eulerAngles().z, 315), 0, 1e-3f);
}

TEST_F(TweenBasics, FastBeyond360TurnsAsManyTimesAsAsked) {
  // The angle read back wraps and ends where it began after two full turns, so the end value alone
  // proves nothing. The turning is summed from frame to frame instead.
  float maxStep = 0, travelled = 0, last = 0;
  Tween::LocalRotate(tr, {0, 0, 720}, 1, engine::RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .OnUpdate([&] {
        float z = tr->localEulerAngles().z;
        float d = engine::DeltaAngle(last, z);
        maxStep = std::max(maxStep, std::fabs(d));
        travelled += d;
        last = z;
      });
  Frames(60);
  EXPECT_NEAR(travelled, 720, 1e-2f);
  // 720 degrees over 60 frames are 12 a frame. That is well below 180, so the shortest difference
  // between two frames is the real step.
  EXPECT_NEAR(maxStep, 12, 1e-2f);
}

TEST_F(TweenBasics, StepHandsBackTheTimeItDidNotUse) {
  float v = -1;
  Tween t = Tween::Value(0, 1, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear);
  // All of the 0.4 s is used, so nothing is handed back, and v stands at 0.4 / 0.5 = 0.8.
  EXPECT_EQ(t.Step(0.4f), 0);
  EXPECT_NEAR(v, 0.8f, 1e-6f);
  // Only 0.1 s of the run was left, so 0.2 s of the 0.3 s comes back for the caller to spend
  // elsewhere.
  EXPECT_NEAR(t.Step(0.3f), 0.2f, 1e-6f);
  EXPECT_EQ(v, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, RelativeEndsCountFromTheStart) {
  tr->SetLocalPosition({1, 0, 0});
  Tween::LocalMoveX(tr, 2, 0.5f).SetRelative();
  Frames(30);
  // The 2 is a distance here, not a place: 1 + 2 = 3.
  EXPECT_EQ(X(), 3);
}

TEST_F(TweenBasics, AGivenStartIsShownAtOnce) {
  tr->SetLocalScale({1, 1, 1});
  Tween::LocalScale(tr, 1, 0.4f).SetFrom(Vec3{0, 0, 0}).SetDelay(0.2f).SetEase(Ease::OutBack);
  EXPECT_EQ(tr->localScale(), (Vec3{0, 0, 0}));
  // The delay is 12 frames long, so after 11 the scale must still be the given start.
  Frames(11);
  EXPECT_EQ(tr->localScale(), (Vec3{0, 0, 0}));
  // Frame 30 is 18 frames into a run of 24, three quarters through, where the ease is above its
  // end value.
  Frames(19);
  EXPECT_GT(tr->localScale().x, 1.0f);  // out-back overshoots on the way
  Frames(6);
  EXPECT_EQ(tr->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenBasics, PausePlayRewindRestart) {
  Tween t = Tween::LocalMoveX(tr, 1, 1).SetEase(Ease::Linear);
  Frames(30);
  t.Pause();
  float held = X();
  Frames(30);
  EXPECT_EQ(X(), held);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Frames(15);
  // The 30 paused frames do not count: 30 + 15 frames of play are 0.75 s, and `Elapsed` agrees.
  EXPECT_NEAR(X(), 0.75f, 1e-4f);
  EXPECT_NEAR(t.Elapsed(), 0.75f, 1e-4f);
  EXPECT_EQ(t.Duration(), 1);
  t.Rewind();
  EXPECT_EQ(X(), 0);
  // Rewinding also leaves the tween standing, so these frames change nothing until `Restart` sets
  // it going from 0.
  Frames(10);
  EXPECT_EQ(X(), 0);
  t.Restart();
  Frames(30);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
}

TEST_F(TweenBasics, ATweenMadeByACompletionStartsOnTheNextFrame) {
  std::vector<float> seen;
  Tween::LocalMoveX(tr, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    Tween::LocalMoveX(tr, 2, 0.5f).SetEase(Ease::Linear).OnUpdate([&] { seen.push_back(X()); });
  });
  Frames(30);
  EXPECT_EQ(X(), 1);
  EXPECT_TRUE(seen.empty());
  Frames(1);
  ASSERT_EQ(seen.size(), 1u);
  // One linear frame out of 30 on the way from 1 to 2. Had the new tween also run in the frame
  // that made it, this would read 1 + 2/30.
  EXPECT_NEAR(seen[0], 1 + 1.0f / 30, 1e-4f);
  Frames(29);
  EXPECT_EQ(X(), 2);
}

TEST_F(TweenBasics, JumpArcsAndLandsOnTheEnd) {
  tr->SetPosition({0, 0, 0});
  float peak = -1;
  Tween::Jump(tr, {4, 0, 0}, 3, 1, 1).SetEase(Ease::Linear).OnUpdate([&] { peak = std::max(peak, tr->position().y); });
  Frames(30);
  EXPECT_NEAR(tr->position().x, 2, 1e-4f);
  // With one hop the top of the arc, 3 high, comes at half time, when x is half-way too.
  EXPECT_NEAR(tr->position().y, 3, 1e-4f);
  Frames(30);
  EXPECT_EQ(tr->position(), (Vec3{4, 0, 0}));
  EXPECT_NEAR(peak, 3, 1e-4f);

  // Two hops come back to the line half-way.
  Tween::Jump(tr, {0, 0, 0}, 1, 2, 1).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(tr->position().y, 0, 1e-4f);
  // Frame 45 is three quarters of the time, the top of the second hop.
  Frames(15);
  EXPECT_NEAR(tr->position().y, 1, 1e-4f);
}

TEST_F(TweenBasics, ShakeStaysWithinItsStrengthAndEndsWhereItBegan) {
  // A fixed seed makes the shake the same on every run, so the lower bound on `far` cannot fail by
  // chance.
  engine::Random::Seed(7);
  tr->SetLocalPosition({1, 2, 0});
  float far = 0;
  engine::ShakeSettings s;
  s.strength = {0.5f, 0.5f, 0};
  Tween::ShakePosition(tr, 0.5f, s).OnUpdate([&] {
    Vec3 d = tr->localPosition() - Vec3{1, 2, 0};
    far = std::max(far, d.Length());
    EXPECT_LE(std::fabs(d.x), 0.5f + 1e-5f);
    EXPECT_LE(std::fabs(d.y), 0.5f + 1e-5f);
  });
  Frames(30);
  // Without a lower bound, a shake that never moved the object would pass the other checks.
  EXPECT_GT(far, 0.1f);
  EXPECT_EQ(tr->localPosition(), (Vec3{1, 2, 0}));
}

TEST_F(TweenBasics, GenericValuesThroughGetterAndSetter) {
  Color c{1, 0, 0, 1};
  auto life = std::make_shared<engine::Liveness>();
  Tween::To(life, [&] { return c; }, [&](Color v) { c = v; }, Color{0, 0, 1, 0}, 0.3f);
  Vec2 v{0, 0};
  Tween::To(life, [&] { return v; }, [&](Vec2 x) { v = x; }, Vec2{2, -2}, 0.3f);
  float f = 5;
  Tween::To(nullptr, [&] { return f; }, [&](float x) { f = x; }, 1.0f, 0.3f);
  Frames(18);
  EXPECT_EQ(c, (Color{0, 0, 1, 0}));
  EXPECT_EQ(v, (Vec2{2, -2}));
  EXPECT_EQ(f, 1);

  // The owner's life ends the tween.
  Tween t = Tween::To(life, [&] { return f; }, [&](float x) { f = x; }, 9.0f, 1);
  Frames(5);
  // Ends the owner without dropping the pointer: the flag alone must stop the tween, leaving f
  // where it was on its way to 9.
  life->alive = false;
  float held = f;
  Frames(5);
  EXPECT_EQ(f, held);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, RectangleAnchoredPositionAndSize) {
  engine::Object* ui = world.CreateObject("panel", nullptr, /*rect=*/true);
  auto* rt = ui->rectTransform();
  ASSERT_NE(rt, nullptr);
  Tween::AnchorPos(rt, {10, -20}, 0.2f);
  Tween::SizeDeltaY(rt, 420, 0.25f).SetEase(Ease::Flash);
  Frames(15);
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{10, -20}));
  // Only the height was animated; the width keeps the 100 it had before.
  EXPECT_EQ(rt->sizeDelta(), (Vec2{100, 420}));
}

// A null target or setter is the caller's mistake: checked builds stop with the reason; release
// builds log it and hand back an inactive handle whose callbacks never run.
TEST_F(TweenBasics, AMissingTargetOrSetterIsRefused) {
  float f = 0;
  struct Case {
    const char* reason;
    // Kept as a function so that the faulty call is made inside `ExpectMistake`, not while the
    // table is being built.
    std::function<Tween()> make;
  };
  const Case cases[] = {
      {"Tween::Move: the target is missing", [] { return Tween::Move(nullptr, {1, 1, 1}, 1); }},
      {"Tween::LocalScale: the target is missing", [] { return Tween::LocalScale(nullptr, 2.0f, 1); }},
      {"Tween::To: the setter is missing",
       [&] { return Tween::To(nullptr, [&] { return f; }, std::function<void(float)>{}, 1.0f, 1); }},
  };
  for (const Case& c : cases)
    ExpectMistake(c.reason, [&] {
      // The setters are chained on the refused tween on purpose: they must accept an inactive
      // handle.
      Tween t = c.make().SetEase(Ease::Linear).OnComplete([] { FAIL(); });
      EXPECT_FALSE(t.IsActive());
    });
  // Longer than the 1 s the refused tweens asked for, so a completion that had been kept after all
  // would fire and fail the test.
  Frames(70);
}

}  // namespace
