// The first level of the real game, played by the automatic player through the pointer: its
// outlines traced by held presses, then every region coloured, closed with done, and "Next".
#include "AutoPlayFixture.h"

#include "play/DrawOutLine.h"

namespace autoplay_test {
namespace {

TEST_F(AutoPlay, TracesEveryOutlineOfLevelZeroThroughThePointer) {
  Launch({.levels = 1, .seed = 7});
  ASSERT_TRUE(h->StepUntil([&] { return level() != nullptr; }, 10)) << Where();
  LevelManager* first = level();
  ASSERT_EQ(first->IDLevel, 0);
  const int outlines = first->CountOutLine;
  ASSERT_GE(outlines, 1);
  ASSERT_TRUE(h->StepUntil([&] { return level() == first && first->CountOutLine == 0 && !gm()->_isDrawOutline; }, 90))
      << "outlines left: " << first->CountOutLine << "; " << Where();
  EXPECT_EQ(first->CurrentStep, outlines + 1);
  EXPECT_EQ(first->Path.size(), size_t(outlines)) << "every traced path moved to the history";
  EXPECT_GE(player->counts().presses, outlines);
}

TEST_F(AutoPlay, PlaysLevelZeroFromStartToNext) {
  Launch({.levels = 1, .seed = 11});
  ASSERT_TRUE(PlayUntilDone(240)) << Where();
  EXPECT_EQ(player->levelsFinished(), 1);
  EXPECT_GE(player->counts().dones, 1);
  EXPECT_EQ(Record().IDLevelHadPlayed(), std::vector<int32_t>{0});
  ASSERT_TRUE(level());
  EXPECT_EQ(level()->IDLevel, 1) << "\"Next\" opened the second level";
  EXPECT_EQ(Record().IDCurrentLevel(), 1);
}

TEST_F(AutoPlay, LooksAtABonusPictureOrTheAlbumAndComesBackToFinishTheLevel) {
  Launch({.levels = 1, .seed = 2, .albumChance = 0, .bonusChance = 1});
  bool bonusOpened = false;
  h->StepUntil([&] {
    bonusOpened |= gm() && gm()->IdCurrentLevelBonus() != nullptr;
    return !player->playing();
  }, 240);
  EXPECT_TRUE(bonusOpened);
  ASSERT_EQ(player->state(), tracetint::AutoPlayer::State::Finished) << Where();
  EXPECT_EQ(Record().LevelBonusProperties().size(), 1u) << "the opened picture is remembered";
  EXPECT_EQ(Record().IDLevelHadPlayed(), std::vector<int32_t>{0});

  ForgetSaves();
  Launch({.levels = 1, .seed = 2, .albumChance = 1, .bonusChance = 0});
  ASSERT_TRUE(PlayUntilDone(240)) << Where();
  EXPECT_EQ(player->counts().albumVisits, 1);
  EXPECT_EQ(Record().IDLevelHadPlayed(), std::vector<int32_t>{0});
}

// Closing the pen-skin chooser while the palette is up lets the fill pen take presses before a
// colour is chosen; the pen is still hidden, so a child picks a colour, and so does the player.
TEST_F(AutoPlay, PicksAColourWhenThePaletteIsUpThoughTheFillPenTakesPresses) {
  Launch({.levels = 1, .seed = 11, .albumChance = 0, .bonusChance = 0});
  ASSERT_TRUE(h->StepUntil([&] { return gm() && level() && !gm()->_isDrawOutline && gm()->ChooseColorPanel &&
                                        gm()->ChooseColorPanel->activeInHierarchy(); }, 120))
      << Where();
  gm()->CanFillColor = true;  // as the chooser's close leaves it outside the tracing stage
  ASSERT_TRUE(PlayUntilDone(240)) << Where();
  EXPECT_EQ(Record().IDLevelHadPlayed(), std::vector<int32_t>{0});
}

// The butterfly's spots are regions of two parts fenced as one: the pen is walked across the gap
// from the part it starts in to the other.
TEST_F(AutoPlay, ColoursBothPartsOfARegionInTwoParts) {
  GameManager::JumpLevelOnStart = "12";  // the jump tool's own numbering: the twelfth level
  Launch({.levels = 1, .seed = 7, .albumChance = 0, .bonusChance = 0});
  ASSERT_TRUE(h->StepUntil([&] { return level() != nullptr && level()->IDLevel == 11; }, 20)) << Where();
  GameManager::JumpLevelOnStart.clear();
  ASSERT_TRUE(PlayUntilDone(300)) << Where();
  const auto played = Record().IDLevelHadPlayed();
  EXPECT_NE(std::find(played.begin(), played.end(), 11), played.end());
}

TEST_F(AutoPlay, SameSeedPlaysTheSameRun) {
  auto run = [&](uint64_t seed) {
    ForgetSaves();
    Launch({.levels = 1, .seed = seed});
    EXPECT_TRUE(PlayUntilDone(240)) << Where();
    auto c = player->counts();
    return std::vector<long long>{player->frames(), c.presses, c.letGos, c.trueColours, c.otherColours, c.undos};
  };
  auto a = run(5);
  auto b = run(5);
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace autoplay_test
