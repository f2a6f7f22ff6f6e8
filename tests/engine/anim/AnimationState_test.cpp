// Poses, tracks, time scale and start notifications of the skeletal animation layer.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonRecord.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// A root with an arm 100 units up; "reach" moves the arm 10 right over 1 s while turning the
// root 90 degrees; "lift" raises the arm 20 over 0.5 s.
std::shared_ptr<engine::SkeletonData> Arm(engine::KeyCurve curve = engine::KeyCurve::Linear) {
  // Each call builds fresh data, so a test may change its copy, as the skins test does, without
  // touching the others. A BoneKeys lists moves, then turns, then sizes, and each key starts with
  // its time in seconds. Prepare comes last because it works on the finished clips: it sorts keys
  // and sets each clip's length.
  auto d = std::make_shared<engine::SkeletonData>();
  d->bones = {{"root", "", {}, 0, {1, 1}}, {"arm", "root", {0, 100}, 0, {1, 1}}};
  d->slots = {{"hand", "arm", "open", engine::Color::White()}};
  engine::ClipData reach;
  reach.name = "reach";
  engine::BoneKeys arm{"arm", {{0, {0, 0}, curve}, {1, {10, 0}, curve}}, {}, {}};
  engine::BoneKeys root{"root", {}, {{0, 0, curve}, {1, 90, curve}}, {}};
  reach.bones = {arm, root};
  engine::ClipData lift;
  lift.name = "lift";
  // Besides the rise, the arm's scale doubles over the same half second. These keys don't take the
  // curve argument, so choosing a curve changes "reach" alone.
  lift.bones = {{"arm", {{0, {0, 0}}, {0.5f, {0, 20}}}, {}, {{0, {1, 1}}, {0.5f, {2, 2}}}}};
  d->clips = {reach, lift};
  d->Prepare("test arm");
  return d;
}

// Writes the state's current pose into the skeleton and returns the arm's position relative to the
// root, so the setup offset of 100 is included and the root's turn is not. It advances no time, so
// it can be called repeatedly between updates.
Vec2 ArmAt(engine::AnimationState& state, engine::Skeleton& s) {
  state.Apply(s);
  return s.bones()[1].pose.position;
}

struct CurveCase {
  engine::KeyCurve curve;
  float x;  // the arm's offset a quarter of the way
};

// At a quarter of the way Linear gives 10 * 0.25 = 2.5 and Hold stays on the first key's 0. Smooth
// is 3t² - 2t³, so 0.1875 - 0.03125 = 0.15625 of the 10 units.
TEST(SkeletonPose, KeysInterpolateByTheirCurve) {
  for (CurveCase c : {CurveCase{engine::KeyCurve::Linear, 2.5f}, CurveCase{engine::KeyCurve::Hold, 0.0f},
                      CurveCase{engine::KeyCurve::Smooth, 10 * 0.15625f}}) {
    auto data = Arm(c.curve);
    engine::Skeleton s(data);
    engine::AnimationState state(data);
    state.SetAnimation(0, "reach", false);
    state.Update(0.25f);
    EXPECT_NEAR(ArmAt(state, s).x, c.x, 1e-4f) << int(c.curve);
    EXPECT_NEAR(ArmAt(state, s).y, 100, 1e-4f) << "moves add to the setup position";
  }
}

TEST(SkeletonPose, ChildFollowsItsParentsTurn) {
  auto data = Arm();
  engine::Skeleton s(data);
  engine::AnimationState state(data);
  state.SetAnimation(0, "reach", false);
  state.Update(1.0f);
  state.Apply(s);
  // Apply writes local poses only; the world positions read below come from this separate pass
  // down the bones.
  s.UpdateWorldTransform();
  // Root turned 90 degrees counter-clockwise: the arm at (10, 100) in root space lands at (-100, 10).
  Vec3 arm = s.bones()[1].world.Translation();
  EXPECT_NEAR(arm.x, -100, 1e-3f);
  EXPECT_NEAR(arm.y, 10, 1e-3f);
}

TEST(SkeletonPose, SizeKeysMultiplyTheSetupScaleAndSetupPoseRestores) {
  auto data = Arm();
  engine::Skeleton s(data);
  engine::AnimationState state(data);
  state.SetAnimation(0, "lift", false);
  // Halfway through the half-second clip: the size key is 1.5 and the arm stands at 110, so the
  // reset below has both a scale and a position to undo.
  state.Update(0.25f);
  state.Apply(s);
  EXPECT_NEAR(s.bones()[1].pose.scale.x, 1.5f, 1e-5f);
  s.SetBonesToSetupPose();
  EXPECT_EQ(s.bones()[1].pose.position, (Vec2{0, 100}));
  EXPECT_EQ(s.bones()[1].pose.scale, (Vec2{1, 1}));
}

TEST(AnimationTracks, LoopingWrapsAndOnceHoldsItsLastPose) {
  auto data = Arm();
  engine::Skeleton s(data);
  engine::AnimationState state(data);
  state.SetAnimation(0, "reach", true);
  // The looped clip is one second long, so 1.25 s wraps to 0.25 s and x is 2.5. A looping entry
  // does not count as complete even after a full lap.
  state.Update(1.25f);
  EXPECT_NEAR(ArmAt(state, s).x, 2.5f, 1e-4f);
  EXPECT_FALSE(state.GetCurrent(0)->complete());
  // Setting a clip on a track in use replaces its entry. Without looping, 1.25 s is held at the
  // end of the clip, where x is 10.
  state.SetAnimation(0, "reach", false);
  state.Update(1.25f);
  EXPECT_NEAR(ArmAt(state, s).x, 10, 1e-4f);
  EXPECT_TRUE(state.GetCurrent(0)->complete());
}

