// What the level shows around its steps: the caption and pictures of the panel, the pulsing hint
// of a fill step, and the done button once a region is rubbed far enough.
#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/ui/Text.h"
#include "FakePanels.h"
#include "LevelFixture.h"

namespace levelmanager_test {
namespace {

using LevelCaption = LevelFixture;
using LevelHint = LevelFixture;

// Each parameter holds the progress, whether the fill pen was pressed, and whether the button
// should then show.
class LevelDone : public LevelFixture, public ::testing::WithParamInterface<std::tuple<float, bool, bool>> {
 protected:
  void SetUp() override {
    // The base has to run first, because it creates the harness whose world holds the panels.
    LevelFixture::SetUp();
    panels = h->world().CreateObject("Panels")->AddComponent<FakePanels>();
    panels->Use();
  }
  FakePanels* panels = nullptr;
};

TEST_F(LevelCaption, CaptionPictureAndHintPictureOfLevelZero) {
  auto& w = h->world();
  auto* caption = w.CreateObject("NameLevel", nullptr, true)->AddComponent<engine::Text>();
  // Text and picture parts start clear, so an alpha of 1 afterwards is the level's doing.
  caption->color.a = 0;
  auto* frame = w.CreateObject("ImageLevel", nullptr, true)->AddComponent<engine::Image>();
  auto* picture = w.CreateObject("Picture", nullptr, true);
  std::vector<engine::Image*> pictureImages;
  for (int i = 0; i < 3; ++i) {
    auto* img = w.CreateObject("Part", picture->transform(), true)->AddComponent<engine::Image>();
    img->color.a = 0;
    pictureImages.push_back(img);
  }
  auto* hint = w.CreateObject("Hint", nullptr, true)->AddComponent<engine::Image>();
  const engine::SpriteRef a = Solid(2, engine::Color::White()), b = Solid(2, engine::Color::Black()),
                          v2 = Solid(2, engine::Color::Clear());
  auto* s = w.CreateObject("Panels")->AddComponent<FakePanels>();
  s->Use();
  s->caption = caption;
  s->frame = frame;
  s->picture = picture->transform();
  s->hint = hint;
  s->hints = {a, b};
  s->hintsV2 = {v2};
  DataStatusGame::Instance()->LocalData().IdAvatar() = 0;

  BuildLevel(1, 1, true, /*id=*/0);
  level->ImageLevel = Solid(8, engine::Color::White());
  // BuildLevel just assembles the level, which starts on this frame. The picture and the panel
  // fields must therefore be set before it.
  h->Step();
  // The caption is the id plus one: id 0 gives "Level 1" and id 11 below gives "Level 12".
  EXPECT_EQ(caption->text, "Level 1");
  EXPECT_FLOAT_EQ(caption->color.a, 1);
  EXPECT_EQ(frame->sprite, level->ImageLevel);
  EXPECT_FLOAT_EQ(pictureImages.front()->color.a, 1);
  EXPECT_FLOAT_EQ(pictureImages.back()->color.a, 1);
  EXPECT_FLOAT_EQ(pictureImages[1]->color.a, 0) << "only the first and last image of the picture";
  // Either picture passes, since the test does not fix which one is picked from the list.
  EXPECT_TRUE(hint->sprite == a || hint->sprite == b) << "a hint picture of the first avatar";

  // The second avatar takes its pictures from the other list; level 12 is captioned as such.
  DataStatusGame::Instance()->LocalData().IdAvatar() = 1;
  h->world().Destroy(levelObj);
  h->Step();
  BuildLevel(1, 1, true, /*id=*/11);
  h->Step();
  EXPECT_EQ(caption->text, "Level 12");
  EXPECT_EQ(hint->sprite, v2);
}

TEST_F(LevelHint, HintPulsesEveryPointOneOneSecondsUntilStopped) {
  BuildLevel(0, 2);
  h->Step();  // the first fill step starts with its hint
  engine::Image* hint = level->FillTutorial.front().get();
  ASSERT_TRUE(hint->gameObject()->activeSelf());
  EXPECT_LT(hint->color.a, 0.1f) << "it starts clear";
  // The level started inside the frame just run, so time is counted from the beginning of that
  // frame.
  const float t0 = h->world().time() - engine::testing::Harness::kFrame;
  std::vector<std::pair<float, float>> samples;  // (time since the start, alpha)
  // Three full cycles last 3.3 s, so 3.5 s is long enough to catch the start of the fourth.
  while (h->world().time() - t0 < 3.5f) {
    h->Step();
    samples.emplace_back(h->world().time() - t0, hint->color.a);
  }
  // Up over 0.5 s, down over 0.5 s, clear for the last 0.1 s of each 1.1 s cycle.
  std::vector<float> rises;
  float peak = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    // A rise is a step from exactly 0 to above it. The first pulse is already under way at the
    // first sample, so the three rises found belong to cycles 2 to 4, at about 1.1, 2.2 and 3.3 s.
    if (samples[i - 1].second == 0 && samples[i].second > 0) rises.push_back(samples[i].first);
    if (samples[i].first < 1.0f) peak = std::max(peak, samples[i].second);
  }
  EXPECT_GT(peak, 0.99f);
  ASSERT_EQ(rises.size(), 3u);
  for (size_t k = 0; k < rises.size(); ++k)
    EXPECT_NEAR(rises[k], 1.1f * float(k + 1), 2 * engine::testing::Harness::kFrame) << "cycle " << k + 2;
  for (auto [t, alpha] : samples) {
    // Checks the rest of the first cycle. The margins leave out the last frame of the fade down
    // and the first frame of the next rise.
    if (t > 1.01f && t < rises[0] - 1e-4f) {
      EXPECT_EQ(alpha, 0) << "clear at " << t;
    }
  }
  level->StopHintFillColor();
  EXPECT_FALSE(hint->gameObject()->activeSelf());
  const float stopped = hint->color.a;
  // Longer than a whole 1.1 s cycle, so a fade or repeat left running would have changed the alpha
  // or shown the hint again.
  h->StepSeconds(1.5f);
  EXPECT_FLOAT_EQ(hint->color.a, stopped) << "no fade runs after the stop";
  EXPECT_FALSE(hint->gameObject()->activeSelf());
}

// Progress is the share still hidden, so lower means more rubbed away. With no outlines the level
// goes straight to its first fill step, where the button can appear.
TEST_P(LevelDone, DoneButtonNeedsAQuarterLeftAndTheFillPenPressed) {
  const auto [progress, pressed, shown] = GetParam();
  BuildLevel(0, 2);
  h->Step(3);
  gm->HadPenfillColorPress = pressed;
  meter->currentProgress = progress;
  // The value is both stored in the meter and sent through the event, to which the level's
  // CheckDone is subscribed.
  meter->OnProgress.Invoke(progress);
  EXPECT_EQ(VXO::ObjectOf(gm->DoneBtn)->activeSelf(), shown);
  // Showing the button also turns the progress label off, exactly once. When the button stays
  // hidden the label must not be touched at all.
  EXPECT_EQ(panels->labelCalls, shown ? std::vector<bool>{false} : std::vector<bool>{});
  if (shown) {
    // More of the region hidden again never takes the button away.
    meter->currentProgress = 0.9f;
    level->CheckDone(1);
    EXPECT_TRUE(VXO::ObjectOf(gm->DoneBtn)->activeSelf());
  }
}

// 0.25 lies on the limit and counts as enough, while 0.26 is just over it and does not. The second
// case meets the limit but lacks the press.
INSTANTIATE_TEST_SUITE_P(Shares, LevelDone,
                         ::testing::Values(std::make_tuple(0.25f, true, true), std::make_tuple(0.25f, false, false),
                                           std::make_tuple(0.0f, true, true), std::make_tuple(0.26f, true, false)));

// Progress and pen press would both satisfy the button in a fill step, so the tracing step alone
// keeps it hidden.
TEST_F(LevelHint, DoneButtonStaysHiddenWhileTracing) {
  BuildLevel(1, 1);
  h->Step();
  gm->HadPenfillColorPress = true;
  meter->currentProgress = 0.1f;
  meter->OnProgress.Invoke(0.1f);
  EXPECT_FALSE(VXO::ObjectOf(gm->DoneBtn)->activeSelf());
}

TEST_F(LevelHint, DisablingOrDestroyingTheLevelUnsubscribesCheckDone) {
  BuildLevel(0, 1);
  h->Step();
  EXPECT_EQ(meter->OnProgress.Count(), 1u);
  // Disabling must unsubscribe at once, as no frame is stepped before the count is read.
  levelObj->SetActive(false);
  EXPECT_EQ(meter->OnProgress.Count(), 0u);

  // The first level still exists but is inactive, so a count of 1 shows that the new level alone
  // is subscribed.
  BuildLevel(0, 1);
  h->Step();
  EXPECT_EQ(meter->OnProgress.Count(), 1u);
  h->world().Destroy(levelObj);
  h->Step();
  EXPECT_EQ(meter->OnProgress.Count(), 0u);
  gm->HadPenfillColorPress = true;
  meter->currentProgress = 0;
  // These values would show the button if a handler of the destroyed level were still attached.
  meter->OnProgress.Invoke(0);
  EXPECT_FALSE(VXO::ObjectOf(gm->DoneBtn)->activeSelf());
}

}  // namespace
}  // namespace levelmanager_test
