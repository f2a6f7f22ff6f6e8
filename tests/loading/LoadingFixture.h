#pragma once
// A headless world over a scratch resource folder holding the scene loader's shipped template,
// settings and default animation, two small scenes ("Start", the one running, and "Next"), and a
// scratch storage folder for the player record. The loader's static notifications are emptied
// around every test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "../game/GameSandbox.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "loading/LoadSceneManager.h"

class LoadingFixture : public GameSandbox {
 protected:
  void SetUp() override {
    GameSandbox::SetUp();
    for (const char* f : {"Load scene canvas.prefab.json", "Load scene settings.asset.json",
                          "Load scene anim default.prefab.json", "DataGame.asset.json"})
      std::filesystem::copy_file(std::filesystem::path(TRACETINT_SOURCE_DIR) / "content/resources" / f,
                                 root_ / "assets/Resources" / f);
    std::filesystem::create_directories(root_ / "assets/Scenes");
    for (const char* scene : {"Start", "Next"})
      std::ofstream(root_ / "assets/Scenes" / (std::string(scene) + ".scene.json"))
          << R"({"objects": [{"id": 1, "name": ")" << scene << R"(Root", "active": true}]})";
    h = std::make_unique<engine::testing::Harness>();
    ASSERT_TRUE(h->LoadScene("Start"));
  }
  void TearDown() override {
    h.reset();
    GameSandbox::TearDown();
  }
  void WriteText(const std::string& file, const std::string& text) const {
    std::ofstream(root_ / "assets/Resources" / file) << text;
  }

  static size_t LogCount(std::string_view text) {
    size_t n = 0;
    for (const auto& line : engine::Log::Lines()) n += line.text.find(text) != std::string::npos;
    return n;
  }

  std::unique_ptr<engine::testing::Harness> h;
};
