#pragma once
// The real game scene on the real baked content, played by the automatic player through the
// pointer, headless and without drawing. Each launch starts from what a new process would have:
// the save folder (kept between launches of one test), and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <numeric>
#include <string>

#include "app/AutoPlayer.h"
#include "data/BinaryDataManager.h"
#include "data/DataLevel.h"
#include "data/DataStatusGame.h"
#include "data/JsonTool.h"
#include "data/LocalData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/platform/Reachability.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "game/GameManager.h"
#include "ui/UIButton.h"
#include "../support/GameProcess.h"

namespace autoplay_test {

class AutoPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(TRACETINT_BINARY_DIR "/assets/Resources/Data Level.asset.json"))
        << "content is not baked in " << TRACETINT_BINARY_DIR;
    // A player at home on a network, whatever this machine has; the offline test says otherwise.
    engine::Network::Force(engine::Reachability::LocalNetwork);
  }
  void TearDown() override {
    if (HasFailure()) {
      // The game's last words, for a run that went wrong.
      const auto& lines = engine::Log::Lines();
      for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i)
        std::printf("log: %s\n", lines[i].text.c_str());
    }
    player.reset();
    h.reset();
  }

  // A new launch of the game with the automatic player at the pointer.
  void Launch(tracetint::AutoPlayOptions options = {}) {
    player.reset();
    h.reset();
    test_support::GlobalsGuard::ForgetProcess();
    engine::AudioDevice::UseNull();
    engine::Log::Clear();
    h = std::make_unique<engine::testing::Harness>();
    // As the executable does: the player's seed reaches the scene's own random draws.
    player = std::make_unique<tracetint::AutoPlayer>(h->world(), options);
    ASSERT_TRUE(h->LoadScene("SampleScene"));
  }
  // Steps until the player's run ends or the game time runs out; true when it finished.
  bool PlayUntilDone(float maxSeconds) {
    h->StepUntil([&] { return !player->playing(); }, maxSeconds);
    std::printf("%s\n", player->Summary().c_str());
    return player->state() == tracetint::AutoPlayer::State::Finished;
  }
  // A first launch again: the save folder emptied.
  void ForgetSaves() {
    player.reset();
    h.reset();
    std::filesystem::remove_all(folders_.storage());
    std::filesystem::create_directories(folders_.storage());
  }
  // Closing the game: the record is stored on the way out.
  void Quit() { h->world().NotifyQuit(); }

  // A save file of a player who has finished the first `levels` levels and is at the next one.
  static void StoreFinished(int levels) {
    test_support::GlobalsGuard::ForgetProcess();
    LocalData& record = Record();
    record.IDLevelHadPlayed().resize(size_t(levels));
    std::iota(record.IDLevelHadPlayed().begin(), record.IDLevelHadPlayed().end(), 0);
    record.IDCurrentLevel() = levels;
    DataStatusGame::Instance()->SaveLocalData();
  }
  static bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }
  // The shown button with this action.
  UIButton* Button(const std::string& id) const {
    for (UIButton* b : h->world().FindObjectsOfType<UIButton>(false))
      if (b->IDButton == id && Shown(b->gameObject())) return b;
    return nullptr;
  }
  // Where a UI object is on the screen, for the harness pointer.
  static engine::Vec2 At(const engine::Component* c) {
    auto* canvas = c->gameObject()->GetComponentInParent<engine::Canvas>();
    engine::Vec3 p = canvas->ToPixels().MultiplyPoint(c->transform()->position());
    return {p.x, p.y};
  }

  GameManager* gm() const { return GameManager::Ins.get(); }
  LevelManager* level() const { return gm() ? gm()->IDCurrentLevel() : nullptr; }
  static LocalData& Record() { return DataStatusGame::Instance()->LocalData(); }
  static LocalData Stored() { return VXO::BinaryData::BinaryDataManager::LoadData<LocalData>("data.vxo"); }
  static int LevelCount() { return DataLevel::Ins() ? int(DataLevel::Ins()->Level.size()) : 0; }
  std::string Where() const { return player ? player->doing() + " / " + player->stuckAt() : ""; }

  game_test::GameFolders folders_{"autoplay"};
  std::unique_ptr<engine::testing::Harness> h;
  std::unique_ptr<tracetint::AutoPlayer> player;
};

}  // namespace autoplay_test