TEST(AnimationTracks, HigherTrackWinsAndClearingLeavesTheLowerOne) {
  auto data = Arm();
  engine::Skeleton s(data);
  engine::AnimationState state(data);
  state.SetAnimation(0, "reach", true);
  state.SetAnimation(1, "lift", true);
  // At 0.25 s "reach" alone would put the arm at (2.5, 100) and "lift" alone at (0, 110). The
  // result is exactly the second, so the higher track replaces the lower one's move and is not
  // added to it.
  state.Update(0.25f);
  EXPECT_NEAR(ArmAt(state, s).y, 110, 1e-4f);
  EXPECT_NEAR(ArmAt(state, s).x, 0, 1e-4f);
  // The lower track kept its own time while covered, so its 2.5 shows at the next Apply, with
  // nothing of the lift left in x.
  state.ClearTrack(1);
  EXPECT_NEAR(ArmAt(state, s).x, 2.5f, 1e-4f);
  state.ClearTracks();
  EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST(AnimationTimeScale, ScalesEveryTrackAndZeroFreezes) {
  auto data = Arm();
  engine::Skeleton s(data);
  engine::AnimationState state(data);
  state.SetAnimation(0, "reach", false);
  // Frozen time is lost, not saved up. The later steps add 0.25 * 2 = 0.5 s (x is 5), then 0.25 *
  // 2 * 0.5 = 0.25 s (x is 7.5), as the scales of state and entry multiply.
  state.timeScale = 0;
  state.Update(0.5f);
  EXPECT_NEAR(ArmAt(state, s).x, 0, 1e-5f);
  state.timeScale = 2;
  state.Update(0.25f);
  EXPECT_NEAR(ArmAt(state, s).x, 5, 1e-4f);
  state.GetCurrent(0)->timeScale = 0.5f;
  state.Update(0.25f);
  EXPECT_NEAR(ArmAt(state, s).x, 7.5f, 1e-4f);
}

TEST(AnimationStart, ListenersHearEveryStartButNotAnUnknownClip) {
  auto data = Arm();
  engine::AnimationState state(data);
  std::vector<std::string> started;
  // Listeners are called from within SetAnimation, so no Update is needed before the list is
  // checked. Track 2 is used with track 1 empty, so tracks need not be filled in order.
  state.onStart.push_back([&](engine::TrackEntry& e) { started.push_back(e.name() + "@" + std::to_string(e.track)); });
  state.SetAnimation(0, "reach", true);
  state.SetAnimation(2, "lift", false);
  EXPECT_EQ(state.SetAnimation(0, "wave", true), nullptr);
  EXPECT_TRUE(engine::Log::Contains("no clip 'wave'"));
  EXPECT_EQ(started, (std::vector<std::string>{"reach@0", "lift@2"}));
  EXPECT_EQ(state.GetCurrent(0)->name(), "reach") << "an unknown clip leaves the track as it was";
}

TEST(SkeletonData, BadFileIsTrimmedToWhatCanBeDrawn) {
  engine::SkeletonData d;
  ASSERT_TRUE(engine::JsonRecord::Read(R"({
    "bones": [{"name": "root"}, {"name": "tip", "parent": "arm"}, {"name": "arm", "parent": "root"},
              {"name": "root"}],
    "slots": [{"name": "a", "bone": "arm"}, {"name": "b", "bone": "tip"}],
    "clips": [{"name": "c", "bones": [{"bone": "tip", "move": [{"time": 1}]},
                                       {"bone": "arm", "turn": [{"time": 0.7, "angle": 5}, {"time": 0.2}]}]}]
  })", d));
  // Prepare does the trimming. "tip" goes because its parent is listed after it, and the second
  // "root" because the name is taken. Slot "b" and the keys of "tip" then go with their bone,
  // which is why the length is 0.7 and not the 1 of the dropped key.
  d.Prepare("bad file");
  ASSERT_EQ(d.bones.size(), 2u);
  EXPECT_EQ(d.bones[1].name, "arm");
  ASSERT_EQ(d.slots.size(), 1u);
  ASSERT_EQ(d.clips[0].bones.size(), 1u);
  EXPECT_FLOAT_EQ(d.clips[0].bones[0].turn[0].time, 0.2f) << "keys are sorted";
  EXPECT_FLOAT_EQ(d.clips[0].length, 0.7f) << "length from the last key";
  EXPECT_TRUE(engine::Log::Contains("bad file: bone 'tip' names parent 'arm'"));
  EXPECT_TRUE(engine::Log::Contains("slot 'b' names unknown bone 'tip'"));
}

TEST(SkeletonSkins, PartsComeFromTheSkinInUseThenDefault) {
  auto data = Arm();
  // The sizes 10, 4 and 20 tell the parts apart, so each check below shows which skin a part came
  // from.
  data->skins = {{"default", {{"hand", "open", {}, {}, 0, {1, 1}, {10, 10}}, {"hand", "fist", {}, {}, 0, {1, 1}, {4, 4}}}},
                 {"glove", {{"hand", "open", {}, {}, 0, {1, 1}, {20, 20}}}}};
  engine::Skeleton s(data);
  EXPECT_EQ(s.slots()[0].part->size.x, 10);
  EXPECT_TRUE(s.SetSkin("glove"));
  // The slot's part is chosen again here from the new skin. "glove" has no "fist", so that lookup
  // falls back to the default skin's part of size 4.
  s.SetSlotsToSetupPose();
  EXPECT_EQ(s.slots()[0].part->size.x, 20);
  EXPECT_EQ(s.FindPart(0, "fist")->size.x, 4);
  // An unknown skin is refused and the one in use stays.
  EXPECT_FALSE(s.SetSkin("mitten"));
  EXPECT_EQ(s.skin(), "glove");
}

}  // namespace
