// A player who has finished every level: the same build started again has nothing to spawn and
// still answers the child; an update whose catalogue goes on after the last level resumes at the
// first new one, and the automatic player finishes it.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "AutoPlayFixture.h"
#include "album/AlbumScreen.h"
#include "album/FileLib.h"
#include "album/SaveImageLevelManager.h"
#include "common/util/RefUtil.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "play/PenOutline.h"
#include "ui/DoneButton.h"

namespace autoplay_test {
namespace {

namespace fs = std::filesystem;

std::vector<int32_t> LevelsUpTo(int32_t last) {
  std::vector<int32_t> ids(size_t(last + 1));
  std::iota(ids.begin(), ids.end(), 0);
  return ids;
}

class CatalogueGrowth : public AutoPlay {
 protected:
  void TearDown() override {
    AutoPlay::TearDown();
    fs::remove_all(grown_);
  }

  // A copy of the baked assets whose catalogue lists `extra` more levels after the last one: copies
  // of the third, fourth, ... level's template carrying their new ids.
  std::string GrownAssets(int extra) {
    const fs::path baked = TRACETINT_BINARY_DIR "/assets";
    fs::remove_all(grown_);
    fs::copy(baked, grown_, fs::copy_options::recursive);
    const fs::path resources = grown_ / "Resources";
    nlohmann::json catalogue = nlohmann::json::parse(std::ifstream(resources / "Data Level.asset.json"));
    for (int i = 0; i < extra; ++i) {
      const int id = int(catalogue["Level"].size());
      nlohmann::json level = nlohmann::json::parse(std::ifstream(fmt::format("{}/level_{:02}.prefab.json",
                                                                             (resources / "Levels").string(), 3 + i)));
      int managers = 0;
      for (auto& object : level["objects"]) {
        if (!object.contains("components")) continue;
        for (auto& component : object["components"])
          if (component["type"] == "LevelManager") {
            component["fields"]["IDLevel"] = id;
            component["fields"]["ID"] = id;
            ++managers;
          }
      }
      EXPECT_EQ(managers, 1) << "the template has one level controller";
      const std::string name = fmt::format("Levels/level_{:02}", id + 1);
      std::ofstream(resources / (name + ".prefab.json")) << level.dump(1);
      catalogue["Level"].push_back({{"$asset", name}});
      catalogue["TotalLevel"].push_back({{"$asset", name}});
    }
    std::ofstream(resources / "Data Level.asset.json") << catalogue.dump(1);
    return grown_.string();
  }

 private:
  fs::path grown_ = fs::temp_directory_path() / ("tracetint-grown-assets-" + std::to_string(::getpid()));
};

TEST_F(CatalogueGrowth, AFinishedGameSpawnsNothingUntilNewLevelsComeThenResumesAtTheFirstNewOne) {
  engine::Network::Force(engine::Reachability::LocalNetwork);
  Launch({.levels = 0, .seed = 3});
  const int n = LevelCount();
  ASSERT_GE(n, 2);
  ASSERT_TRUE(PlayUntilDone(60.0f * 60.0f)) << Where();
  Quit();
  const std::vector<int32_t> finished = LevelsUpTo(n - 1);
  ASSERT_TRUE(Stored().CompleteAllLevel());
  ASSERT_EQ(Stored().IDLevelHadPlayed(), finished);

  // The same catalogue again: no level is asked for, the level chrome stays hidden, and the album
  // opens by itself, with a slot for every finished level.
  Launch();
  player.reset();
  ASSERT_TRUE(h->StepUntil([&] { return gm() && gm()->IsGameStart; }, 10)) << "the loading screen never went";
  h->StepSeconds(1.0f);
  EXPECT_EQ(level(), nullptr);
  EXPECT_EQ(h->world().GetSystem<engine::AssetLoader>().pending(), 0u) << "a level template was asked for";
  EXPECT_TRUE(Record().CompleteAllLevel());
  EXPECT_EQ(Record().IDLevelHadPlayed(), finished);
  EXPECT_FALSE(Shown(VXO::ObjectOf(gm()->PenDrawOutline)));
  EXPECT_FALSE(Shown(gm()->PenFillColor ? gm()->PenFillColor->gameObject() : nullptr));
  EXPECT_FALSE(Shown(gm()->StartDrawLine ? gm()->StartDrawLine->gameObject() : nullptr));
  EXPECT_FALSE(Shown(gm()->EndDrawLine ? gm()->EndDrawLine->gameObject() : nullptr));
  EXPECT_FALSE(Shown(VXO::ObjectOf(gm()->DoneBtn)));
  SaveImageLevelManager* album = SaveImageLevelManager::instance.get();
  ASSERT_NE(album, nullptr);
  EXPECT_FALSE(Shown(album->LeftBtn.get()));
  AlbumScreen* screen = AlbumScreen::Ins.get();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsShowing());
  EXPECT_EQ(album->PictureInGalleys.size(), size_t(n));
  Quit();

