#pragma once
// The one place game tests reset what outlives a test in the process: the log, the asset, picture
// and sound caches, the player record, the level catalogue and the audio settings the game keeps in
// static storage, the forced network answer, the level jump asked for on the command line, the
// scene-change notifications, the buttons' click observer, the vibration count, the screen size
// and the assets folder. A GlobalsGuard starts its test from what a fresh process has; on leaving
// it forgets all that again and puts the assets folder back, so no test sees another's leftovers.
// The storage folder is the fixture's to choose (asking for the current one would make the
// player's own).
//
// Make it the fixture's first member, so it goes after everything the test built (a harness
// still running while the record is forgotten would save into the next test's folder).
#include <optional>
#include <string>

#include "audio/AudioGlobal.h"
#include "data/DataStatusGame.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Vibration.h"
#include "engine/render/SpriteCache.h"
#include "data/DataLevel.h"
#include "game/GameManager.h"
#include "loading/LoadSceneManager.h"
#include "game/CustomButton.h"

namespace test_support {

class GlobalsGuard {
 public:
  GlobalsGuard() : assetsRoot_(engine::Paths::AssetsRoot()) { StartAfresh(); }
  ~GlobalsGuard() {
    Reset();
    engine::Paths::SetAssetsRoot(assetsRoot_);
  }
  GlobalsGuard(const GlobalsGuard&) = delete;
  GlobalsGuard& operator=(const GlobalsGuard&) = delete;

  // Back to what a fresh process has, for a fixture whose SetUp runs again inside one test (a
  // table of cases, each in a fresh folder).
  void StartAfresh() {
    Reset();
    engine::Log::Clear();
    engine::Vibration::ResetCount();
  }

  // What a new launch of the game would not have yet: loaded assets and pictures, the player
  // record, the level catalogue, the audio settings, clips and mixers. Tests that launch the game
  // twice call it between.
  static void ForgetProcess() {
    VXO::Audio::AudioGlobal::Unload();
    DataStatusGame::Unload();
    DataLevel::ins.reset();
    ModifyLevel::ins.reset();
    engine::Resources::Clear();
    engine::SpriteCache::Clear();
    engine::ClipCache::Clear();
    engine::MixerCache::Clear();
  }

 private:
  static void Reset() {
    ForgetProcess();
    engine::Network::Force(std::nullopt);
    engine::Screen::SetSize(engine::Screen::kReferenceWidth, engine::Screen::kReferenceHeight);
    GameManager::JumpLevelOnStart.clear();
    VXO::UIExtend::CustomButton::OnClickBtn = nullptr;
    VXO::LoadSceneManager::OnLoadSceneDone.Clear();
    VXO::LoadSceneManager::OnSceneReady.Clear();
    VXO::LoadSceneManager::BeforeExitScene.Clear();
    VXO::LoadSceneManager::OnLoadingScene.Clear();
  }

  std::string assetsRoot_;
};

}  // namespace test_support
