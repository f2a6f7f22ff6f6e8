/*
 * Drives the game's controller through start-up, level switches, typed jumps, album replays and
 * its smaller helpers. The usual order is to write a catalogue, Build the scene, prepare the
 * record, StartGame, then set Level() and call ChangeLevels, with Settle giving the template load
 * time to finish. Results are read from the level instances in the scene, from the calls noted by
 * the fake panels and album, and from the log. Record() is the copy in memory and Stored() the
 * saved one, so comparing them shows when the controller saves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>

#include <fmt/format.h>

#include "ControllerScene.h"
#include "common/util/RefUtil.h"
#include "data/BinaryDataManager.h"
#include "data/JsonTool.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Vibration.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

namespace {

// A failed read is reported as a test failure but does not stop the test: the caller then gets a
// record made from an empty object.
LocalData Stored() {
  auto read = VXO::BinaryData::BinaryDataManager::ReadRecordText("data.vxo");
  EXPECT_TRUE(read.ok()) << read.error;
  return VXO::BinaryData::JsonTool::DeserializeObject<LocalData>(read.text.value_or("{}"));
}

// One start of the game: the catalogue size and the record before it, then what must be on screen
// and in the record afterwards.
struct StartCase {
  const char* name;
  // Number of levels; ids run from 0 to one less than this.
  int catalogue;
  std::vector<int32_t> played;
  bool completeAll;
  int32_t current;
  // Empty when no level may open, either because all are done or because there is no catalogue.
  std::vector<int> spawned;
  // When nothing is spawned the stored id stays as it was, even one outside the catalogue such as
  // 40 of 3.
  int32_t currentAfter;
  std::vector<int32_t> playedAfter = {};  // when it differs from played
  int warnings = 0;  // lines about ids outside the catalogue
};

class StartUp : public ControllerScene, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUp, ChoosesTheLevelFromTheRecordAndTheCatalogue) {
  const StartCase& c = GetParam();
  WriteCatalogue(c.catalogue);
  Build();
  Record().IDLevelHadPlayed() = c.played;
  Record().CompleteAllLevel() = c.completeAll;
  Record().IDCurrentLevel() = c.current;
  // Taken before the start because the start-up itself adds one.
  const int32_t opened = Record().CountNumberOpenApp();
  StartGame();
  EXPECT_EQ(SpawnedIds(), c.spawned);
  EXPECT_EQ(Record().IDCurrentLevel(), c.currentAfter);
  // An empty playedAfter means the list must come out unchanged.
  const std::vector<int32_t>& playedAfter = c.playedAfter.empty() ? c.played : c.playedAfter;
  EXPECT_EQ(Record().IDLevelHadPlayed(), playedAfter);
  int warnings = 0;
  for (auto& l : engine::Log::Lines()) warnings += l.text.find("not in the catalogue") != std::string::npos;
  EXPECT_EQ(warnings, c.warnings) << "said once";
  EXPECT_EQ(Record().CountNumberOpenApp(), opened + 1);
  // Both parts count. Three levels played of five with the mark set must clear the mark, as new
  // levels have arrived; three of three without the mark must not set it at start-up.
  const bool everyLevelDone = playedAfter.size() >= size_t(c.catalogue) && c.completeAll;
  EXPECT_EQ(Record().CompleteAllLevel(), everyLevelDone);
  EXPECT_EQ(Count("HideLeftBtn"), everyLevelDone ? 1 : 0) << "the album's left page button";
  EXPECT_EQ(Count("ShowGalley"), everyLevelDone ? 1 : 0) << "the album opens at the end of the game";
  EXPECT_EQ(Count("ShowCommingSoonPanel"), everyLevelDone ? 1 : 0);
  if (!c.spawned.empty()) {
    ASSERT_NE(game->IDCurrentLevel(), nullptr);
    EXPECT_EQ(game->IDCurrentLevel()->IDLevel, c.spawned.front());
    EXPECT_EQ(game->Level(), c.currentAfter);
  } else {
    EXPECT_EQ(game->IDCurrentLevel(), nullptr);
  }
  // Pens, done button and the line's start marker are all hidden after the start, whichever level
  // was chosen.
  for (auto& pen : game->SkinPenFillColor) EXPECT_FALSE(pen->gameObject()->activeSelf());
  for (auto& pen : game->SkinPenOutline) EXPECT_FALSE(pen->gameObject()->activeSelf());
  EXPECT_FALSE(VXO::ObjectOf(game->DoneBtn)->activeSelf());
  EXPECT_FALSE(game->StartDrawLine->gameObject()->activeSelf());
  EXPECT_TRUE(game->CanVibrate);
  EXPECT_FALSE(game->IsShowSetting);
}

// An example of the repair: with 5 levels, the played list {0, 9, 1, 2147483647} loses 9 and
// 2147483647 and becomes {0, 1}. The record was marked all done, so play goes on after the last
// one left, with id 2, and the dropped ids give one warning together.
INSTANTIATE_TEST_SUITE_P(
    Record, StartUp,
    ::testing::Values(
        StartCase{"NewPlayer", 3, {}, false, 0, {0}, 0},
        StartCase{"AllDoneWithNothingPlayedStartsAtZero", 1, {}, true, 4, {0}, 0},
        StartCase{"AllDoneThenNewLevelsContinueAfterTheLast", 5, {0, 1, 2}, true, 2, {3}, 3},
        StartCase{"AllDoneAndNoNewLevelsSpawnsNothing", 5, {0, 1, 2, 3, 4}, true, 4, {}, 4},
        StartCase{"OneLevelCatalogue", 1, {}, false, 0, {0}, 0},
        // A level outside the catalogue would be an empty screen: the first one not played opens.
        StartCase{"StoredLevelPastTheCatalogueOpensTheFirstNotPlayed", 5, {0, 1}, false, 500, {2}, 2, {}, 1},
        StartCase{"NegativeStoredLevelOpensTheFirstNotPlayed", 5, {1}, false, -5, {0}, 0, {}, 1},
        StartCase{"SmallestStoredLevelOpensTheFirstNotPlayed", 5, {0}, false, INT32_MIN, {1}, 1, {}, 1},
        StartCase{"EveryLevelPlayedButNotMarkedOpensTheLast", 3, {0, 1, 2}, false, 7, {2}, 2, {}, 1},
        StartCase{"PlayedLevelsPastTheCatalogueAreDropped", 5, {0, 9, 1, 2147483647}, true, 1, {2}, 2, {0, 1}, 1},
        StartCase{"AllDonePastTheCatalogueIsLeftAllDone", 3, {0, 1, 2}, true, 40, {}, 40},
        StartCase{"NoCatalogueSpawnsNothing", 0, {}, false, 0, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A level whose template cannot be read (or holds no level) is passed over for the next one, so
// the child is never left on an empty screen; past the last level the game ends as usual.
TEST_F(ControllerScene, ALevelThatCannotBeLoadedGivesWayToTheNext) {
  const struct Case {
    const char* what;
    std::vector<int> broken;
    int32_t current;
    std::vector<int> spawned;
    bool gameEnds;
  } cases[] = {
      {"one broken level", {1}, 1, {2}, false},
      {"two in a row", {1, 2}, 1, {3}, false},
      {"the last level", {3}, 3, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is set up once per test, so each case renews it by hand. Otherwise the files,
    // record and noted calls of the case before would leak into this one.
    TearDown();
    SetUp();
    WriteCatalogue(4);
    for (int id : c.broken) {
      // Two ways to fail: level 2 is valid JSON whose only object carries no level, while the
      // others are cut off in the middle and cannot be parsed.
      if (id == 2) WriteResource("Levels/level_2.prefab.json", {{"objects", nlohmann::json::array({{{"id", 1}, {"name", "NoLevel"}}})}});
      else std::ofstream(root_ / "assets/Resources/Levels" / ("level_" + std::to_string(id) + ".prefab.json")) << "{\"objects\": [";
    }
    Build();
    Record().IDCurrentLevel() = c.current;
    StartGame();
    // Passing over a level starts a new load after the first has failed, so a second wait gives
    // that one time to finish.
    Settle(0.5f);
    EXPECT_EQ(SpawnedIds(), c.spawned);
    EXPECT_EQ(Count("ShowCommingSoonPanel"), c.gameEnds ? 1 : 0);
    if (!c.spawned.empty()) {
      EXPECT_EQ(game->Level(), c.spawned.front()) << "\"Next\" goes on from the level that opened";
      EXPECT_EQ(Record().IDCurrentLevel(), c.spawned.front());
    }
  }
}

TEST_F(ControllerScene, FirstStartOnTheBakedContentSpawnsTheFirstLevel) {
  const std::string assets = TRACETINT_BINARY_DIR "/assets";
  ASSERT_TRUE(std::filesystem::exists(assets + "/Resources/Data Level.asset.json")) << "no baked content in " << assets;
  // The root has to change before Build, so that the start-up reads the baked catalogue and not
  // the sandbox's empty folder.
  engine::Paths::SetAssetsRoot(assets);
  test_support::GlobalsGuard::ForgetProcess();
  Build();
  StartGame();
  EXPECT_EQ(SpawnedIds(), (std::vector<int>{0}));
  EXPECT_EQ(Count("ShowTapToStart"), 1);
  EXPECT_EQ(Record().CountNumberOpenApp(), 1);
  ASSERT_NE(game->IDCurrentLevel(), nullptr);
  EXPECT_GT(game->IDCurrentLevel()->TotalStep, 0);
}

TEST_F(ControllerScene, StartUpWaitsForTheAlbumPollingInRealTime) {
  WriteCatalogue(2);
  Build();
  album->loaded = false;
  // The start-up hides the hint once when it begins, so the number of these calls tells whether
  // and how often it ran.
  auto started = [&] { return Count("HideTapToStart"); };
  harness->world().SetTimeScale(0);  // polling ignores the time scale
  harness->StepSeconds(1.0f);
  EXPECT_EQ(started(), 0);
  album->loaded = true;
  harness->Step();
  EXPECT_EQ(started(), 0) << "seen at the next 0.2 s poll, not at once";
  // One frame was too short to reach the next poll; 0.25 s is longer than the 0.2 s between polls,
  // so one must fall inside it.
  harness->StepSeconds(0.25f);
  EXPECT_EQ(started(), 1);
  Settle();
  EXPECT_EQ(started(), 1) << "the poll ends once it has started the game";
  EXPECT_EQ(SpawnedIds(), (std::vector<int>{0}));
}

TEST_F(ControllerScene, OnlyTheFirstLevelShowsTheTapToStartHint) {
  WriteCatalogue(2);
  Build();
  // Skin 1 instead of 0, so the checks below cannot pass merely because the first pen is the
  // default.
  Record().IDCurrentPenSkin() = 1;
  StartGame();
  EXPECT_EQ(Count("ShowTapToStart"), 1);
  ASSERT_EQ(game->PenDrawOutline, game->SkinPenOutline[1]);
  EXPECT_EQ(game->PenFillColor, game->SkinPenFillColor[1]);
  engine::Transform* pen = VXO::ObjectOf(game->PenDrawOutline)->transform();
  // Angles are read back in the range 0 to 360, so -25 appears as 335.
  EXPECT_NEAR(pen->eulerAngles().z, 335, 1e-3) << "-25 degrees";
  // Turned away by hand, so that a later 335 can only come from the controller turning the pen
  // again.
  pen->SetEulerAngles({0, 0, 10});
  // Level() returns a reference. Setting it does nothing visible by itself; ChangeLevels then
  // opens the level it names, so the assignment has to come first.
  game->Level() = 1;
  game->ChangeLevels();
  EXPECT_TRUE(pen->gameObject()->activeSelf());
  Settle();
  EXPECT_EQ(SpawnedIds(), (std::vector<int>{1}));
  EXPECT_EQ(Count("ShowTapToStart"), 1);
  EXPECT_NE(std::lround(pen->eulerAngles().z), 335);
  // Back to the first level (its template let go while the second was on screen, so read again):
  // the pen turns once it is spawned, over any resting tilt, and stays turned.
  game->Level() = 0;
  game->ChangeLevels();
  Settle(0.05f);
  EXPECT_EQ(SpawnedIds(), (std::vector<int>{0}));
  EXPECT_NEAR(pen->eulerAngles().z, 335, 1e-3);
  harness->StepSeconds(0.3f);
  EXPECT_NEAR(pen->eulerAngles().z, 335, 1e-3);
}

TEST_F(ControllerScene, OnlyTheLevelOnScreenKeepsItsTemplateLoaded) {
  WriteCatalogue(3);
  Build();
  StartGame();
  for (int id : {1, 2}) {
    game->Level() = id;
    game->ChangeLevels();
    Settle();
    ASSERT_EQ(SpawnedIds(), (std::vector<int>{id}));
  }
  auto& levels = DataLevel::Ins()->Level;
  // A valid handle means the reference still holds its loaded template. Just the level on screen
  // may have one, or memory would grow with each level visited.
  EXPECT_FALSE(levels[0].OperationHandle().valid());
  EXPECT_FALSE(levels[1].OperationHandle().valid()) << "let go once the next level is on screen";
  EXPECT_TRUE(levels[2].OperationHandle().valid());
  // The template's data outlives its handle by a few frames, so the test steps exactly that many
  // before asking.
  for (int frame = 0; frame < GameManager::kUnloadLeftLevelFrames; ++frame) harness->Step();
  EXPECT_FALSE(engine::Resources::IsLoaded("Levels/level_1")) << "and unloaded soon after, not at the next switch";
  EXPECT_TRUE(engine::Resources::IsLoaded("Levels/level_2"));
}

TEST_F(ControllerScene, ChangeLevelsReplacesTheLevel) {
  WriteCatalogue(3);
  Build();
  StartGame();
  // Put where an open panel would be, so that -1500 below proves ChangeLevels moved it out of
  // view.
  game->ChooseColorPanel->transform()->SetLocalPosition({0, -550, 0});
  game->Level() = 2;
  game->ChangeLevels();
  // These three are checked before any step: ChangeLevels resets the play state at once and does
  // not wait for the new template.
  EXPECT_TRUE(game->IsDrawOutline());
  EXPECT_FALSE(game->CanFillColor);
  EXPECT_EQ(game->ChooseColorPanel->transform()->localPosition().y, -1500);
  Settle();
  EXPECT_EQ(SpawnedIds(), (std::vector<int>{2}));
  EXPECT_EQ(Record().IDCurrentLevel(), 2);
  EXPECT_EQ(Stored().IDCurrentLevel(), 0) << "the spawn itself does not store";
}

TEST_F(ControllerScene, ChangeLevelsPastTheLastLevelFinishesTheGame) {
  WriteCatalogue(2);
  Build();
  StartGame();
  // Music and one effect are both playing first, otherwise the empty list at the end would prove
  // nothing.
  audio->PlayMusic(Clip("music"), true);
  audio->PlaySoundSFX(Clip("pop"));
  ASSERT_EQ(device->PlayingClips().size(), 2u);
  // Two levels have the ids 0 and 1, so 2 is the first id past the end.
  game->Level() = 2;
  game->ChangeLevels();
  Settle();
  // Read from the saved record: finishing the game is stored, whereas opening a level changes only
  // the copy in memory.
  EXPECT_TRUE(Stored().CompleteAllLevel());
  EXPECT_EQ(Count("ShowCommingSoonPanel"), 1);
  EXPECT_EQ(Count("ShowGalley"), 1) << "the album opens";
  EXPECT_TRUE(device->PlayingClips().empty()) << "music and effects stop";
  EXPECT_TRUE(SpawnedIds().empty()) << "the finished level goes and nothing new is spawned";
  EXPECT_EQ(game->IDCurrentLevel(), nullptr);
}

TEST_F(ControllerScene, ALevelSwitchDuringALoadLeavesOnlyTheNewestLevel) {
  WriteCatalogue(3);
  Build();
  StartGame();
  // No step comes between the two switches, so the load of level 1 is still open when level 2 is
  // asked for. When it ends, its result must be dropped and must not add a second level.
  game->Level() = 1;
  game->ChangeLevels();
  game->Level() = 2;
  game->ChangeLevels();  // before level 1 has finished loading
  Settle(0.5f);
  EXPECT_EQ(SpawnedIds(), (std::vector<int>{2}));
  EXPECT_EQ(Record().IDCurrentLevel(), 2);
}

TEST_F(ControllerScene, LoadedTemplatesSpawnAtOnceAndFailedLoadsSpawnNothing) {
  WriteCatalogue(2);
  // Valid JSON, but objects must be a list, so the load fails. Level 1 is also the last of the
  // two, so no later level can take its place.
  WriteResource("Levels/level_1.prefab.json", nlohmann::json{{"objects", "not a list"}});
  Build();
  StartGame();
  game->Level() = 1;
  game->ChangeLevels();
  Settle();
  EXPECT_TRUE(SpawnedIds().empty());
  EXPECT_EQ(game->IDCurrentLevel(), nullptr);
  game->Level() = 0;
  game->ChangeLevels();  // level 0's template is loaded already
  // No step in between: a template that is already loaded is spawned inside ChangeLevels itself.
  EXPECT_EQ(SpawnedIds(), (std::vector<int>{0}));
}

TEST_F(ControllerScene, AlbumReplayKeepsTheCurrentLevel) {
  WriteCatalogue(4);
  Build();
  Record().IDCurrentLevel() = 3;
  StartGame();
  // Filled beforehand so that the empty list below shows the replay cleared it.
  game->ColorUnlockRewardAds = {engine::Color{1, 0, 0, 1}};
  game->LoadLevelFromGalley(1);
  Settle();
  EXPECT_EQ(SpawnedIds(), (std::vector<int>{1}));
  // A replay must not move the player's progress, so the record keeps 3 while level 1 is on
  // screen.
  EXPECT_EQ(Record().IDCurrentLevel(), 3);
  EXPECT_TRUE(game->IsLevelRetryFromGalley());
  EXPECT_EQ(game->IdLevelFromGalley(), 1);
  EXPECT_TRUE(game->ColorUnlockRewardAds.empty());
  EXPECT_TRUE(game->IsDrawOutline());
  EXPECT_EQ(Count("CloseGalley"), 1);
  EXPECT_EQ(Count("HideCompletePanel"), 1);
}

TEST_F(ControllerScene, TemplateWithoutOutlinesSpawns) {
  WriteCatalogue(1);
  // Replaces the level from the catalogue by one with no outlines and two other steps, which gives
  // TotalStep = 0 + 2.
  WriteLevel(0, 0, 2);
  Build();
  StartGame();
  ASSERT_NE(game->IDCurrentLevel(), nullptr);
  EXPECT_EQ(game->IDCurrentLevel()->CountOutLine, 0);
  EXPECT_EQ(game->IDCurrentLevel()->TotalStep, 2);
  EXPECT_EQ(game->IDCurrentLevel()->PointFocus.size(), 1u);
}

// A typed text and its outcome. The expected played list and current id are compared only when the
// text is accepted.
struct JumpCase {
  const char* name;
  const char* typed;
  bool accepted;
  std::vector<int32_t> played;
  // The id counted from 0, one less than the typed number.
  int32_t current;
};

class JumpTool : public ControllerScene, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTool, OpensTheTypedLevelOrWarns) {
  const JumpCase& c = GetParam();
  WriteCatalogue(5);
  Build();
  // Level 4 counts as played beforehand, which shows that a jump rewrites the list and does not
  // add to it: typing 3 leaves {0, 1}, without the 4.
  Record().IDLevelHadPlayed() = {4};
  Record().IDCurrentLevel() = 4;
  StartGame();
  // Drops the lines of the start-up, so the messages and stores found below belong to the jump.
  engine::Log::Clear();
  game->inputField->text = c.typed;
  game->ChangeLevel();
  EXPECT_TRUE(engine::Log::Contains(c.accepted ? fmt::format("jumping to level {} of 5", c.current + 1)
                                               : fmt::format("'{}' is no level from 1 to 5", c.typed)));
  Settle();
  if (c.accepted) {
    EXPECT_EQ(SpawnedIds(), (std::vector<int>{c.current}));
    EXPECT_EQ(Record().IDLevelHadPlayed(), c.played);
    EXPECT_EQ(Record().IDCurrentLevel(), c.current);
    EXPECT_EQ(game->Level(), c.current);
    EXPECT_EQ(game->inputField->text, "");
    EXPECT_FALSE(game->WarningPanel->activeSelf());
    // One store per level marked, the last one also naming the level opened.
    EXPECT_EQ(LogCount("Save data"), c.current == 0 ? 0 : c.current + 1);
    // Jumping to the first level marks nothing and saves nothing, so there is no stored result to
    // compare in that case.
    if (c.current > 0) {
      EXPECT_EQ(Stored().IDLevelHadPlayed(), c.played);
      EXPECT_EQ(Stored().IDCurrentLevel(), c.current);
    }
  } else {
    EXPECT_TRUE(SpawnedIds().empty()) << "the old level is gone, no new one comes";
    EXPECT_TRUE(game->WarningPanel->activeSelf());
    // A refused text leaves the played list alone, though the level on screen has already been
    // removed.
    EXPECT_EQ(Record().IDLevelHadPlayed(), (std::vector<int32_t>{4}));
    harness->world().SetTimeScale(0);  // the warning times itself in real time
    harness->StepSeconds(1.5f);  // 1.8 s since the warning came up
    EXPECT_TRUE(game->WarningPanel->activeSelf());
    // This brings the total to about 2.1 s, so the warning must go away somewhere between 1.8 and
    // 2.1 s.
    harness->StepSeconds(0.3f);
    EXPECT_FALSE(game->WarningPanel->activeSelf());
  }
}

// Blanks around the number are accepted, but text after it is not: 2x is refused as a whole
// instead of opening level 2. With five levels, 1 and 5 are the accepted ends and 0 and 6 the
// nearest refused values.
INSTANTIATE_TEST_SUITE_P(
    Typed, JumpTool,
    ::testing::Values(JumpCase{"Three", "3", true, {0, 1}, 2},
                      JumpCase{"One", "1", true, {}, 0},
                      JumpCase{"Last", " 5 ", true, {0, 1, 2, 3}, 4},
                      JumpCase{"Zero", "0", false, {}, 0},
                      JumpCase{"Text", "abc", false, {}, 0},
                      JumpCase{"DigitsThenText", "2x", false, {}, 0},
                      JumpCase{"AboveTheCatalogue", "6", false, {}, 0},
                      JumpCase{"Negative", "-2", false, {}, 0},
                      JumpCase{"TooLargeForAnInteger", "99999999999", false, {}, 0},
                      JumpCase{"Empty", "", false, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerScene, AJumpFromOutsideRunsOnceTheGameHasStarted) {
  WriteCatalogue(5);
  Build();
  GameManager::JumpLevelOnStart = "4";
  StartGame();
  EXPECT_EQ(SpawnedIds(), (std::vector<int>{0})) << "not before the loading screen has gone";
  // The waiting jump is held back until this flag is set, so the first level opens normally before
  // it and is then replaced.
  game->IsGameStart = true;
  Settle();
  EXPECT_EQ(SpawnedIds(), (std::vector<int>{3}));
  EXPECT_EQ(Record().IDLevelHadPlayed(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(GameManager::JumpLevelOnStart.empty());
  // Another switch after the jump: if the number were still kept, the game would go back to id 3
  // instead of staying at 4.
  game->Level() = 4;
  game->ChangeLevels();
  Settle();
  EXPECT_EQ(SpawnedIds(), (std::vector<int>{4})) << "the jump ran once";
}

TEST(LevelNumber, ParsesLikeADecimalInteger) {
  EXPECT_EQ(GameManager::ParseLevelNumber("12"), 12);
  EXPECT_EQ(GameManager::ParseLevelNumber("+7"), 7);
  // Blanks and tabs around the number are skipped and a sign is allowed; a negative result is
  // refused later by the range check on levels.
  EXPECT_EQ(GameManager::ParseLevelNumber(" -4\t"), -4);
  EXPECT_EQ(GameManager::ParseLevelNumber("2147483647"), 2147483647);
  // One above the largest 32-bit integer. It gives 0, like text that is no number, and 0 can mean
  // "none" because levels are typed from 1.
  EXPECT_EQ(GameManager::ParseLevelNumber("2147483648"), 0);
  EXPECT_EQ(GameManager::ParseLevelNumber("1 2"), 0);
  EXPECT_EQ(GameManager::ParseLevelNumber("+"), 0);
}

TEST_F(ControllerScene, OpenAdsOnlyAtTheThirdStart) {
  Build();
  // Only the count 3 shows the advert and goes back to 0; its neighbours 2 and 4 stay as they are.
  // The first entry spells out std::pair to fix the type that the other braces are read as.
  for (auto [before, after] : {std::pair{2, 2}, {3, 0}, {4, 4}}) {
    engine::Log::Clear();
    Record().CountNumberOpenApp() = before;
    game->ShowOpenAds();
    EXPECT_EQ(Record().CountNumberOpenApp(), after) << before;
    EXPECT_EQ(LogCount("Show Open Ads "), before == 3 ? 1 : 0) << before;
  }
  // The loop leaves 4 in memory, so the 0 read here shows that this value has not been saved.
  EXPECT_EQ(Stored().CountNumberOpenApp(), 0) << "the change waits for the next store";
}

TEST_F(ControllerScene, AdsNeedTwoCompletedLevels) {
  Build();
  // The limit lies between one and two entries: {0} is not enough and {0, 1} is.
  for (auto [played, expected] : {std::pair{std::vector<int32_t>{}, false}, {{0}, false}, {{0, 1}, true}, {{0, 1, 2}, true}}) {
    Record().IDLevelHadPlayed() = played;
    EXPECT_EQ(game->CanShowAds(), expected) << played.size();
  }
}

TEST_F(ControllerScene, VibrationFollowsItsSwitch) {
  Build();
  // The counter is shared by the whole process, so pops from earlier tests have to be cleared
  // first.
  engine::Vibration::ResetCount();
  game->CanVibrate = false;
  game->VibrateDevice();
  EXPECT_EQ(engine::Vibration::popCount(), 0);
  game->CanVibrate = true;
  game->VibrateDevice();
  EXPECT_EQ(engine::Vibration::popCount(), 1);
}

TEST_F(ControllerScene, CompletionEffectPlaysBothFireworksAndTheCheer) {
  Build();
  audio->LevelComplete = Clip("cheer");
  harness->Step();
  game->PlayEffectComplete();
  // Build switches playOnAwake off for both, so they can be playing only because of the call
  // above.
  EXPECT_TRUE(game->Firework1->isPlaying());
  EXPECT_TRUE(game->Firework2->isPlaying());
  EXPECT_EQ(device->PlayingClips(), (std::vector<std::string>{"cheer"}));
}

// Over a long session the praise words keep changing: no word floats three times in a row, and
// each round of four hands out every word once.
TEST_F(ControllerScene, PraiseWordsNeverComeThreeTimesInARow) {
  Build();
  EXPECT_EQ(game->NextEffectText(), nullptr) << "no words, none to float";
  for (const char* w : {"Praise great", "Praise super", "Praise well done", "Praise wow"}) game->EffectText.emplace_back(w);
  std::map<std::string, int> counts;
  std::string last, before;
  // 400 draws are 100 rounds of four, and a round hands out each word once, which gives the count
  // of exactly 100 per word at the end.
  for (int i = 0; i < 400; ++i) {
    engine::AssetReference* word = game->NextEffectText();
    ASSERT_NE(word, nullptr);
    // Two in a row are allowed: the last word of one round may also open the next. Both variables
    // start empty, so the first two draws cannot fail here.
    EXPECT_FALSE(word->path() == last && last == before) << "draw " << i << ": " << last << " a third time";
    before = last;
    last = word->path();
    ++counts[last];
  }
  ASSERT_EQ(counts.size(), 4u);
  for (const auto& [w, n] : counts) EXPECT_EQ(n, 100) << w;
}

TEST_F(ControllerScene, LineWidthIsThePlanarDistanceOfItsTwoPoints) {
  Build();
  game->PointWidthLine1 = harness->world().CreateObject("P1")->transform();
  game->PointWidthLine2 = harness->world().CreateObject("P2")->transform();
  game->PointWidthLine1->SetPosition({1, 1, 0});
  // The points differ by 3, 4 and 9. Without the depth the distance is sqrt(9 + 16) = 5; with it,
  // it would be about 10.3.
  game->PointWidthLine2->SetPosition({4, 5, 9});
  // The width is worked out while stepping, so it has to follow the moved points by one step.
  harness->Step();
  EXPECT_FLOAT_EQ(game->WidthLineRender, 5.0f);
  EXPECT_FALSE(game->IsGameStart);
  EXPECT_TRUE(game->CanShowAdsInter());
  EXPECT_EQ(game->CountDownTimeShowAds, 35);
}

TEST_F(ControllerScene, LeavingALevelDetachesTheRevealSurface) {
  WriteCatalogue(2);
  Build();
  engine::World& w = harness->world();
  // The reveal parts are connected before the start but filled with state after it, so what is
  // cleared below was cleared by ChangeLevels and not by the start-up.
  game->Card = w.CreateObject("Card")->AddComponent<ScratchCard>();
  game->Scratch = w.CreateObject("Scratch")->AddComponent<ScratchCardManager>();
  game->Eraseprocess = w.CreateObject("Progress")->AddComponent<EraseProgress>();
  StartGame();
  game->Card->MainCamera = w.CreateObject("Camera")->AddComponent<engine::Camera>();
  game->Card->Surface = w.CreateObject("Surface")->transform();
  game->Card->InputEnabled = true;
  game->Scratch->ImageCard = w.CreateObject("Picture");
  game->Eraseprocess->isCompleted = true;
  game->Level() = 1;
  game->ChangeLevels();
  // Checked without a step: the surface has to be let go before the old level's objects disappear,
  // or the card would go on using them.
  EXPECT_FALSE(game->Card->InputEnabled);
  EXPECT_FALSE(game->Card->MainCamera);
  EXPECT_FALSE(game->Card->Surface);
  EXPECT_FALSE(game->Card->RenderTexture);
  EXPECT_FALSE(game->Scratch->ImageCard);
  EXPECT_FALSE(game->Scratch->gameObject()->activeSelf());
  EXPECT_FALSE(game->Eraseprocess->isCompleted);
}

TEST_F(ControllerScene, ReloadStartsTheGameSceneAfresh) {
  std::filesystem::create_directories(root_ / "assets/Scenes");
  // Reload loads this scene by name, so the sandbox needs a file for it; a lone controller is
  // enough to show that a new one takes over.
  std::ofstream(root_ / "assets/Scenes/SampleScene.scene.json") << R"({"objects": [
    {"id": 1, "name": "GameManager", "components": [{"type": "GameManager"}]}]})";
  Build();
  harness->Step();
  engine::Object* target = harness->world().CreateObject("Moving");
  harness->world().DontDestroyOnLoad(target);  // its tween outlives the scene unless stopped
  engine::Tween::LocalMoveX(target->transform(), 5, 1);
  game->Reload();
  // The scene is exchanged during a step, not inside Reload. The old controller is gone
  // afterwards, so game is only compared as an address.
  harness->Step();
  ASSERT_TRUE(GameManager::Ins);
  EXPECT_NE(GameManager::Ins.get(), game);
  EXPECT_EQ(harness->world().activeScene().name, "SampleScene");
  // KillAll returns how many tweens it stopped, so 0 means the reload had left none running.
  EXPECT_EQ(engine::Tween::KillAll(), 0) << "every tween was stopped";
}

TEST_F(ControllerScene, AStoredPenSkinTheSceneLacksUsesTheFirst) {
  WriteCatalogue(1);
  Build();
  // The scene has two skins, 0 and 1. An index of 7 must not reach past the lists; the first pen
  // is used and the log says so.
  Record().IDCurrentPenSkin() = 7;
  StartGame();
  EXPECT_EQ(game->PenDrawOutline, game->SkinPenOutline[0]);
  EXPECT_EQ(game->PenFillColor, game->SkinPenFillColor[0]);
  EXPECT_TRUE(engine::Log::Contains("stored pen skin 7"));
}

TEST_F(ControllerScene, RollBackWithoutALevelDoesNothing) {
  Build();
  // Nothing has been stepped, so the start-up has not run and there is no level whose steps could
  // be taken back.
  game->RollBack();
  EXPECT_EQ(game->IDCurrentLevel(), nullptr);
}

}  // namespace

namespace {

// The mechanics read the shared state of the controller registered last, and only while it lives;
// what they raise reaches that controller.
TEST(SharedPlayState, IsTheRegisteredControllersWhileItLives) {
  engine::testing::Harness h;
  auto* first = h.world().CreateObject("First")->AddComponent<GameManager>();
  EXPECT_EQ(PlayState::Current(), static_cast<PlayState*>(first)) << "Awake registers it";
  first->gameObject()->SetActive(false);  // it never starts: no record is read
  auto* standby = h.world().CreateObject("Standby");
  standby->SetActive(false);
  auto* second = standby->AddComponent<GameManager>();
  // The object was inactive before the component was added, so registering is done by hand here.
  // The later registration wins over the first one.
  second->Register();
  EXPECT_EQ(PlayState::Current(), static_cast<PlayState*>(second));
  // The controller receives the events itself: Events() hands back its own PlayEvents base.
  EXPECT_EQ(&PlayState::Current()->Events(), static_cast<PlayEvents*>(second));

  auto* done = h.world().CreateObject("Done");
  second->DoneBtn = done->AddComponent<DoneButton>();
  PlayState::Current()->Events().SetDoneButtonShown(false);
  EXPECT_FALSE(done->activeSelf());
  EXPECT_FALSE(PlayState::Current()->Events().DoneButtonShown());
  PlayState::Current()->Events().SetDoneButtonShown(true);
  EXPECT_TRUE(PlayState::Current()->Events().DoneButtonShown());

  h.world().Destroy(done);
  h.world().Destroy(standby);
  h.Step();
  // The first controller still exists, but it does not take over again: once the last one
  // registered is gone, the state reads as none.
  EXPECT_EQ(PlayState::Current(), nullptr) << "a destroyed controller's state reads as none";
  // Ins is static and outlives this test's world, so it is emptied for the tests that follow.
  GameManager::Ins.reset();
}

}  // namespace
