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

// The level's stage, as logged on each change: it opens zooming to the first outline and is traced,
// every region is then chosen, filled and closed in that order, and the level ends complete.
TEST_F(AutoPlay, LogsTheStagesOfLevelZeroInPlayOrder) {
  Launch({.levels = 1, .seed = 11, .albumChance = 0, .bonusChance = 0});
  ASSERT_TRUE(PlayUntilDone(240)) << Where();
  const std::string prefix = "LevelManager: level 0 step ";
  std::vector<std::string> stages;
  for (const engine::LogLine& line : engine::Log::Lines()) {
    if (line.level != engine::LogLevel::Debug || !line.text.starts_with(prefix)) continue;
    stages.push_back(line.text.substr(line.text.find(": ", prefix.size()) + 2));
  }
  ASSERT_GE(stages.size(), 6u);
  EXPECT_EQ(stages.front(), "zooming");
  EXPECT_EQ(stages[1], "tracing");
  EXPECT_EQ(stages.back(), "complete");
  int closed = 0;
  for (size_t i = 1; i < stages.size(); ++i) {
    EXPECT_NE(stages[i], stages[i - 1]) << "a stage is logged when it changes, at " << i;
    if (stages[i] == "filling") {
      EXPECT_EQ(stages[i - 1], "choosing a colour") << "at " << i;
    }
    if (stages[i] == "closing") {
      EXPECT_EQ(stages[i - 1], "filling") << "at " << i;
      ++closed;
    }
  }
  EXPECT_GE(closed, 1);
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
