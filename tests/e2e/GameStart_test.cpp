// The real game scene on the real baked content, started the way the executable starts it: the
// music it chooses, the save file it writes at once and the launch it counts when it quits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioGlobal.h"
#include "audio/AudioPlayer.h"
#include "common/tween/TweenManager.h"
#include "album/SaveImageLevelManager.h"
#include "data/BinaryDataManager.h"
#include "data/DataLevel.h"
#include "data/JsonTool.h"
#include "data/DataStatusGame.h"
#include "data/LocalData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"
#include "../support/GameProcess.h"

namespace {

using Kind = engine::NullAudioDevice::Kind;

class GameStart : public ::testing::Test {
 protected:
  void TearDown() override { h.reset(); }

  // A new launch of the game: the scene loads and plays its first frame.
  void Launch() {
    h.reset();
    test_support::GlobalsGuard::ForgetProcess();
    device = &engine::AudioDevice::UseNull();
    engine::Log::Clear();
    h = std::make_unique<engine::testing::Harness>();
    ASSERT_TRUE(h->LoadScene("SampleScene"));
    h->Step();
    saveFileAfterFirstFrame = std::filesystem::exists(SaveFile());
  }
  // Plays on, then quits in order, as closing the window does.
  void PlayAndQuit(float seconds) {
    h->StepSeconds(seconds);
    h->world().NotifyQuit();
  }

  std::filesystem::path SaveFile() const { return folders_.storage() / "data.vxo"; }
  static LocalData Stored() { return VXO::BinaryData::BinaryDataManager::LoadData<LocalData>("data.vxo"); }

