// The game played through by the automatic player: every level in order, seed after seed, with
// the record, the album and the save file afterwards; a restart in the middle of a level; and a
// device without a network.
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>

#include "AutoPlayFixture.h"
#include "album/SaveImageLevelManager.h"
#include "play/DrawOutLine.h"
#include "ui/ButtonPenSkin.h"
#include "ui/UIManager.h"

namespace autoplay_test {
namespace {

constexpr int kLevels = 40;


// The seeds of the play-through: TRACETINT_PLAYTHROUGH_SEEDS ("1-16" or "3,5,8"), else a few that
// fit the suite's time (one under the sanitizers, which run several times slower).
std::vector<uint64_t> PlayThroughSeeds() {
  std::vector<uint64_t> seeds;
  if (const char* text = std::getenv("TRACETINT_PLAYTHROUGH_SEEDS")) {
    std::string list = text;
    for (size_t at = 0; at < list.size();) {
      size_t end = list.find(',', at);
      if (end == std::string::npos) end = list.size();
      const std::string item = list.substr(at, end - at);
      const size_t dash = item.find('-');
      const uint64_t first = std::stoull(item.substr(0, dash));
      const uint64_t last = dash == std::string::npos ? first : std::stoull(item.substr(dash + 1));
      for (uint64_t seed = first; seed <= last; ++seed) seeds.push_back(seed);
      at = end + 1;
    }
    if (!seeds.empty()) return seeds;
  }
  // 10 and 13 once wedged the fill pen beside the rocket's porthole, where the body's gap was
  // narrow, and never finished.
#if defined(__SANITIZE_ADDRESS__)
  return {13};
#else
  return {1, 2, 3, 4, 5, 6, 7, 8, 10, 13};
#endif
}

class PlayThrough : public AutoPlay, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(PlayThrough, EveryLevelInOrderWithTheRecordTheAlbumAndThePenSkins) {
  Launch({.levels = 0, .seed = GetParam()});
  const int n = LevelCount();
  ASSERT_EQ(n, kLevels);
  // The skins still to give once the game has started (the first is the player's from the start).
  ASSERT_TRUE(h->StepUntil([&] { return level() != nullptr; }, 10)) << Where();
  const int receivable = int(gm()->PenSkinCanReceive.size());
  ASSERT_GE(receivable, 1);
  const size_t owned = Record().IDPenSkinHasUnlock().size() + Record().IDPenSkinWaitUnlock().size();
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
  SaveImageLevelManager* pictures = SaveImageLevelManager::instance.get();
  ASSERT_NE(pictures, nullptr);
  EXPECT_EQ(pictures->PictureInGalleys.size(), size_t(n)) << "one album slot per level";

  // A skin is offered after every fifth level until every skin has been given, taken or left
  // waiting in the chooser.
  std::vector<int32_t> offers;
  for (int32_t id = 4; id < n && int(offers.size()) < receivable; id += 5) offers.push_back(id);
  EXPECT_EQ(record.IDLevelHadUnlockSkin(), offers);
  EXPECT_EQ(player->counts().skinsOffered, int(offers.size()));
  EXPECT_EQ(record.IDPenSkinHasUnlock().size() + record.IDPenSkinWaitUnlock().size(), owned + offers.size());
  EXPECT_TRUE(gm()->PenSkinCanReceive.empty()) << "a skin was never offered";
  UIManager* ui = UIManager::Ins.get();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->ButtonPenSkinList.size(), 8u) << "the chooser's skins";
  auto owns = [](const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  for (const auto& button : ui->ButtonPenSkinList) {
    ASSERT_TRUE(button);
    EXPECT_TRUE(owns(record.IDPenSkinHasUnlock(), button->ID) || owns(record.IDPenSkinWaitUnlock(), button->ID))
        << "skin " << button->ID << " is neither unlocked nor waiting in the chooser";
  }

  Quit();
  using VXO::BinaryData::JsonTool;
  EXPECT_EQ(JsonTool::SerializeObject(Stored()), JsonTool::SerializeObject(record));
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayThrough, ::testing::ValuesIn(PlayThroughSeeds()),
                         [](const ::testing::TestParamInfo<uint64_t>& seed) { return "seed_" + std::to_string(seed.param); });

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
