// The content the build baked, read by the engine: every template loads through the object-file
// reader with its sprites found, and the catalogue lists every level in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "data/DataLevel.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Paths.h"
#include "engine/reflect/ObjectFile.h"
#include "engine/reflect/Registry.h"
#include "engine/assets/Resources.h"
#include "audio/AudioGlobal.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"

namespace fs = std::filesystem;

namespace {

const fs::path kResources = fs::path(TRACETINT_BINARY_DIR) / "assets" / "Resources";

// Collects the level and bonus templates. A folder that does not exist is skipped, because
// iterating it would throw before the test could report that content was not baked. The list is
// sorted since directory iteration has no defined order.
std::vector<fs::path> Templates() {
  std::vector<fs::path> out;
  for (const char* folder : {"Levels", "Bonus"}) {
    if (!fs::exists(kResources / folder)) continue;
    for (auto& e : fs::directory_iterator(kResources / folder))
      if (e.path().string().ends_with(".prefab.json")) out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Game component types the engine may not know yet; once they are registered their fields are
// checked like every other.
bool AwaitedType(const std::string& line) {
  static const std::set<std::string> game = {"LevelManager", "LevelBonusManger", "DrawOutLine", "PenFillAuto",
                                             "CustomPath", "ColliderStep", "LevelBonusBtn", "PictureLevelBonusBtn"};
  // A line is excused in two forms: the type itself is unknown, or something looked for a
  // component of that type while it is still unregistered. Once the type is registered, the second
  // form counts as a real failure.
  for (auto& t : game)
    if (line.find("unknown component type '" + t + "'") != std::string::npos ||
        (!engine::Registry::Has(t) && line.find("has no component '" + t + "'") != std::string::npos))
      return true;
  return false;
}

// Walks the hierarchy depth first, parent before children, and appends to out without clearing it.
void CollectImages(engine::Transform* t, std::vector<engine::Image*>& out) {
  if (auto* img = t->gameObject()->GetComponent<engine::Image>()) out.push_back(img);
  for (auto* c : t->children()) CollectImages(c, out);
}

}  // namespace

TEST(BakedContent, EveryTemplateLoadsThroughTheEngineWithItsSprites) {
  auto templates = Templates();
  ASSERT_GE(templates.size(), 12u) << "content not baked under " << kResources;
  engine::Paths::SetAssetsRoot((fs::path(TRACETINT_BINARY_DIR) / "assets").string());
  for (auto& path : templates) {
    // Each template gets its own world, and the log is emptied before loading, so objects and
    // complaints found below belong to this path alone.
    engine::testing::Harness h;
    engine::Log::Clear();
    auto res = engine::ObjectFile::LoadFile(h.world(), path.string());
    ASSERT_TRUE(res.ok) << path;
    ASSERT_EQ(res.roots.size(), 1u) << path;
    for (auto& line : engine::Log::Lines())
      if (line.level != engine::LogLevel::Info) {
        EXPECT_TRUE(AwaitedType(line.text)) << path << ": " << line.text;
      }
    std::vector<engine::Image*> images;
    CollectImages(res.roots[0]->transform(), images);
    EXPECT_GE(images.size(), 4u) << path;
    // Only images that take no raycasts must have a sprite; the others may go without one.
    for (auto* img : images)
      if (!img->raycastTarget) {
        EXPECT_TRUE(img->sprite) << path << ": " << img->gameObject()->name();
      }
  }
}

TEST(BakedContent, CatalogueListsTheFortyLevelsInOrder) {
  engine::Paths::SetAssetsRoot((fs::path(TRACETINT_BINARY_DIR) / "assets").string());
  // Emptying the resource cache makes Load read the baked file again, and the cleared log then
  // holds only what this load reports.
  engine::Resources::Clear();
  engine::Log::Clear();
  auto catalogue = engine::Resources::Load<DataLevel>("Data Level");
  ASSERT_NE(catalogue, nullptr);
  for (auto& line : engine::Log::Lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
  ASSERT_EQ(catalogue->Level.size(), 40u);
  // The loaded catalogue holds resolved entries, so the order is checked on the raw JSON, where
  // each entry still names its asset.
  std::ifstream in(kResources / "Data Level.asset.json");
  auto doc = nlohmann::json::parse(in);
  for (size_t i = 0; i < 40; ++i) {
    char name[32];
    // File numbers start at one and are padded to two digits: index 0 is Levels/level_01 and index
    // 39 is Levels/level_40.
    std::snprintf(name, sizeof name, "Levels/level_%02zu", i + 1);
    EXPECT_EQ(doc["Level"][i]["$asset"], name);
    EXPECT_TRUE(fs::exists(kResources / (std::string(name) + ".prefab.json"))) << name;
  }
  EXPECT_EQ(catalogue->LevelBonus.size(), 12u);
  ASSERT_EQ(catalogue->BGM.size(), 2u);
  // Clip names in the catalogue are relative to the Resources folder and carry their extension, so
  // they can be joined to it directly.
  for (auto& clip : doc["BGM"]) EXPECT_TRUE(fs::exists(kResources / clip["$clip"].get<std::string>())) << clip;
  auto modify = engine::Resources::Load<ModifyLevel>("ModifyLevel");
  ASSERT_NE(modify, nullptr);
  // The same count as the level list above, so the two assets must grow together.
  EXPECT_EQ(modify->ID.size(), 40u);
}

TEST(BakedContent, GameSceneSkeletonLoadsWithoutComplaint) {
  engine::testing::Harness h;
  engine::Log::Clear();
  auto res = engine::ObjectFile::LoadFile(h.world(), (fs::path(TRACETINT_BINARY_DIR) / "assets/Scenes/SampleScene.scene.json").string());
  ASSERT_TRUE(res.ok);
  for (auto& line : engine::Log::Lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
  engine::Object* canvas = nullptr;
  // The scene may have several roots, so the canvas is looked up by name; the level parent must
  // then be found from its transform.
  for (auto* r : res.roots)
    if (r->name() == "Canvas") canvas = r;
  ASSERT_NE(canvas, nullptr);
  EXPECT_NE(canvas->transform()->Find("Parent_Level"), nullptr);
}

TEST(BakedContent, SoundCatalogueFindsEveryActionSound) {
  engine::Paths::SetAssetsRoot((fs::path(TRACETINT_BINARY_DIR) / "assets").string());
  engine::Resources::Clear();
  engine::Log::Clear();
  auto audio = engine::Resources::Load<VXO::Audio::AudioGlobal>("Audio global");
  ASSERT_NE(audio, nullptr);
  for (auto& line : engine::Log::Lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
  ASSERT_EQ(audio->actionSounds.size(), 5u);
  // The list having five entries is not enough, as an entry can be present while its clip is
  // empty; each reference is tested on its own.
  for (auto& clip : audio->actionSounds) EXPECT_TRUE(clip) << "an action sound did not load";
}
