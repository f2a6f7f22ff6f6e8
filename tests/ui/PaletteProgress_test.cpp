// The fill label: 100 minus the hidden share in whole percent rounded up, in single precision,
// fed by the reveal meter only while the label is shown.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "play/EraseProgress.h"
#include "ui/ProgressFillColor.h"

namespace {

TEST(ProgressLabel, ReadsPaintedShareRoundedDown) {
  // Rounding the hidden part up keeps the label from running ahead: 0.999 hidden is 99.9, which
  // becomes 100 and reads 0%, and 0.251 is 25.1, which becomes 26 and reads 74%.
  const struct {
    float hidden;
    const char* text;
  } cases[] = {{1.0f, "0%"}, {0.999f, "0%"}, {0.5f, "50%"}, {0.25f, "75%"}, {0.251f, "74%"}, {0.0f, "100%"}};
  for (const auto& c : cases) EXPECT_EQ(ProgressFillColor::Format(c.hidden), c.text) << c.hidden;
}

TEST(ProgressLabel, StartsAtZeroAndFollowsTheMeterOnlyWhileShown) {
  engine::testing::Harness h;
  auto* gmObj = h.world().CreateObject("GameManager");
  gmObj->SetActive(false);
  GameManager* gm = gmObj->AddComponent<GameManager>();
  gm->Register();
  gm->Eraseprocess = h.world().CreateObject("Meter")->AddComponent<EraseProgress>();
  auto* o = h.world().CreateObject("Label", nullptr, true);
  // Hidden while it is put together, so the text is already linked when the label is first shown.
  o->SetActive(false);
  auto* text = o->AddComponent<engine::Text>();
  // Differs from "0%", so the check after showing proves that the label rewrote it.
  text->text = "42%";
  auto* label = o->AddComponent<ProgressFillColor>();
  label->txtProgress = text;

  o->SetActive(true);
  EXPECT_EQ(text->text, "0%");
  label->InitColor({0.2f, 0.4f, 0.6f, 1});
  EXPECT_EQ(text->color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
  gm->Eraseprocess->OnProgress.Invoke(0.5f);
  EXPECT_EQ(text->text, "50%");
  o->SetActive(false);
  // A label still listening would read 90% here.
  gm->Eraseprocess->OnProgress.Invoke(0.1f);
  EXPECT_EQ(text->text, "50%");
  EXPECT_EQ(gm->Eraseprocess->OnProgress.Count(), 0u);
  o->SetActive(true);
  EXPECT_EQ(text->text, "0%") << "every showing starts over";
  // One listener after the second showing means subscriptions do not pile up.
  EXPECT_EQ(gm->Eraseprocess->OnProgress.Count(), 1u);
  // Ins is static and would outlast this test's world.
  GameManager::Ins.reset();
}

}  // namespace
