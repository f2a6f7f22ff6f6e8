// A record that reads as JSON but is partly wrong: whatever had to be dropped or repaired, the
// player's file is kept aside, the backup keeps the last good record and the game resumes from it;
// without a clean backup the rest of the record is used rather than lost, and a backup that does
// not load cleanly is kept aside too. A missing file beside a backup is restored from it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "StorageFolder.h"
#include "data/BinaryDataManager.h"
#include "data/JsonTool.h"
#include "data/LocalData.h"
#include "engine/platform/QuitSignal.h"

using VXO::BinaryData::BinaryDataManager;
using VXO::BinaryData::JsonTool;

namespace {

std::string SaveBytes(const std::string& json) { return BinaryDataManager::Encode(BinaryDataManager::StringData(json)); }

// A record of one who has finished `played` levels, as the game stores it.
std::string RecordJson(int played) {
  LocalData d;
  d.SetupDefault();
  d.IDLevelHadPlayed().resize(size_t(played));
  std::iota(d.IDLevelHadPlayed().begin(), d.IDLevelHadPlayed().end(), 0);
  d.IDCurrentLevel() = played;
  d.CountNumberOpenApp() = 2;
  d.Total_interShow() = 4;
  return JsonTool::SerializeObject(d);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct Damage {
  const char* what;
  const char* from;  // in the newer record's JSON
  const char* to;
  const char* why;   // in the one log line
};

// The newer record (eight levels) has "_idcurrentLevel": 8 and the played list 0..7.
const Damage kDamage[] = {
    {"a flipped bit in a key", "\"_idcurrentLevel\"", "\"_idcurrentLeveL\"", "unknown field '_idcurrentLeveL' skipped"},
    {"a wrong type", "\"_idcurrentLevel\": 8", "\"_idcurrentLevel\": \"three\"",
     "field '_idcurrentLevel': expected an integer, found string"},
    {"a huge number", "\"_idcurrentLevel\": 8", "\"_idcurrentLevel\": 99999999999",
     "field '_idcurrentLevel': 99999999999 does not fit the field"},
    {"a negative id", "\"_idcurrentLevel\": 8", "\"_idcurrentLevel\": -5", "field '_idcurrentLevel': -5 is not a level"},
    {"the smallest id", "\"_idcurrentLevel\": 8", "\"_idcurrentLevel\": -2147483648",
     "field '_idcurrentLevel': -2147483648 is not a level"},
    {"a counter at its largest", "\"_countNumberOpenApp\": 2", "\"_countNumberOpenApp\": 2147483647",
     "field '_countNumberOpenApp': 2147483647 is out of range, taken as 1000000000"},
    {"a negative counter", "\"_total_interShow\": 4", "\"_total_interShow\": -1",
     "field '_total_interShow': -1 is out of range, taken as 0"},
    {"entries that are not ids", "        6,\n", "        \"x\",\n        2.5,\n",
     "field '_idnameLevelHadPlayed': 2 of 9 entries dropped"},
    {"a level played twice", "        6,\n", "        6,\n        6,\n",
     "field '_idnameLevelHadPlayed': 1 repeated ids dropped"},
    {"a negative skin", "\"_idcurrentPenSkin\": 0", "\"_idcurrentPenSkin\": -1",
     "field '_idcurrentPenSkin': -1 is not a skin, taken as 0"},
};

size_t Complaints() {
  size_t n = 0;
  for (const auto& l : engine::Log::Lines()) n += l.level >= engine::LogLevel::Warning;
  return n;
}

}  // namespace

using DamagedSaveFile = StorageFolder;

TEST_F(DamagedSaveFile, TheBackupKeepsTheLastGoodRecordAndTheGameResumesFromIt) {
  const std::string good = SaveBytes(RecordJson(6));
  for (const Damage& c : kDamage) {
    SCOPED_TRACE(c.what);
    SetUp();
    WriteFile("data.vxo.bak", good);
    const std::string damaged = SaveBytes(Replace(RecordJson(8), c.from, c.to));
    WriteFile("data.vxo", damaged);

    LocalData d = BinaryDataManager::LoadData<LocalData>("data.vxo");
    EXPECT_EQ(d.IDCurrentLevel(), 6);
    EXPECT_EQ(d.IDLevelHadPlayed().size(), 6u);
    EXPECT_EQ(Complaints(), 1u);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "save file damaged: ")) << "one line says so";
    EXPECT_TRUE(engine::Log::Contains(c.why)) << "and what was wrong";
    EXPECT_TRUE(engine::Log::Contains("the record comes from 'data.vxo.bak'"));
    EXPECT_EQ(ReadFile("data.vxo.bak"), good) << "the backup is not refreshed from a damaged file";
    const auto files = Files();
    EXPECT_EQ(files.size(), 3u);
    if (files.size() == 3) {
      EXPECT_EQ(files[2].rfind("data.vxo.corrupt-", 0), 0u) << files[2];
      EXPECT_EQ(ReadFile(files[2]), damaged) << "the player's bytes are kept";
    }

