#pragma once
// Helpers for tests that launch the real game, often more than once in one process.
#include <chrono>
#include <functional>
#include <thread>

#include "audio/AudioGlobal.h"
#include "data/DataStatusGame.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/testing/Harness.h"

namespace game_test {

// What a new process would not have yet: loaded assets, the player record, audio clips and mixers.
inline void ForgetGameProcess() {
  VXO::Audio::AudioGlobal::Unload();
  DataStatusGame::Unload();
  engine::Resources::Clear();
  engine::ClipCache::Clear();
  engine::MixerCache::Clear();
}

// Steps until done; level templates load on a worker thread, so frames also wait for them in
// wall-clock time.
inline bool StepUntilLoaded(engine::testing::Harness& h, const std::function<bool()>& done, int wallSeconds = 20) {
  auto& loader = h.world().GetSystem<engine::AssetLoader>();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(wallSeconds);
  while (!done() && std::chrono::steady_clock::now() < until) {
    if (loader.pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    h.Step();
  }
  return done();
}

}  // namespace game_test
