/*
 * Checks TweenManager by starting tweens, stepping the world a set time and reading the values
 * back. TweenScene supplies one object with a rect transform, and its inherited steps move the
 * tweens forward. Forms that take a speed are judged mainly by the duration they work out, presets
 * by their values at chosen moments. Some calls also apply the start value at once, which is
 * checked before a step. TypedText, which cuts tagged text by letters, is tested without a world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Frames.h"
#include "common/tween/TweenManager.h"
#include "common/tween/TypedText.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using VXO::Animation::TweenManager;
using namespace common_test;
using engine::Vec3;

namespace {
// Deriving from Frames means the world is built before obj and t, which are initialized from it.
struct TweenScene : Frames {
  engine::Object* obj = world.CreateObject("obj", nullptr, true);
  engine::Transform* t = obj->transform();
};
}  // namespace

// Duration is distance divided by speed: from (0,0,0) to (3,4,0) is 5 units, and at speed 2 that
// takes 2.5 s. The distance is taken without sign, so 0 to -6 at 3 gives 2 s. Scale counts the
// change of one axis, so 1 to 2 at 0.5 is 2 s. Zero speed gives a duration of 0 instead of a
// division by zero.
TEST(TweenManager, VelocityFormsTurnSpeedIntoDuration) {
  struct Case {
    const char* what;
    float expected;
    std::function<engine::Tween(TweenScene&)> start;
  };
  const Case cases[] = {
      {"move (0,0,0)->(3,4,0) at 2", 2.5f,
       [](TweenScene& s) { return TweenManager::TweenMoveVelocity(s.t, Vec3{3, 4, 0}, 2, false); }},
      {"scale 1->2 at 0.5", 2.0f, [](TweenScene& s) { return TweenManager::TweenScaleVelocity(s.t, 2, 0.5f); }},
      {"scale from 2 to 1 at 0.5", 2.0f, [](TweenScene& s) { return TweenManager::TweenScaleVelocity(s.t, 2, 1, 0.5f); }},
      {"move x 0->-6 at 3", 2.0f, [](TweenScene& s) { return TweenManager::TweenMoveVelocityX(s.t, -6, 3, true); }},
      {"anchor (0,0)->(30,40) at 10", 5.0f,
       [](TweenScene& s) { return TweenManager::TweenMoveAnchorVelocity(s.obj->rectTransform(), {30, 40}, 10); }},
      {"float 1->4 at 2", 1.5f, [](TweenScene&) { return TweenManager::TweenFloatVelocity(1, 4, 2, [](float) {}); }},
      {"zero velocity ends at once", 0.0f, [](TweenScene& s) { return TweenManager::TweenMoveVelocity(s.t, Vec3{1, 0, 0}, 0, true); }},
  };
  for (const Case& c : cases) {
    // A new scene per case keeps an earlier move or scale from changing the distance measured
    // next.
    TweenScene s;
    engine::Tween tw = c.start(s);
    // Even the tween of zero length is still active here, since no step has run yet.
    ASSERT_TRUE(tw.IsActive()) << c.what;
    EXPECT_NEAR(tw.Duration(), c.expected, 1e-4f) << c.what;
  }
}

// The long form takes start, end and speed. Going from 2 to 1 at 0.5 lasts 2 s, so the scale is
// still above 1 after 1 s and exactly 1 after 2.1 s. The start scale is visible before the first
// step.
TEST(TweenManager, ScaleVelocityLongFormShowsTheStartAndReachesTheEnd) {
  TweenScene s;
  TweenManager::TweenScaleVelocity(s.t, 2, 1, 0.5f);
  EXPECT_EQ(s.t->localScale(), (Vec3{2, 2, 2}));
  s.StepSeconds(1.0f);
  EXPECT_GT(s.t->localScale().x, 1.0f);
  s.StepSeconds(1.1f);
  EXPECT_EQ(s.t->localScale(), (Vec3{1, 1, 1}));
}

// The last argument chooses local distance. The object sits at local 0 but world x 10, so the same
// target is 0 away locally and 10 away in the world, which at speed 5 takes 2 s.
TEST(TweenManager, MoveVelocityMeasuresLocalOrWorldDistance) {
  TweenScene s;
  engine::Object* parent = s.world.CreateObject("parent");
  parent->transform()->SetPosition({10, 0, 0});
  s.t->SetParent(parent->transform(), false);
  s.t->SetLocalPosition({0, 0, 0});  // world (10, 0, 0)
  EXPECT_NEAR(TweenManager::TweenMoveVelocity(s.t, Vec3{0, 0, 0}, 5, true).Duration(), 0, 1e-4f);
  EXPECT_NEAR(TweenManager::TweenMoveVelocity(s.t, Vec3{0, 0, 0}, 5, false).Duration(), 2, 1e-4f);
}

TEST(TweenManager, RunTextVelocityTypesLetterByLetter) {
  TweenScene s;
  auto* text = s.world.CreateObject("label", nullptr, true)->AddComponent<engine::Text>();
  text->text = "old";
  engine::Tween tw = TweenManager::TweenRunTextVelocity(text, "0123456789", 0.05f);
  EXPECT_NEAR(tw.Duration(), 0.5f, 1e-4f);
  EXPECT_EQ(text->text, "");
  s.StepSeconds(0.25f);
  EXPECT_EQ(text->text, "01234");  // linear: half the letters at half the time
  s.StepSeconds(0.3f);
  EXPECT_EQ(text->text, "0123456789");
  EXPECT_FALSE(tw.IsActive());
}

// Tags don't count as letters and é counts as one although it takes two bytes, so a, b, c, d, é
// and ! make 6. A cut inside a tag pair adds the closing tag, and a count past the end gives the
// full text. CharacterCount does count the tag's characters, so "é<b>" is 4. A < without a closing
// > is an ordinary letter.
TEST(TypedText, TagsAppearWholeAndAreClosedAtTheCut) {
  VXO::Common::TypedText typed("ab<color=#FF0000>cd</color>é!");
  EXPECT_EQ(typed.letters(), 6u);
  EXPECT_EQ(typed.Shown(0), "");
  EXPECT_EQ(typed.Shown(3), "ab<color=#FF0000>c</color>");
  EXPECT_EQ(typed.Shown(5), "ab<color=#FF0000>cd</color>é");
  EXPECT_EQ(typed.Shown(99), "ab<color=#FF0000>cd</color>é!");
  EXPECT_EQ(VXO::Common::TypedText::CharacterCount("é<b>"), 4u);
  VXO::Common::TypedText stray("a<b");
  EXPECT_EQ(stray.letters(), 3u);
}

// Killing leaves the scale at its current value, neither jumping to the end nor going back, and
// OnComplete isn't called.
TEST(TweenManager, KillTweenStopsWhereItIsAndIgnoresFinishedTweens) {
  TweenScene s;
  bool completed = false;
  engine::Tween tw = TweenManager::TweenScale(s.t, 3, 1).OnComplete([&] { completed = true; });
  s.StepSeconds(0.5f);
  float mid = s.t->localScale().x;
  EXPECT_GT(mid, 1.0f);
  EXPECT_LT(mid, 3.0f);
  TweenManager::KillTween(tw);
  EXPECT_FALSE(tw.IsActive());
  s.StepSeconds(1);
  EXPECT_FLOAT_EQ(s.t->localScale().x, mid);
  EXPECT_FALSE(completed);

  // A handle may outlive its tween. Killing a finished or empty one must change nothing, so
  // callers need not check first.
  engine::Tween done = TweenManager::TweenScale(s.t, 1, 0.1f);
  s.StepSeconds(0.2f);
  ASSERT_FALSE(done.IsActive());
  TweenManager::KillTween(done);  // finished: nothing
  TweenManager::KillTween({});    // none: nothing
  EXPECT_FLOAT_EQ(s.t->localScale().x, 1);
}

TEST(TweenManager, KillAllTweenStopsEveryTweenWithoutCompleting) {
  TweenScene s;
  int completions = 0;
  TweenManager::TweenScale(s.t, 2, 1).OnComplete([&] { ++completions; });
  TweenManager::TweenDelay(0.5f, [&] { ++completions; });
  s.Step();
  TweenManager::KillAllTween();
  // Two seconds is past the end of both the 1 s scale and the 0.5 s delay, so a survivor would
  // have been counted.
  s.StepSeconds(2);
  EXPECT_EQ(completions, 0);
}

// With the time scale at 0, only the tween marked as unscaled by its last argument moves on. The
// plain delay stands still although 0.6 s of steps is longer than its 0.1 s.
TEST(TweenManager, UnscaledTweensRunWhileTheGameIsPaused) {
  TweenScene s;
  auto* group = s.obj->AddComponent<engine::CanvasGroup>();
  s.world.SetTimeScale(0);
  TweenManager::TweenChangeAlphaGroup(group, 1, 0, 0.5f, true);
  bool scaledFired = false;
  TweenManager::TweenDelay(0.1f, [&] { scaledFired = true; });
  s.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FALSE(scaledFired);
}

// Several tweens run side by side, two of them on the same image, and must not disturb one
// another. The fill call sets its start value of 1 at once, and the height tween leaves the width
// at 100.
TEST(TweenManager, PropertyTweensReachTheirEndValues) {
  TweenScene s;
  auto* image = s.obj->AddComponent<engine::Image>();
  auto* cam = s.world.CreateObject("cam")->AddComponent<engine::Camera>();
  TweenManager::TweenFillImageTime(image, 1, 0.25f, 0.5f);
  EXPECT_FLOAT_EQ(image->fillAmount, 1);
  TweenManager::TweenColorImage(image, engine::Color{1, 0, 0, 1}, 0.5f);
  TweenManager::TweenOrthoCameraSize(cam, 5, 0.5f);
  TweenManager::TweenSizeDeltaY(s.obj->rectTransform(), 300, 0.5f);
  float last = -1;
  TweenManager::TweenFloatTime(0, 10, 0.5f, [&](float v) { last = v; });
  s.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
  EXPECT_EQ(image->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
  EXPECT_EQ(s.obj->rectTransform()->sizeDelta(), (engine::Vec2{100, 300}));
  EXPECT_FLOAT_EQ(last, 10);
}

// The ease turns progress into a share of the distance. OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
// and 0.75 of 4 is 3. The custom curve gives 0.25, hence 1.
TEST(TweenManager, EasedValueFollowsTheEase) {
  EXPECT_FLOAT_EQ(TweenManager::TweenEasedValue(10, 20, 0.5f, engine::Ease::Linear), 15);
  EXPECT_FLOAT_EQ(TweenManager::TweenEasedValue(0, 4, 0.5f, engine::Ease::OutQuad), 3);
  EXPECT_FLOAT_EQ(TweenManager::TweenEasedValue(0, 4, 0.5f, [](float t) { return t * t; }), 1);
}

// The presets run one after another on the same transform, so each part is stepped past its end
// before the next begins.
TEST(TweenManager, PresetsUseTheirFixedValues) {
  TweenScene s;
  engine::Tween show = TweenManager::ScaleToShow(s.obj);
  EXPECT_EQ(s.t->localScale(), (Vec3{0, 0, 0}));
  EXPECT_NEAR(show.Duration(), 0.4f, 1e-5f);
  s.StepSeconds(0.5f);
  EXPECT_EQ(s.t->localScale(), (Vec3{1, 1, 1}));

  int confirmed = 0;
  engine::Sequence confirm = TweenManager::ScaleConfirm(s.t, [&] { ++confirmed; });
  // At this point the scale is near its peak of 1.2. The callback belongs to the end of the
  // sequence, so it must not have run yet.
  s.StepSeconds(0.2f);
  EXPECT_NEAR(s.t->localScale().x, 1.2f, 0.02f);
  EXPECT_EQ(confirmed, 0);
  s.StepSeconds(0.15f);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(s.t->localScale(), (Vec3{1, 1, 1}));

  engine::Sequence fail = TweenManager::ShakeFail(s.t);
  s.StepSeconds(0.1f);
  EXPECT_NEAR(s.t->localEulerAngles().z, 15, 0.5f);
  s.StepSeconds(0.35f);
  // An angle just below zero may read as nearly 360. The remainder folds it to the nearest side of
  // 0, so 359.9999 becomes -0.0001 and passes.
  EXPECT_NEAR(std::remainder(s.t->localEulerAngles().z, 360.0f), 0, 1e-3f);

  TweenManager::TweenScale(s.t, 5, 1);
  TweenManager::FallToGroundAnim(s.t);  // kills the scale tween first
  // The earlier tween needs 1 s to reach 5. Were it still running at this point, it would pull the
  // scale away from 1.
  s.StepSeconds(0.5f);
  EXPECT_EQ(s.t->localScale(), (Vec3{1, 1, 1}));

  engine::Tween jump = TweenManager::JumpTo(s.t, {2, 0, 0});
  EXPECT_NEAR(jump.Duration(), 0.5f, 1e-5f);
  s.StepSeconds(0.6f);
  EXPECT_NEAR(s.t->position().x, 2, 1e-4f);
}

// With no settings asset under the root, Instance() logs an error but still returns a working
// manager, and the tween system is present in the world.
TEST(TweenManager, MissingAssetIsReportedAndDefaultsServe) {
  // A resource folder without the tween settings (the game's own folder has them).
  const std::string saved = engine::Paths::AssetsRoot();
  engine::Paths::SetAssetsRoot(TRACETINT_SOURCE_DIR "/tests/common/fixtures");
  Frames f;
  // Clearing first means the error found below was logged after this point.
  engine::Log::Clear();
  TweenManager& a = TweenManager::Instance();
  EXPECT_EQ(&a, &TweenManager::Instance());
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Create 'Tween Manager' in Resources"));
  EXPECT_NE(f.world.FindSystem<engine::TweenSystem>(), nullptr);
  engine::Paths::SetAssetsRoot(saved);
}
