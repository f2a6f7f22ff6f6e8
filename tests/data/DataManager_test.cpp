/*
 * Checks when the game's record reaches the disk: on level completion, a pen skin change, a pause
 * and a quit. Tests change the live record through Record() and compare it with Stored(), which
 * decodes the file again, so a change that was never saved shows up as a difference. The world's
 * pause and quit notices drive the saving, and the record's holder outlives a world, so it has to
 * be connected to each new one. The last test does without a world altogether.
 */
#include "data/DataManager.h"

#include <gtest/gtest.h>

#include "DefaultRecord.h"
#include "StorageFolder.h"
#include "data/BinaryDataManager.h"
#include "data/DataStatusGame.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"

using VXO::BinaryData::BinaryDataManager;

// A scene with the DataManager, over a fresh storage folder and a record loaded as on a new start.
class DataManagerTest : public StorageFolder {
 protected:
  void SetUp() override {
    StorageFolder::SetUp();
    harness_ = std::make_unique<engine::testing::Harness>();
    manager_ = harness_->world().CreateObject("DataManager")->AddComponent<DataManager>();
  }
  void TearDown() override {
    // The world and its components go before the storage fixture is torn down, the reverse of the
    // order in SetUp.
    harness_.reset();
    StorageFolder::TearDown();
  }
  // A reference to the live record: writing through it changes memory only, until something saves.
  LocalData& Record() { return DataStatusGame::Instance()->LocalData(); }
  // Goes through ReadRecordText, which leaves the files as they are. After a failed read the check
  // is reported and "{}" gives a record with constructor values, so the test can continue.
  LocalData Stored() {
    auto read = BinaryDataManager::ReadRecordText("data.vxo");
    EXPECT_TRUE(read.ok()) << read.error;
    return VXO::BinaryData::JsonTool::DeserializeObject<LocalData>(read.text.value_or("{}"));
  }

  std::unique_ptr<engine::testing::Harness> harness_;
  // Owned by the world, so it dangles once harness_ is reset; the test that swaps worlds does not
  // use it afterwards.
  DataManager* manager_ = nullptr;
};

TEST_F(DataManagerTest, FirstStartWritesTheDefaultsAndSetsTheFlagOnFirstActivation) {
  EXPECT_EQ(DataManager::Ins.get(), manager_);
  EXPECT_FALSE(manager_->IsLoadLevelComplete);
  // Values other than the expected 1, so the checks after the step prove that activation overwrote
  // them.
  Record().IdBGM() = 2;
  Record().IdAvatar() = 0;
  harness_->Step();
  EXPECT_TRUE(manager_->IsLoadLevelComplete);
  EXPECT_EQ(Record().IdBGM(), 1);
  EXPECT_EQ(Record().IdAvatar(), 1);
  EXPECT_EQ(ReadFile("data.vxo"), BinaryDataManager::Encode(BinaryDataManager::StringData(std::string(kDefaultRecordJson))))
      << "forcing the variants does not store";
}

TEST_F(DataManagerTest, SaveLevelCompleteMovesTheLevelToTheEndAndStores) {
  Record().IDLevelHadPlayed() = {2, 4, 3};
  // The first argument becomes the current level, the second is the finished one: 4 leaves the
  // middle of {2, 4, 3} and goes to the end, giving {2, 3, 4}.
  manager_->SaveLevelComplete(5, 4);
  EXPECT_EQ(Record().IDCurrentLevel(), 5);
  EXPECT_EQ(Record().IDLevelHadPlayed(), (std::vector<int32_t>{2, 3, 4}));
  manager_->SaveLevelComplete(6, 6);
  // Repeating the same completion must not add a second 6.
  manager_->SaveLevelComplete(6, 6);
  EXPECT_EQ(Stored().IDLevelHadPlayed(), (std::vector<int32_t>{2, 3, 4, 6}));
  EXPECT_EQ(Stored().IDCurrentLevel(), 6);
}

TEST_F(DataManagerTest, PenSkinAndAllLevelsCompleteAreStored) {
  manager_->SaveCurrentPenSkin(3);
  EXPECT_EQ(Stored().IDCurrentPenSkin(), 3);
  manager_->SaveStatusCompleteAllLevel();
  EXPECT_TRUE(Stored().CompleteAllLevel());
}

TEST_F(DataManagerTest, PauseStoresOnlyWhenPausedAndQuitAlwaysStores) {
  DataStatusGame::Instance();
  Record().Total_interShow() = 7;
  engine::Log::Clear();
  harness_->world().NotifyPause(false);
  EXPECT_TRUE(engine::Log::Contains("local data False"));
  EXPECT_FALSE(engine::Log::Contains("Save data"));
  // Memory holds 7 while the file still has 0: resuming does not store.
  EXPECT_EQ(Stored().Total_interShow(), 0);

  harness_->world().NotifyPause(true);
  EXPECT_TRUE(engine::Log::Contains("local data True"));
  EXPECT_EQ(Stored().Total_interShow(), 7);

  Record().Total_interShow() = 8;
  harness_->world().NotifyQuit();
  EXPECT_EQ(Stored().Total_interShow(), 8);
}

TEST_F(DataManagerTest, ANewWorldGetsTheSubscriptionBack) {
  DataStatusGame::Instance();
  harness_.reset();  // the old relay dies with its world
  harness_ = std::make_unique<engine::testing::Harness>();
  harness_->world().CreateObject("DataManager")->AddComponent<DataManager>();
  // Lets the new world run a frame before the quit, which must reach the record's holder through
  // the new relay.
  harness_->Step();
  Record().Total_rewardReceive() = 2;
  harness_->world().NotifyQuit();
  EXPECT_EQ(Stored().Total_rewardReceive(), 2);
}

TEST_F(DataManagerTest, TheSettingsAssetNamesTheSaveFile) {
  UseAsset(R"({"dataFileName": "mine.vxo"})");
  EXPECT_EQ(DataStatusGame::Instance()->dataFileName, "mine.vxo");
  EXPECT_TRUE(Exists("mine.vxo"));
  EXPECT_FALSE(Exists("data.vxo"));
}

using DataStatusGameTest = StorageFolder;

TEST_F(DataStatusGameTest, WithoutAWorldTheRecordStillLoadsAndSaves) {
  ASSERT_EQ(engine::World::Current(), nullptr);
  DataStatusGame::Instance()->LocalData().IdTypeShowAds() = 4;
  EXPECT_TRUE(Exists("data.vxo"));
  DataStatusGame::Instance()->SaveLocalData();
  EXPECT_TRUE(engine::Log::Contains("Save data"));
  EXPECT_FALSE(engine::Log::Contains("DDOL"));
  // Drops the loaded object, so the 4 read next must come from the file; the default would be 0.
  DataStatusGame::Unload();
  EXPECT_EQ(DataStatusGame::Instance()->LocalData().IdTypeShowAds(), 4);
}
