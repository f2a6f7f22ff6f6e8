// The hand's animation player: numbered events, end reports, pausing and replacing, on the real
// hand skeleton.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "tutorial/PointerAnimName.h"

using VXO::Animation::SkeletonAnimController;

namespace {

// Records what the player reports, in order, in log. The times entries line up with log only until
// the first "done", which adds no time.
class AnimPlayer : public TutorialFixture {
 protected:
  void SetUp() override {
    TutorialFixture::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so tut can still be null
    // here.
    if (!tut) return;
    tut->pointerTrans->gameObject()->SetActive(true);
    anim = tut->pointerAnim.get();
    anim->OnEvent = [this](const std::string& name, int i) {
      log.push_back(name + " event " + std::to_string(i));
      times.push_back(engine::Time::time() - t0);
    };
    anim->OnEndAnim = [this](const std::string& name, bool interrupted) {
      log.push_back(name + (interrupted ? " interrupted" : " ended"));
      times.push_back(engine::Time::time() - t0);
    };
  }
  void Play(const std::string& name, bool loop, std::vector<float> events = {}) {
    // Taken before the call, because PlayAnimation may report the replaced clip at once; that
    // report is then timed from the new start.
    t0 = engine::Time::time();
    anim->PlayAnimation({name, std::move(events)}, loop, true, [this] { log.push_back("done"); });
  }
  SkeletonAnimController* anim = nullptr;
  std::vector<std::string> log;
  std::vector<float> times;
  float t0 = 0;
};

constexpr float kFrame = engine::testing::Harness::kFrame;

TEST_F(AnimPlayer, EventsFireAtTheirTimesFromTheStart) {
  // The clip lasts 0.8 s and loops, so the event at 1.0 s shows that times count from the start of
  // play, not from each lap. Event 0 must not fire again on the second lap.
  Play("click", true, {0.2f, 0.5f, 1.0f});
  h.StepSeconds(1.2f);
  ASSERT_EQ(log, (std::vector<std::string>{"click event 0", "click event 1", "click event 2"}));
  const float want[] = {0.2f, 0.5f, 1.0f};
  // Events are noticed on frame steps, so one can come up to a frame late.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(times[size_t(i)], want[i], 1.5f * kFrame) << i;
}

TEST_F(AnimPlayer, APauseDelaysTheEndReport) {
  Play("idle", false);  // 1 s long
  h.StepSeconds(0.5f);
  anim->PauseAnim(true);
  EXPECT_EQ(anim->AnimationState()->timeScale, 0.0f);
  h.StepSeconds(2.0f);
  EXPECT_TRUE(log.empty());
  anim->PauseAnim(false);
  // Half a second of the clip is left; the extra 0.1 s lets the end be reached.
  h.StepSeconds(0.6f);
  // OnEndAnim runs before the callback given to PlayAnimation.
  ASSERT_EQ(log, (std::vector<std::string>{"idle ended", "done"}));
  // 0.5 s played, 2.0 s paused and 0.5 s played again make 3.0 s.
  EXPECT_NEAR(times[0], 3.0f, 2 * kFrame);
  EXPECT_EQ(anim->CurrentAnim(), "");
  EXPECT_EQ(anim->AnimationState()->GetCurrent(0), nullptr) << "tracks are cleared at the end";
}

TEST_F(AnimPlayer, ReplacingAnAnimationReportsItInterruptedAndNeverEnded) {
  Play("idle", false);
  h.StepSeconds(0.3f);
  Play("click", true);
  h.StepSeconds(1.5f);
  // The 1.5 s run past the point where idle would have ended. The replaced clip's "done" callback
  // is not called either, and a looping click reports no end.
  EXPECT_EQ(log, (std::vector<std::string>{"idle interrupted"}));
  EXPECT_EQ(anim->CurrentAnim(), "click");
}

TEST_F(AnimPlayer, StartingResetsTheSkeletonToItsSetupPose) {
  Play("hold", false);
  h.StepSeconds(0.5f);
  auto* hand = anim->Skeleton()->FindBone("hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_NE(hand->pose.scale.x, 1.08f);
  Play("idle", false);
  // No frame is stepped after Play, so this sees the pose that PlayAnimation itself leaves.
  EXPECT_EQ(hand->pose.position, (engine::Vec2{0, 0})) << "the setup pose, before idle's keys apply";
}

TEST_F(AnimPlayer, RequestsBeforeInitAndUnknownClipsAreIgnored) {
  auto* o = h.world().CreateObject("Bare", nullptr, true);
  auto* bare = o->AddComponent<SkeletonAnimController>();
  // A request made before the component is set up is dropped, not kept for later: no clip becomes
  // current.
  bare->PlayAnimation({"idle", {}}, false, false, nullptr);
  EXPECT_EQ(bare->CurrentAnim(), "");
  // An unknown clip leaves no current animation and is reported in the log by name.
  Play("wave", false);
  EXPECT_EQ(anim->CurrentAnim(), "");
  EXPECT_TRUE(engine::Log::Contains("no clip 'wave'"));
}

}  // namespace
