/*
 * Loads a controller scene from a JSON fixture and checks that the references of GameManager are
 * resolved on reading and again after being written back. SetUp puts a three-level catalogue on
 * disk and then loads the scene. One test lets the game start and changes level through the input
 * field; the other writes the scene's roots to text and loads that text into a second world.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GameSandbox.h"
#include "common/util/RefUtil.h"
#include "data/DataManager.h"
#include "engine/assets/AssetLoader.h"
#include "engine/platform/Vibration.h"
#include "engine/reflect/ObjectFile.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"
#include "play/PenOutline.h"

namespace {

// The controller wired the way a scene file wires it: every reference found by the field names
// and component types the file gives.
class SceneFile : public GameSandbox {
 protected:
  // The catalogue is written before the scene is loaded, so it is there when the game asks for it.
  // If loading fails, the assertion leaves game null and the test body is not run.
  void SetUp() override {
    GameSandbox::SetUp();
    WriteCatalogue(3);
    ASSERT_TRUE(h.LoadObjectFile(TRACETINT_SOURCE_DIR "/tests/game/fixtures/controller_scene.json"));
    game = GameManager::Ins.get();
  }
  // Steps through 0.3 seconds of game time, then waits in real time for pending asset loads,
  // stepping the world between polls. After ten seconds it returns without reporting a failure, so
  // the caller's own checks have to notice.
  void Settle() {
    h.StepSeconds(0.3f);
    auto& loader = h.world().GetSystem<engine::AssetLoader>();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (loader.pending() > 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      h.Step();
    }
  }
  engine::testing::Harness h;
  GameManager* game = nullptr;
};

TEST_F(SceneFile, EveryReferenceIsFoundAndTheGameStarts) {
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->Eraseprocess && game->Scratch && game->Card && game->Virbra && game->ChooseColorPanel);
  ASSERT_EQ(game->SkinPenOutline.size(), 2u);
  EXPECT_EQ(game->SkinPenOutline[1].get()->ID, 1);
  EXPECT_TRUE(game->DoneBtn && game->inputField && game->Parent_Level && game->WarningPanel);
  EXPECT_TRUE(game->Firework1 && game->Firework2);
  EXPECT_FLOAT_EQ(game->BrushPenFillColorScale, 1.4f);
  EXPECT_TRUE(game->IsAutoPenFillColor);
  Settle();
  EXPECT_FLOAT_EQ(game->WidthLineRender, 6.0f);
  ASSERT_NE(game->IDCurrentLevel(), nullptr);
  EXPECT_TRUE(game->IDCurrentLevel()->transform()->IsChildOf(game->Parent_Level.get()));

  // The typed number counts from one while IDLevel counts from zero, so "3" opens level 2, and
  // levels 0 and 1 are then listed as played.
  game->inputField->text = "3";
  game->ChangeLevel();
  Settle();
  ASSERT_NE(game->IDCurrentLevel(), nullptr);
  EXPECT_EQ(game->IDCurrentLevel()->IDLevel, 2);
  EXPECT_EQ(DataStatusGame::Instance()->LocalData().IDLevelHadPlayed(), (std::vector<int32_t>{0, 1}));

  engine::Vibration::ResetCount();
  game->VibrateDevice();
  EXPECT_EQ(engine::Vibration::popCount(), 1);
}

TEST_F(SceneFile, WrittenBackTheControllerKeepsItsReferences) {
  std::vector<engine::Object*> roots = h.world().Roots(h.world().activeScene().handle);
  engine::testing::Harness other;
  auto copy = engine::ObjectFile::LoadText(other.world(), engine::ObjectFile::Write(roots), "written");
  ASSERT_TRUE(copy.ok);
  GameManager* again = nullptr;
  // The controller is searched for in the copy's own roots because GameManager::Ins is one static
  // for both worlds.
  for (engine::Object* o : copy.roots)
    if (auto* g = o->GetComponent<GameManager>()) again = g;
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(VXO::ObjectOf(again->SkinPenOutline[1])->name(), "PenOutline_1");
  EXPECT_EQ(again->Virbra->gameObject()->name(), "Vibration");
  EXPECT_EQ(again->inputField->gameObject()->name(), "InputLevel");
  EXPECT_EQ(again->Parent_Level->gameObject()->world().Find("Parent_Level"), again->Parent_Level->gameObject());
  EXPECT_FLOAT_EQ(again->BrushDrawPenScale, 0.6f);
}

}  // namespace
