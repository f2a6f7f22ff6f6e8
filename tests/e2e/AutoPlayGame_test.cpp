// The game played through by the automatic player: every level in order with the record and the
// save file afterwards, a restart in the middle of a level, and a device without a network.
#include <algorithm>
#include <numeric>

#include "AutoPlayFixture.h"
#include "play/DrawOutLine.h"

namespace autoplay_test {
namespace {

TEST_F(AutoPlay, PlaysEveryLevelInOrder) {
  Launch({.levels = 0, .seed = 3});
  const int n = LevelCount();
  ASSERT_EQ(n, 12);
  ASSERT_TRUE(PlayUntilDone(60.0f * 60.0f)) << Where();
  EXPECT_EQ(player->levelsFinished(), n);

  LocalData& record = Record();
  std::vector<int32_t> all(static_cast<size_t>(n));
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(record.IDLevelHadPlayed(), all);
  EXPECT_TRUE(record.CompleteAllLevel());
  std::vector<int32_t> album;
  for (const ImageData& picture : record.ImageDatas()) album.push_back(picture.Id());
  std::sort(album.begin(), album.end());
  EXPECT_EQ(album, all) << "one album picture per level";
  EXPECT_EQ(record.IDLevelHadUnlockSkin(), (std::vector<int32_t>{4, 9})) << "a skin offered after the 5th and 10th";
  EXPECT_EQ(player->counts().skinsOffered, 2);

  Quit();
  using VXO::BinaryData::JsonTool;
  EXPECT_EQ(JsonTool::SerializeObject(Stored()), JsonTool::SerializeObject(record));
}

// These seeds once wedged the fill pen beside the rocket's porthole, where the body's gap was
// narrow, and never finished.
TEST_F(AutoPlay, SeedsThatWedgedAtTheRocketFinishEveryLevel) {
  for (uint64_t seed : {10, 13}) {
    ForgetSaves();
    Launch({.levels = 0, .seed = seed});
    ASSERT_TRUE(PlayUntilDone(60.0f * 60.0f)) << "seed " << seed << ": " << Where();
    EXPECT_EQ(player->levelsFinished(), LevelCount()) << "seed " << seed;
  }
}

TEST_F(AutoPlay, RestartInTheMiddleOfALevelResumesAtThatLevel) {
  Launch({.levels = 1, .seed = 9});
  ASSERT_TRUE(PlayUntilDone(240)) << Where();
  ASSERT_TRUE(level());
  ASSERT_EQ(level()->IDLevel, 1);
  // Into the second level's first outline, then the game is closed.
  player = std::make_unique<tracetint::AutoPlayer>(h->world(), tracetint::AutoPlayOptions{.levels = 1, .seed = 9});
  ASSERT_TRUE(h->StepUntil([&] { return level() && level()->DrawOutline && level()->DrawOutline->Order >= 3; }, 60))
      << Where();
  Quit();

  Launch({.levels = 1, .seed = 10});
  ASSERT_TRUE(h->StepUntil([&] { return level() != nullptr; }, 10));
  EXPECT_EQ(level()->IDLevel, 1);
  EXPECT_EQ(level()->CurrentStep, 1) << "the level starts over";
  EXPECT_EQ(Record().IDLevelHadPlayed(), std::vector<int32_t>{0});
  ASSERT_TRUE(h->StepUntil([&] { return level()->CurrentStep == 2; }, 60)) << "and plays on: " << Where();
}

TEST_F(AutoPlay, OfflineALevelPlaysButItsCompletionIsNotStoredAndBonusPicturesDoNotOpen) {
  engine::Network::Force(engine::Reachability::None);
  Launch({.levels = 1, .seed = 4, .albumChance = 0, .bonusChance = 1});
  bool bonusOpened = false;
  h->StepUntil([&] {
    bonusOpened |= gm() && gm()->IdCurrentLevelBonus() != nullptr;
    return !player->playing();
  }, 240);
  ASSERT_EQ(player->state(), tracetint::AutoPlayer::State::Finished) << Where();
  EXPECT_GE(player->counts().bonusVisits, 1) << "a bonus picture was tapped";
  EXPECT_FALSE(bonusOpened);
  EXPECT_TRUE(Record().LevelBonusProperties().empty());
  EXPECT_TRUE(Record().IDLevelHadPlayed().empty()) << "completions are stored only with a network";
  ASSERT_TRUE(level());
  EXPECT_EQ(level()->IDLevel, 1) << "\"Next\" still goes on";
  Quit();
  EXPECT_TRUE(Stored().IDLevelHadPlayed().empty());
}

}  // namespace
}  // namespace autoplay_test
