/*
 * Plays sequences in a world stepped at 1/60 s and compares the object's position, scale and
 * rotation, and the callbacks run, with values worked out for that frame. Times are mostly
 * multiples of 0.25 s, which is 15 frames, so the frame counts in the tests add up to the moments
 * where one step hands over to the next. Later tests cover how a sequence ends early, who drives
 * the tweens inside it, and which ways of building one are refused.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::Vec3;
using tweentest::kFrame;

namespace {

class SequenceTest : public tweentest::TweenTest {};

TEST_F(SequenceTest, ChainedMovesLoseNoTimeBetweenThem) {
  // 0.26 s is not a whole number of frames: the second move must get the rest of the frame in
  // which the first one ends.
  Sequence s = Sequence::Create();
  s.Append(Tween::LocalMoveX(tr, 1, 0.26f).SetEase(Ease::Linear));
  s.Append(Tween::LocalMoveX(tr, 2, 0.26f).SetEase(Ease::Linear));
  s.Append(Tween::LocalMoveX(tr, 0, 0.26f).SetEase(Ease::Linear));
  // The path over sequence time: 0 to 1, 1 to 2, then 2 back to 0. 0.26 s is 15.6 frames, so after
  // frame 16 the second move has already had 0.0067 s and X is about 1.026; a move that waited for
  // the next frame would still show 1.
  auto expected = [](double t) {
    if (t < 0.26) return t / 0.26;
    if (t < 0.52) return 1 + (t - 0.26) / 0.26;
    return std::max(0.0, 2 - 2 * (t - 0.52) / 0.26);
  };
  EXPECT_NEAR(s.Duration(), 0.78f, 1e-6f);
  int frame = 0;
  for (; frame < 46; ++frame) {
    world.Step(kFrame);
    SCOPED_TRACE(frame);
    ASSERT_NEAR(X(), expected((frame + 1) * double(kFrame)), 1e-4);
  }
  EXPECT_TRUE(s.IsActive());
  world.Step(kFrame);  // 47 frames = 0.7833 s > 0.78 s
  // The last step runs 0.0033 s past the end, and X must stop exactly on the end value instead of
  // going below 0.
  EXPECT_EQ(X(), 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinInsertIntervalAndCallbacksKeepTheirTimes) {
  std::vector<std::string> log;
  Sequence s = Sequence::Create();
  s.Append(Tween::LocalMoveX(tr, 1, 0.5f).SetEase(Ease::Linear));
  // Join starts the scale together with the move appended just before it, so both fill 0 to 0.5 s
  // and the duration does not grow.
  s.Join(Tween::LocalScale(tr, 2, 0.5f).SetEase(Ease::Linear));
  s.AppendInterval(0.25f);
  s.AppendCallback([&] { log.push_back("after interval " + std::to_string(X())); });
  // Insert takes a time from the start of the sequence. This move covers 0.25 to 0.5 s, inside
  // what is already there, so the total stays 0.5 + 0.25 = 0.75 s.
  s.Insert(0.25f, Tween::LocalMoveY(tr, 3, 0.25f).SetEase(Ease::Linear));
  s.InsertCallback(0.1f, [&] { log.push_back("early"); });
  s.OnComplete([&] { log.push_back("complete"); });
  EXPECT_NEAR(s.Duration(), 0.75f, 1e-6f);
  Frames(15);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  EXPECT_NEAR(tr->localScale().x, 1.5f, 1e-4f);
  // At 0.25 s the inserted move is only just beginning.
  EXPECT_NEAR(tr->localPosition().y, 0, 1e-4f);
  Frames(15);
  EXPECT_EQ(X(), 1);
  EXPECT_EQ(tr->localPosition().y, 3);
  EXPECT_EQ(tr->localScale().x, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"early"}));
  Frames(15);
  // Both fall at 0.75 s, on the same frame: the callback placed in the sequence runs before the
  // completion callback, and it sees X at its end value.
  EXPECT_EQ(log, (std::vector<std::string>{"early", "after interval 1.000000", "complete"}));
}

TEST_F(SequenceTest, ANestedSequencePlaysInItsPlaceAndADelayedSequenceWaits) {
  Sequence inner = Sequence::Create();
  inner.Append(Tween::LocalMoveY(tr, 1, 0.25f).SetEase(Ease::Linear))
      .Append(Tween::LocalMoveY(tr, 0, 0.25f).SetEase(Ease::Linear));
  Sequence outer = Sequence::Create();
  outer.Append(Tween::LocalMoveX(tr, 1, 0.25f).SetEase(Ease::Linear)).Append(inner);
  // The delay is 15 frames, so the outer move covers frames 15 to 30 and the inner sequence frames
  // 30 to 60.
  outer.SetDelay(0.25f);
  Frames(14);
  EXPECT_EQ(X(), 0);
  Frames(16);
  EXPECT_EQ(X(), 1);
  Frames(15);
  EXPECT_NEAR(tr->localPosition().y, 1, 1e-4f);
  // An inner sequence reports itself as playing while its outer one drives it.
  EXPECT_TRUE(inner.IsPlaying());
  Frames(15);
  EXPECT_EQ(tr->localPosition().y, 0);
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, RotationsTheShortWayEndOnTheRest) {
  std::vector<float> zs;
  Sequence s = Sequence::Create();
  s.Append(Tween::LocalRotate(tr, {0, 0, 15}, 0.1f))
      .Append(Tween::LocalRotate(tr, {0, 0, -15}, 0.2f))
      .Append(Tween::LocalRotate(tr, {0, 0, 0}, 0.1f));
  // DeltaAngle turns the reading into a signed angle, so 345 degrees counts as -15 and can be held
  // against the band below.
  s.OnUpdate([&] { zs.push_back(engine::DeltaAngle(0, tr->localEulerAngles().z)); });
  Frames(24);
  EXPECT_FALSE(s.IsActive());
  ASSERT_FALSE(zs.empty());
  // From 15 to -15 the short way is 30 degrees through 0; going the long way round would leave
  // this band.
  for (float z : zs) {
    EXPECT_GE(z, -15.001f);
    EXPECT_LE(z, 15.001f);
  }
  EXPECT_NEAR(engine::DeltaAngle(0, tr->localEulerAngles().z), 0, 1e-4f);
}

TEST_F(SequenceTest, LoopsRestartFromTheFirstStartAndYoyoPlaysBack) {
  int stepCompletes = 0;
  Sequence s = Sequence::Create();
  s.Append(Tween::LocalMoveX(tr, 1, 0.25f).SetEase(Ease::Linear))
      .Append(Tween::LocalMoveX(tr, 2, 0.25f).SetEase(Ease::Linear));
  s.SetLoops(2, LoopType::Restart).OnStepComplete([&] { ++stepCompletes; });
  // One frame before the loop ends the second move has done 14 of its 15 frames: 1 + 14/15 = 2 -
  // 1/15.
  Frames(29);
  EXPECT_NEAR(X(), 2 - 1.0f / 15, 1e-4f);
  Frames(1);  // the first loop ends on this frame: the second begins from the first start
  EXPECT_NEAR(X(), 0, 1e-4f);
  EXPECT_EQ(stepCompletes, 1);
  Frames(1);
  EXPECT_NEAR(X(), 1.0f / 15, 1e-4f);
  Frames(29);
  EXPECT_EQ(X(), 2);
  EXPECT_EQ(stepCompletes, 2);
  EXPECT_FALSE(s.IsActive());

  // The first sequence left X at 2; without this reset the yoyo would start from 2 and return
  // there, not to 0.
  tr->SetLocalPosition({0, 0, 0});
  Sequence y = Sequence::Create();
  y.Append(Tween::LocalMoveX(tr, 1, 0.25f).SetEase(Ease::Linear))
      .Append(Tween::LocalMoveX(tr, 2, 0.25f).SetEase(Ease::Linear));
  y.SetLoops(2, LoopType::Yoyo);
  Frames(30);
  EXPECT_NEAR(X(), 2, 1e-4f);
  // The way back plays the moves in reverse order, so after 15 frames the second one is undone and
  // X is at 1.
  Frames(15);
  EXPECT_NEAR(X(), 1, 1e-4f);
  Frames(8);
  EXPECT_NEAR(X(), 1 - 8.0f / 15, 1e-4f);
  Frames(7);
  EXPECT_EQ(X(), 0);
  EXPECT_FALSE(y.IsActive());
}

TEST_F(SequenceTest, KillingATargetKillsTheSequencesThatAnimateIt) {
  engine::Object* other = world.CreateObject("other");
  bool done = false;
  Sequence s = Sequence::Create();
  // The move on tr comes second, so when the kill arrives it has not begun. Its sequence must be
  // found and ended all the same, which is why X stays 0 to the end.
  s.Append(Tween::LocalMoveX(other->transform(), 1, 0.25f)).Append(Tween::LocalMoveX(tr, 1, 0.25f));
  s.OnComplete([&] { done = true; });
  Frames(5);
  EXPECT_EQ(Tween::KillTweensOf(tr), 1);
  EXPECT_FALSE(s.IsActive());
  Frames(60);
  EXPECT_FALSE(done);
  EXPECT_EQ(X(), 0);
}

TEST_F(SequenceTest, ASequenceDiesSilentlyWhenATargetIsDestroyed) {
  bool called = false;
  Sequence s = Sequence::Create();
  s.Append(Tween::LocalMoveX(tr, 1, 0.25f)).AppendCallback([&] { called = true; });
  Tween inner = Tween::LocalMoveY(tr, 1, 0.25f);
  s.Append(inner);
  Frames(5);
  world.Destroy(obj);
  // A full second, well past the 0.25 s at which the callback would have been due.
  Frames(60);
  EXPECT_FALSE(called);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, CompleteRunsEverythingToTheEnd) {
  int calls = 0;
  Sequence s = Sequence::Create();
  s.Append(Tween::LocalMoveX(tr, 1, 0.5f)).AppendCallback([&] { ++calls; }).Append(Tween::LocalMoveY(tr, 2, 0.5f));
  s.OnComplete([&] { ++calls; });
  Frames(3);
  s.Kill(/*complete=*/true);
  EXPECT_EQ(tr->localPosition(), (Vec3{1, 2, 0}));
  // The two calls are the callback between the moves and OnComplete; completing must not skip what
  // lies in the middle.
  EXPECT_EQ(calls, 2);
}