  game_test::GameFolders folders_{"e2e"};
  std::unique_ptr<engine::testing::Harness> h;
  engine::NullAudioDevice* device = nullptr;
  bool saveFileAfterFirstFrame = false;
};

TEST_F(GameStart, LoadsEveryAssetItAsksFor) {
  Launch();
  PlayAndQuit(2.5f);
  for (const char* missing : {"not found", "is missing", "Create '", "cannot be read"})
    EXPECT_FALSE(engine::Log::Contains(missing)) << missing;
}

// What the game loads only on first use (a button's sound, a preset tween) is checked here, so a
// broken shipped asset shows before a child presses anything.
TEST_F(GameStart, LoadsWhatItAsksForOnFirstUse) {
  Launch();
  VXO::Audio::AudioPlayer* player = VXO::Audio::AudioPlayer::Instance();
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(player->audioMixerGroups.size(), 2u);
  EXPECT_TRUE(player->audioMixerGroups[0] && player->audioMixerGroups[1]);
  player->ChangeSoundVol(0.5f);
  player->ChangeMusicVol(0.5f);
  float dB = 0;
  ASSERT_TRUE(player->audioMixer[0]->GetFloat("SoundVol", dB));
  EXPECT_NEAR(dB, -6.02f, 0.01f);
  ASSERT_TRUE(player->audioMixer[1]->GetFloat("MusicVol", dB));
  EXPECT_NEAR(dB, -6.02f, 0.01f);
  VXO::Animation::TweenManager::Instance();

  VXO::Audio::AudioGlobal* catalogue = VXO::Audio::AudioGlobal::Instance();
  ASSERT_NE(catalogue, nullptr);
  EXPECT_EQ(catalogue->actionSounds.size(), 5u);
  EXPECT_EQ(catalogue->happyVoiceLength, 16);  // one per cheering voice the catalogue names
  for (const auto& voice : catalogue->cheeringVoices) {
    ASSERT_TRUE(voice);
    EXPECT_GT(voice->length(), 0.3f) << voice->name();
  }
  catalogue->PlayActionSound(VXO::Audio::ActionOp::Btn);
  catalogue->PlayRandomNoRepeatCheeringVoice();
  h->Step();
  EXPECT_EQ(device->Find(Kind::Play, "button_click").size(), 1u);
  size_t cheers = 0;
  for (const auto& e : device->Find(Kind::Play)) cheers += e.clip.rfind("cheer_", 0) == 0;
  EXPECT_EQ(cheers, 1u);
  for (const char* missing : {"not found", "is missing", "Create '", "cannot be read", "no exposed parameter"})
    EXPECT_FALSE(engine::Log::Contains(missing)) << missing;
}

TEST_F(GameStart, FirstMusicVariantLoopsFromTwoSecondsOfRealTime) {
  Launch();
  h->StepSeconds(1.9f);
  EXPECT_TRUE(device->Find(Kind::Play, "music_loop_1").empty()) << "music before two seconds";
  h->StepSeconds(0.3f);
  auto plays = device->Find(Kind::Play, "music_loop_1");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_TRUE(plays[0].loop);
  EXPECT_EQ(plays[0].source, "SourceBGM");
  EXPECT_GT(plays[0].volume, 0.0f);
  EXPECT_TRUE(device->Find(Kind::Play, "music_default").empty());
}

TEST_F(GameStart, WritesTheDefaultSaveFileAtOnce) {
  Launch();
  EXPECT_TRUE(saveFileAfterFirstFrame);
  LocalData stored = Stored();
  EXPECT_EQ(stored.CountNumberOpenApp(), 0) << "counted in memory, stored with the next save";
  EXPECT_EQ(stored.IDPenSkinHasUnlock(), std::vector<int32_t>{0});
}

TEST_F(GameStart, CountsEachLaunchWhenItQuits) {
  Launch();
  PlayAndQuit(1.0f);
  EXPECT_EQ(Stored().CountNumberOpenApp(), 1);
  Launch();
  PlayAndQuit(1.0f);
  EXPECT_EQ(Stored().CountNumberOpenApp(), 2);
}

// Ids the catalogue and the scene do not have, as a damaged record or one from a larger build may
// hold: the game opens a level it has, with the first skin, and the album makes a slot only for
// each level it has, however long the stored list.
TEST_F(GameStart, StoredIdsOutsideTheCatalogueLeaveAPlayableGame) {
  const struct Case {
    const char* what;
    void (*change)(LocalData&);
    int32_t level;
    size_t played;  // 0: every level of the catalogue
  } cases[] = {
      {"a current level far past the end",
       [](LocalData& d) {
         d.IDLevelHadPlayed() = {0, 1};
         d.IDCurrentLevel() = 500;
       },
       2, 2},
      {"a hundred thousand completed levels",
       [](LocalData& d) {
         d.IDLevelHadPlayed().resize(100000);
         std::iota(d.IDLevelHadPlayed().begin(), d.IDLevelHadPlayed().end(), 0);
         d.IDCurrentLevel() = 3;
       },
       3, 0},
      {"skins, bonus pictures and album pictures that do not exist",
       [](LocalData& d) {
         d.IDLevelHadPlayed() = {0};
         d.IDCurrentLevel() = 1;
         d.IDCurrentPenSkin() = 99;
         d.IDPenSkinHasUnlock() = {0, 99};
         d.IDPenSkinWaitUnlock() = {77};
         d.IDLevelHadUnlockSkin() = {4000};
         d.ImageDatas().resize(1);
         d.ImageDatas()[0].Id() = 9999;
         d.LevelBonusProperties().resize(1);
         d.LevelBonusProperties()[0].Id() = 500;
         d.LevelBonusProperties()[0].StepDone().assign(1000, 3);
       },
       1, 1},
  };
  using VXO::BinaryData::BinaryDataManager;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DataLevel* catalogue = DataLevel::Ins();
    ASSERT_NE(catalogue, nullptr);
    const size_t played = c.played ? c.played : catalogue->Level.size();
    LocalData record;
    record.SetupDefault();
    c.change(record);
    std::filesystem::create_directories(SaveFile().parent_path());
    std::ofstream(SaveFile(), std::ios::binary)
        << BinaryDataManager::Encode(BinaryDataManager::StringData(VXO::BinaryData::JsonTool::SerializeObject(record)));
    Launch();
    GameManager* gm = nullptr;
    const bool opened = game_test::StepUntilLoaded(*h, [&] {
      gm = GameManager::Ins.get();
      return gm && gm->IDCurrentLevel() && gm->IsGameStart;
    });
    EXPECT_TRUE(opened) << "no level opened";
    if (!opened) continue;
    EXPECT_EQ(gm->IDCurrentLevel()->IDLevel, c.level);
    EXPECT_EQ(gm->PenDrawOutline, gm->SkinPenOutline[0]);
    LocalData& now = DataStatusGame::Instance()->LocalData();
    EXPECT_EQ(now.IDLevelHadPlayed().size(), played);
    SaveImageLevelManager* album = SaveImageLevelManager::instance.get();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->PictureInGalleys.size(), played) << "one album slot per completed level of the catalogue";
    PlayAndQuit(1.0f);
    EXPECT_EQ(Stored().IDLevelHadPlayed().size(), played);
  }
}

}  // namespace
