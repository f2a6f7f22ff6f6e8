#pragma once
// A small game scene for the controller: the DataManager, the GameManager with its level parent,
// two skins' fill pens, the outline markers, the palette panel, the jump tool's input field and the
// warning panel; a harness stepping it; fake panels and album that record what the controller asked of them.
#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "../engine/audio/AudioTestSupport.h"
#include "GameSandbox.h"
#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "data/DataStatusGame.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/InputField.h"
#include "game/GameManager.h"
#include "play/PenOutline.h"
#include "ui/DoneButton.h"
#include "../support/FakePartners.h"

class ControllerScene : public GameSandbox {
 protected:
  void SetUp() override {
    GameSandbox::SetUp();
  }
  void TearDown() override {
    harness.reset();
    GameSandbox::TearDown();
  }

  // Builds the scene; the record may be prepared before the first Step runs the start-up.
  void Build() {
    harness = std::make_unique<engine::testing::Harness>();
    engine::World& w = harness->world();
    data = w.CreateObject("DataManager")->AddComponent<DataManager>();
    panels = w.CreateObject("Panels")->AddComponent<FakeGamePanels>();
    panels->Use(&calls);
    album = w.CreateObject("Album")->AddComponent<FakeAlbum>();
    album->Use(&calls);
    engine::Object* root = w.CreateObject("GameManager");
    game = root->AddComponent<GameManager>();
    game->Parent_Level = w.CreateObject("Parent_Level")->transform();
    for (int i = 0; i < 2; ++i) {
      game->SkinPenFillColor.push_back(w.CreateObject("PenFill_" + std::to_string(i))->transform());
      game->SkinPenOutline.emplace_back();
      game->SkinPenOutline.back() = w.CreateObject("PenOutline_" + std::to_string(i))->AddComponent<PenOutline>();
    }
    game->DoneBtn = w.CreateObject("DoneBtn")->AddComponent<DoneButton>();
    game->StartDrawLine = w.CreateObject("StartDrawLine")->transform();
    game->EndDrawLine = w.CreateObject("EndDrawLine")->transform();
    game->ChooseColorPanel = w.CreateObject("ChooseColorPanel");
    game->inputField = w.CreateObject("InputLevel")->AddComponent<engine::InputField>();
    game->WarningPanel = w.CreateObject("WarningPanel");
    game->WarningPanel->SetActive(false);
    for (auto* f : {&game->Firework1, &game->Firework2}) {
      auto* p = w.CreateObject("Firework")->AddComponent<engine::ParticleSystem>();
      p->playOnAwake = false;
      *f = p;
    }
    audio = w.CreateObject("AudioManager")->AddComponent<AudioManager>();
    audio->SourceBGM = w.CreateObject("Music")->AddComponent<engine::AudioSource>();
    audio->SourceSFX = w.CreateObject("Effects")->AddComponent<engine::AudioSource>();
  }
  // A short clip in the resource folder.
  engine::AudioClipRef Clip(const std::string& name) const {
    engine::testsupport::WriteWav(root_ / "assets/Resources/Sounds" / (name + ".wav"), 1.0f);
    return engine::AudioClipRef(engine::ClipCache::Load("Sounds/" + name + ".wav"));
  }
  LocalData& Record() { return DataStatusGame::Instance()->LocalData(); }

  // The level instances under the level parent, by their ids.
  std::vector<int> SpawnedIds() const {
    std::vector<int> ids;
    for (engine::Transform* t : game->Parent_Level->children())
      if (auto* l = t->gameObject()->GetComponent<LevelManager>(); l && !t->gameObject()->destroyPending())
        ids.push_back(l->IDLevel);
    return ids;
  }
  // Runs the start-up and the level load.
  void StartGame() { Settle(0.5f); }
  // Steps the given game time, then keeps stepping while the asset loader's worker still reads a
  // template (it works in real time, the frames here take next to none).
  void Settle(float seconds = 0.3f) {
    harness->StepSeconds(seconds);
    auto& loader = harness->world().GetSystem<engine::AssetLoader>();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (loader.pending() > 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      harness->Step();
    }
  }
  int Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
  static int LogCount(const std::string& text) {
    int n = 0;
    for (auto& l : engine::Log::Lines()) n += l.text == text;
    return n;
  }

  std::unique_ptr<engine::testing::Harness> harness;
  DataManager* data = nullptr;
  GameManager* game = nullptr;
  AudioManager* audio = nullptr;
  FakeGamePanels* panels = nullptr;
  FakeAlbum* album = nullptr;
  engine::NullAudioDevice* device = &engine::AudioDevice::UseNull();
  std::vector<std::string> calls;
};
