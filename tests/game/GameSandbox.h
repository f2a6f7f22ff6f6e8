#pragma once
// A fresh storage folder and a fresh resource folder per test, with helpers that write small level
// templates and catalogues into it; every cache the game keeps between starts is emptied (its
// GlobalsGuard).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/GlobalsGuard.h"
#include "engine/core/Paths.h"
#include "engine/platform/Storage.h"

class GameSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    globals_.StartAfresh();
    static int n = 0;
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("tracetint-game-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + "-" + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "assets/Resources/Levels");
    std::filesystem::create_directories(root_ / "data");
    engine::Paths::SetAssetsRoot((root_ / "assets").string());
    engine::Storage::SetFolder((root_ / "data").string());
  }
  void TearDown() override {
    test_support::GlobalsGuard::ForgetProcess();
    std::filesystem::remove_all(root_);
  }

  void WriteResource(const std::string& file, const nlohmann::json& doc) const {
    std::ofstream(root_ / "assets/Resources" / file) << doc.dump(1);
  }
  // A level template "Levels/level_<id>": a root with the level controller, one focus point, and
  // per fill step a region holding its card and an inactive step marker.
  void WriteLevel(int id, int countOutline = 1, int fillSteps = 1, int idInTemplate = -1) const {
    using nlohmann::json;
    json objects = json::array();
    json focus = json::array(), cards = json::array();
    objects.push_back({{"id", 1}, {"name", "Level_" + std::to_string(id)}, {"components", json::array()}});
    objects.push_back({{"id", 2}, {"name", "Focus"}, {"parent", 1}});
    focus.push_back({{"$ref", 2}});
    int next = 3;
    for (int i = 0; i < countOutline + fillSteps; ++i) {
      int region = next++, card = next++;
      objects.push_back({{"id", region}, {"name", "Region_" + std::to_string(i + 1)}, {"parent", 1}});
      objects.push_back({{"id", card}, {"name", "Card_" + std::to_string(i + 1)}, {"parent", region}});
      cards.push_back({{"$ref", card}});
      if (i >= countOutline) {
        int marker = next++;
        objects.push_back({{"id", marker}, {"name", "ColliderStep_" + std::to_string(i + 1)}, {"parent", region},
                           {"active", false}, {"components", json::array({{{"type", "ColliderStep"}}})}});
      }
    }
    json manager = {{"IDLevel", idInTemplate < 0 ? id : idInTemplate}, {"ID", id},
                    {"LevelContent", {{"ImageCard", cards}}}, {"PointFocus", focus},
                    {"ScaleLevel", json::array({1.0})}, {"CountOutLine", countOutline},
                    {"TotalStep", countOutline + fillSteps}};
    objects[0]["components"].push_back({{"type", "LevelManager"}, {"fields", manager}});
    WriteResource("Levels/level_" + std::to_string(id) + ".prefab.json", json{{"objects", objects}});
  }
  // A catalogue of levels 0..count-1, each written as above.
  void WriteCatalogue(int count) const {
    nlohmann::json levels = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
      WriteLevel(i);
      levels.push_back({{"$asset", "Levels/level_" + std::to_string(i)}});
    }
    WriteResource("Data Level.asset.json", {{"BGM", nlohmann::json::array()}, {"Level", levels},
                                            {"LevelBonus", nlohmann::json::array()}, {"TotalLevel", levels}});
  }

  test_support::GlobalsGuard globals_;
  std::filesystem::path root_;
};