  // An update with two more levels: the first new one is spawned, and the record, once stored,
  // brings the player back to it.
  engine::Paths::SetAssetsRoot(GrownAssets(2));
  Launch();
  player.reset();
  ASSERT_EQ(LevelCount(), n + 2);
  ASSERT_TRUE(game_test::StepUntilLoaded(
      *h, [&] { return level() && gm()->IsGameStart && Shown(VXO::ObjectOf(gm()->PenDrawOutline)); }))
      << "no level with the tracing pen";
  EXPECT_EQ(level()->IDLevel, n);
  EXPECT_EQ(gm()->Level(), n) << "\"Next\" would not go on from the new level";
  EXPECT_EQ(Record().IDCurrentLevel(), n);
  EXPECT_FALSE(Record().CompleteAllLevel());
  EXPECT_EQ(Record().IDLevelHadPlayed(), finished);
  // Drawing from here on would slow every later frame; the next launch plays undrawn.
  game_test::Shot(*h, "catalogue_growth_new_level");
  Quit();
  EXPECT_EQ(Stored().IDCurrentLevel(), n);
  EXPECT_FALSE(Stored().CompleteAllLevel());

  Launch({.levels = 1, .seed = 5});
  ASSERT_TRUE(h->StepUntil([&] { return level() != nullptr; }, 10));
  EXPECT_EQ(level()->IDLevel, n);
  // The album's picture is taken from a drawn frame; drawing only once the level is done keeps
  // the play quick.
  ASSERT_TRUE(h->StepUntil([&] { return !player->playing() || (level() && level()->CompleteLevel); }, 600)) << Where();
  h->world().GetSystem<engine::RenderSystem>();
  ASSERT_TRUE(PlayUntilDone(600)) << Where();
  ASSERT_TRUE(level());
  EXPECT_EQ(level()->IDLevel, n + 1) << "\"Next\" goes on to the second new level";
  LocalData& record = Record();
  EXPECT_EQ(record.IDLevelHadPlayed(), LevelsUpTo(n));
  EXPECT_EQ(record.IDCurrentLevel(), n + 1);
  EXPECT_FALSE(record.CompleteAllLevel());
  std::vector<int32_t> pictures;
  for (const ImageData& picture : record.ImageDatas()) pictures.push_back(picture.Id());
  std::sort(pictures.begin(), pictures.end());
  EXPECT_EQ(pictures, LevelsUpTo(n)) << "one album picture per finished level";
  EXPECT_TRUE(fs::exists(FileLib::ConvertShortPathToFullPath("sample" + std::to_string(n))));
  album = SaveImageLevelManager::instance.get();
  ASSERT_NE(album, nullptr);
  ASSERT_EQ(album->PictureInGalleys.size(), size_t(n + 1)) << "the album has no slot for the new level";
  EXPECT_FALSE(album->PictureInGalleys[size_t(n)]->Noti->activeSelf()) << "the slot has no picture";
  Quit();
  using VXO::BinaryData::JsonTool;
  EXPECT_EQ(JsonTool::SerializeObject(Stored()), JsonTool::SerializeObject(record));
}

}  // namespace
}  // namespace autoplay_test
