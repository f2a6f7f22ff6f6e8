#pragma once
// A fresh private storage folder and resource folder per test, so files, the once-per-start backup
// and the loaded "DataGame" asset never leak between tests. The resource folder holds a "DataGame"
// naming "data.vxo", as the shipped one does; UseAsset replaces it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/GlobalsGuard.h"
#include "data/DataStatusGame.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/Storage.h"

class StorageFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    globals_.StartAfresh();
    static int n = 0;
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("tracetint-data-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + "-" + info->name());
    std::filesystem::remove_all(dir_);
    engine::Storage::SetFolder(dir_.string());
    assets_ = dir_.string() + "-assets";
    UseAsset(R"({"dataFileName": "data.vxo"})");
  }
  void TearDown() override {
    test_support::GlobalsGuard::ForgetProcess();
    std::filesystem::remove_all(assets_);
    std::filesystem::remove_all(dir_);
  }

  // The test's own "DataGame" asset, loaded afresh by the next Instance() as on a new start.
  void UseAsset(const std::string& json) {
    std::filesystem::create_directories(assets_ / "Resources");
    std::ofstream(assets_ / "Resources" / "DataGame.asset.json") << json;
    engine::Paths::SetAssetsRoot(assets_.string());
    engine::Resources::Clear();
    DataStatusGame::Unload();
  }

  std::string ReadFile(const std::string& name) const {
    std::ifstream f(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  test_support::GlobalsGuard globals_;
  std::filesystem::path dir_, assets_;
};
