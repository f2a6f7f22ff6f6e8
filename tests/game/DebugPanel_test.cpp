// The debug panel of the real game scene, driven as a tester would: F2, a typed level number, the
// buttons; and the level number handed over from the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/DataLevel.h"
#include "data/DataStatusGame.h"
#include "data/LocalData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCache.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "play/PenFillAuto.h"
#include "../support/GameProcess.h"

namespace {

// Starts the shipped scene by name instead of building one in code, so the objects are found by
// the names they have there. Each test calls LaunchUntilLevel first, as h is empty until then.
class DebugPanelScene : public ::testing::Test {
 protected:
  void SetUp() override { engine::AudioDevice::UseNull(); }
  void TearDown() override { h.reset(); }

  // The game as it is once the loading screen has gone and level `id` is on screen.
  void LaunchUntilLevel(int id) {
    h = std::make_unique<engine::testing::Harness>();
    ASSERT_TRUE(h->LoadScene("SampleScene"));
    ASSERT_TRUE(StepUntilLevel(id)) << "level on screen: " << LevelOnScreen() << DumpLog();
  }
  bool StepUntilLevel(int id) {
    // Both conditions are needed: a level is spawned while the loading screen is still up, and
    // IsGameStart turns true only later.
    return game_test::StepUntilLoaded(
        *h, [&] { return LevelOnScreen() == id && GameManager::Ins && GameManager::Ins->IsGameStart; });
  }
  // Gives -1 when there is no controller or no level, which matches no level id, so a wait simply
  // goes on.
  static int LevelOnScreen() {
    GameManager* gm = GameManager::Ins.get();
    LevelManager* level = gm ? gm->IDCurrentLevel() : nullptr;
    return level ? level->IDLevel : -1;
  }
  // Joined to the failure message, so a launch that stalls shows what the game logged on its way.
  static std::string DumpLog() {
    std::string out;
    for (const auto& l : engine::Log::Lines()) out += "\n" + l.text;
    return out;
  }
  static LocalData& Record() { return DataStatusGame::Instance()->LocalData(); }

  engine::Object* Panel() const { return h->Find("DebugPanel"); }
  void PressF2() {
    h->input().KeyDown(engine::KeyCode::F2);
    h->Step();
  }
  // Returns nothing because a failing ASSERT leaves the function with a bare return. The object's
  // world position is turned into screen pixels, and the extra step lets the tap's effects run
  // before the caller checks them.
  void TapOn(const char* name) {
    engine::Object* o = h->Find(name);
    ASSERT_TRUE(o) << name;
    h->Tap(h->worldToScreen(o->transform()->position()));
    h->Step();
  }

  // Declared before h, so it is destroyed after it and the folders outlast the running game.
  game_test::GameFolders folders_{"debug"};
  std::unique_ptr<engine::testing::Harness> h;
};

TEST_F(DebugPanelScene, F2ShowsThePanelWhoseToolJumpsToTheTypedLevelAndSwitchesAutomaticFilling) {
  LaunchUntilLevel(0);
  ASSERT_TRUE(Panel());
  EXPECT_FALSE(Panel()->activeSelf()) << "hidden until asked for";
  PressF2();
  ASSERT_TRUE(Panel()->activeSelf());

  // The tap gives the field its focus; keys typed without it would be dropped.
  TapOn("InputLevel");
  h->world().GetSystem<engine::Keyboard>().Type("4");
  h->Step();
  EXPECT_EQ(GameManager::Ins->inputField->text, "4");
  auto& render = h->world().GetSystem<engine::RenderSystem>();
  render.RenderFrame();
  EXPECT_TRUE(render.SaveScreenshot(test_support::OutputPath("debug_panel.png").string()));

  TapOn("ChangeLevelBtn");
  // Typed numbers count from 1 and ids from 0, so 4 opens id 3. The jump marks the levels before
  // it, 0 to 2, as played and empties the field.
  ASSERT_TRUE(StepUntilLevel(3));
  EXPECT_EQ(Record().IDCurrentLevel(), 3);
  EXPECT_EQ(Record().IDLevelHadPlayed(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(GameManager::Ins->inputField->text, "");

  // The caption is the first child of the button, and its text has to follow the switch.
  auto* label = h->Find("AutoFillBtn")->transform()->children().front()->gameObject()->GetComponent<engine::Text>();
  ASSERT_TRUE(label);
  TapOn("AutoFillBtn");
  EXPECT_FALSE(GameManager::Ins->IsAutoPenFillColor) << "this level has no auto-fill paths";
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "level 3 has no auto-fill paths"));
  EXPECT_EQ(label->text, "Auto fill: off");
  LevelManager* level = GameManager::Ins->IDCurrentLevel();
  // Attaching the component by hand gives the level what the switch looks for, so the same button
  // that was refused above now turns filling on and then off.
  level->Penfillauto = level->gameObject()->AddComponent<PenFillAuto>();
  TapOn("AutoFillBtn");
  EXPECT_TRUE(GameManager::Ins->IsAutoPenFillColor);
  EXPECT_EQ(label->text, "Auto fill: on");
  TapOn("AutoFillBtn");
  EXPECT_FALSE(GameManager::Ins->IsAutoPenFillColor);
  EXPECT_EQ(label->text, "Auto fill: off");

  PressF2();
  EXPECT_FALSE(Panel()->activeSelf());
}

TEST_F(DebugPanelScene, ReloadStartsTheSceneAgainFromTheStoredLevel) {
  LaunchUntilLevel(0);
  PressF2();
  // Kept for comparing addresses only. The reload replaces the controller, so this pointer must
  // not be followed afterwards.
  GameManager* before = GameManager::Ins.get();
  TapOn("ReloadBtn");
  h->Step();
  ASSERT_TRUE(GameManager::Ins);
  EXPECT_NE(GameManager::Ins.get(), before);
  EXPECT_EQ(h->world().activeScene().name, "SampleScene");
  ASSERT_TRUE(StepUntilLevel(0));
  EXPECT_FALSE(Panel()->activeSelf()) << "the reloaded scene starts with the panel hidden";
}

// The command line's --jump-level hands its number over before the scene loads.
TEST_F(DebugPanelScene, ALevelNumberGivenBeforeTheStartIsJumpedToOnceTheGameHasStarted) {
  // Static, so it can be set while no controller exists yet. The launch then waits straight for id
  // 3, whatever level is on screen before the jump.
  GameManager::JumpLevelOnStart = "4";
  LaunchUntilLevel(3);
  EXPECT_TRUE(GameManager::JumpLevelOnStart.empty()) << "used once";
  EXPECT_EQ(Record().IDLevelHadPlayed(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(engine::Log::Contains("jumping to level 4 of "));
}

}  // namespace
