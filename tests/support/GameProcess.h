#pragma once
// Helpers for tests that launch the real game, often more than once in one process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "GlobalsGuard.h"
#include "TestOutput.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Paths.h"
#include "engine/platform/Storage.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/Harness.h"

namespace game_test {

// The folders the real game reads and writes during one test: this build's baked assets and a
// save folder of the test's own, <temp>/tracetint-<name>-<pid>, empty at first and kept between
// launches. It holds the test's GlobalsGuard; going away it removes the save folder, forgets the
// process and puts the assets root back, so the fixture resets its harness in TearDown, before this
// goes.
class GameFolders {
 public:
  explicit GameFolders(const std::string& name)
      : storage_(std::filesystem::temp_directory_path() / ("tracetint-" + name + "-" + std::to_string(::getpid()))) {
    engine::Paths::SetAssetsRoot(TRACETINT_BINARY_DIR "/assets");
    std::filesystem::remove_all(storage_);
    engine::Storage::SetFolder(storage_.string());
  }
  ~GameFolders() { std::filesystem::remove_all(storage_); }
  GameFolders(const GameFolders&) = delete;
  GameFolders& operator=(const GameFolders&) = delete;

  const std::filesystem::path& storage() const { return storage_; }

 private:
  test_support::GlobalsGuard globals_;
  std::filesystem::path storage_;
};

// Draws a frame and writes it to this run's test output folder for a person to look at; returns
// the path.
inline std::string Shot(engine::testing::Harness& h, const std::string& name) {
  auto& render = h.world().GetSystem<engine::RenderSystem>();
  render.RenderFrame();
  const std::string path = test_support::OutputPath(name + ".png").string();
  EXPECT_TRUE(render.SaveScreenshot(path)) << path;
  std::printf("screenshot: %s\n", path.c_str());
  return path;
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