TEST_F(SequenceTest, InnerTweensAreDrivenOnlyByTheirSequence) {
  Tween inner = Tween::LocalMoveX(tr, 1, 0.5f).SetEase(Ease::Linear);
  Sequence s = Sequence::Create();
  s.AppendInterval(0.5f).Append(inner);
  // Only the sequence counts as active: the appended tween no longer runs by itself.
  EXPECT_EQ(tweens().ActiveCount(), 1u);
  Frames(30);
  EXPECT_NEAR(X(), 0, 1e-4f);  // not played on its own during the interval
  Frames(15);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  EXPECT_TRUE(inner.IsActive());
  s.Kill();
  EXPECT_FALSE(inner.IsActive());
}

// Building a sequence wrongly is the caller's mistake: checked builds stop with the reason;
// release builds refuse with it in the log and leave both sequences as they were.
TEST_F(SequenceTest, MisbuiltSequencesAreRefused) {
  Sequence late = Sequence::Create();
  late.AppendInterval(1);
  Tween running = Tween::LocalMoveX(tr, 1, 1);
  // These two frames start late and running. What is created below is never stepped, so s and
  // other are still open to additions.
  Frames(2);
  Sequence s = Sequence::Create();
  Tween first = Tween::LocalMoveY(tr, 1, 1);
  s.Append(first);
  Sequence other = Sequence::Create();
  struct Case {
    const char* reason;
    std::function<void()> add;
  };
  const Case cases[] = {
      {"already running", [&] { s.Append(running); }},
      {"already in a sequence", [&] { other.Append(first); }},
      {"cannot contain itself", [&] { s.Append(s); }},
      {"cannot add to a sequence that has started", [&] { late.AppendInterval(1); }},
      {"cannot add to a sequence that has started", [&] { late.AppendCallback([] {}); }},
  };
  // In checked builds each call dies in a child process, so the sequences here stay untouched. The
  // reason is matched as a regular expression there and as plain text in the log otherwise, so it
  // has to work as both.
  for (const Case& c : cases) ExpectMistake(c.reason, c.add);
  // A refused addition must not lengthen either sequence.
  EXPECT_NEAR(s.Duration(), 1, 1e-6f);
  EXPECT_NEAR(other.Duration(), 0, 1e-6f);
  EXPECT_NEAR(late.Duration(), 1, 1e-6f);
}

// A tween that has ended (its target gone, say) is ordinary at run time: logged, never a stop.
TEST_F(SequenceTest, AnEndedTweenIsLeftOutWithALogLine) {
  // Clearing first keeps an earlier log line from satisfying the check below.
  engine::Log::Clear();
  Sequence s = Sequence::Create();
  // An empty handle stands for a tween that is no longer active.
  s.Append(Tween());
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "not active"));
  EXPECT_NEAR(s.Duration(), 0, 1e-6f);
}

}  // namespace