    // The next start resumes from the good record, and so does every start after it.
    EXPECT_EQ(BinaryDataManager::LoadData<LocalData>("data.vxo").IDCurrentLevel(), 6);
    EXPECT_EQ(ReadFile("data.vxo.bak"), good);
    TearDown();
  }
}

// Without a backup that reads cleanly, the damaged file's readable rest beats the defaults.
TEST_F(DamagedSaveFile, WithoutACleanBackupTheRestOfTheRecordIsKept) {
  struct Case {
    const char* what;
    const char* bak;  // none when empty
    const char* from;
    const char* to;
    int32_t level;
    std::vector<int32_t> played;
    int32_t opened;
  } cases[] = {
      {"bad list entries are dropped, not turned into 0", "", "\"_idnameLevelHadPlayed\": [",
       "\"_idnameLevelHadPlayed\": [1, \"x\", 2.5, -4, 99999999999, 1, 3], \"_unused\": [", 8, {1, 3}, 2},
      {"a repeated level keeps its latest place", "", "\"_idnameLevelHadPlayed\": [",
       "\"_idnameLevelHadPlayed\": [2, 1, 2], \"_unused\": [", 8, {1, 2}, 2},
      {"a negative level becomes the first one not played", "", "\"_idcurrentLevel\": 8", "\"_idcurrentLevel\": -7", 8,
       {0, 1, 2, 3, 4, 5, 6, 7}, 2},
      {"a counter is brought into range", "also broken", "\"_countNumberOpenApp\": 2",
       "\"_countNumberOpenApp\": 2147483647", 8, {0, 1, 2, 3, 4, 5, 6, 7}, LocalData::kCounterLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (*c.bak) WriteFile("data.vxo.bak", c.bak);
    WriteFile("data.vxo", SaveBytes(Replace(RecordJson(8), c.from, c.to)));

    LocalData d = BinaryDataManager::LoadData<LocalData>("data.vxo");
    EXPECT_EQ(d.IDCurrentLevel(), c.level);
    EXPECT_EQ(d.IDLevelHadPlayed(), c.played);
    EXPECT_EQ(d.CountNumberOpenApp(), c.opened);
    EXPECT_EQ(d.Total_interShow(), 4) << "the rest of the record is kept";
    EXPECT_EQ(Complaints(), 1u);
    EXPECT_TRUE(engine::Log::Contains("so the rest of the record is used"));
    EXPECT_FALSE(Exists("data.vxo.bak")) << "a backup that cannot be read is kept aside, not left to be refreshed";
    // The repaired record is on disk at once and reads cleanly.
    engine::Log::Clear();
    EXPECT_EQ(JsonTool::SerializeObject(BinaryDataManager::LoadData<LocalData>("data.vxo")), JsonTool::SerializeObject(d));
    EXPECT_EQ(Complaints(), 0u);
    TearDown();
  }
}

TEST_F(DamagedSaveFile, AMissingFileIsRestoredFromTheBackup) {
  const std::string good = SaveBytes(RecordJson(5));
  WriteFile("data.vxo.bak", good);
  LocalData d = BinaryDataManager::LoadData<LocalData>("data.vxo");
  EXPECT_EQ(d.IDCurrentLevel(), 5);
  EXPECT_EQ(d.IDLevelHadPlayed().size(), 5u);
  EXPECT_EQ(Complaints(), 1u);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "save file missing; the record comes from 'data.vxo.bak'"));
  EXPECT_EQ(ReadFile("data.vxo"), good) << "restored at once";
  EXPECT_EQ(ReadFile("data.vxo.bak"), good);
  EXPECT_EQ(Files().size(), 2u);
}

// The next clean start refreshes the backup from the main file, so a backup that was read and did
// not load cleanly goes aside at once: it may be the only copy of the child's progress.
TEST_F(DamagedSaveFile, ABackupThatDoesNotLoadCleanlyIsKeptAside) {
  const std::string damagedBak = SaveBytes(Replace(RecordJson(7), "\"_idcurrentLevel\": 7", "\"_idcurrentLevel\": -3"));
  struct Case {
    const char* what;
    std::string main;  // none when empty
    std::string bak;
    int32_t level;
    const char* says;
  } cases[] = {
      {"no file, a backup of junk", "", "junk", 0, "save file missing, and its backup 'data.vxo.bak' is unreadable"},
      {"no file, a damaged backup", "", damagedBak, 7, "save file missing; the record comes from 'data.vxo.bak', repaired"},
      {"junk beside junk", "junk too", "junk", 0, "the backup is unreadable too"},
      {"a damaged file beside junk", SaveBytes(Replace(RecordJson(8), "\"_total_interShow\": 4", "\"_total_interShow\": -1")),
       "junk", 8, "so the rest of the record is used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (!c.main.empty()) WriteFile("data.vxo", c.main);
    WriteFile("data.vxo.bak", c.bak);

    EXPECT_EQ(BinaryDataManager::LoadData<LocalData>("data.vxo").IDCurrentLevel(), c.level);
    EXPECT_EQ(Complaints(), 1u) << "one line says it all";
    EXPECT_TRUE(engine::Log::Contains(c.says));
    EXPECT_TRUE(engine::Log::Contains("; the backup: kept as 'data.vxo.bak.corrupt-"));
    std::vector<std::string> kept;
    for (const std::string& f : Files())
      if (f.rfind("data.vxo.bak.corrupt-", 0) == 0) kept.push_back(f);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), c.bak) << "the backup's bytes are kept";
    EXPECT_FALSE(Exists("data.vxo.bak")) << "nothing is left for a refresh to write over";
    EXPECT_EQ(BinaryDataManager::ReadRecordText("data.vxo").error, "") << "the record is stored at once";
    TearDown();
  }
}

// A read that fails while the player is quitting says nothing about the file: it stays where it
// is, and nothing of this process is stored over it.
TEST_F(DamagedSaveFile, AReadCutShortByAQuitLeavesTheFileAlone) {
  engine::QuitSignal::Install();
  std::raise(SIGTERM);
  std::filesystem::create_directory(dir_ / "data.vxo");  // a read that fails
  LocalData d = BinaryDataManager::LoadData<LocalData>("data.vxo");
  EXPECT_EQ(d.IdBGM(), 1) << "the defaults in memory";
  EXPECT_TRUE(engine::Log::Contains("not read: the game is quitting"));
  EXPECT_FALSE(BinaryDataManager::SaveData(d, "data.vxo"));
  engine::QuitSignal::Clear();
  EXPECT_EQ(Files(), std::vector<std::string>{"data.vxo"});
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "data.vxo"));
}
