/*
 * Checks how a save record travels between memory and disk: the exact bytes of a first start,
 * saving and loading back, and the fallback from the main file to the backup to the defaults. Each
 * test works in the folder given by its fixture, plants files there, calls LoadData and then
 * inspects the returned record, the log and the files left behind. Different level numbers in the
 * planted files show which one a record came from.
 */
#include "data/BinaryDataManager.h"

#include <gtest/gtest.h>

#include "DefaultRecord.h"
#include "StorageFolder.h"
#include "data/LocalData.h"

using VXO::BinaryData::BinaryDataManager;
using VXO::BinaryData::JsonTool;

namespace {

// Accepts text that is not valid JSON too, so a test can put a bad record inside a well-formed
// stream and reach the checks behind the stream reader.
std::string SaveBytes(std::string_view json) {
  return BinaryDataManager::Encode(BinaryDataManager::StringData(std::string(json)));
}

std::string RecordWithLevel(int level) {
  LocalData d;
  d.SetupDefault();
  d.IDCurrentLevel() = level;
  return SaveBytes(JsonTool::SerializeObject(d));
}

}  // namespace

using SaveFile = StorageFolder;

TEST_F(SaveFile, FirstStartWritesTheDefaultFileByteForByte) {
  LocalData d = BinaryDataManager::LoadData<LocalData>("data.vxo");
  EXPECT_EQ(d.IdBGM(), 1);
  EXPECT_EQ(d.IDPenSkinHasUnlock(), std::vector<int32_t>{0});

  std::string want;
  // The explicit lengths matter: the literals contain zero bytes, and an append without a count
  // would stop at the first. Here 17 is one type byte plus four 4-byte integers, low byte first:
  // 1, -1, 1 and 0.
  want.append("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00", 17);
  // The last byte is the length of the name that follows, 0x40 = 64; the class name below has 0x2B
  // = 43. Changing either name means changing its length byte.
  want.append("\x0C\x02\x00\x00\x00\x40", 6);
  want.append("TraceTint, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  want.append("\x05\x01\x00\x00\x00\x2B", 6);
  want.append("VXO.BinaryData.BinaryDataManager+StringData");
  want.append("\x01\x00\x00\x00\x02St\x01\x02\x00\x00\x00", 12);
  // The length is stored seven bits at a time, low bits first: 0xB7 gives 55 with a continuation
  // bit, 0x04 gives 4 * 128 = 512, together 567.
  want.append("\x06\x03\x00\x00\x00\xB7\x04", 7);  // 567 bytes of JSON
  want.append(kDefaultRecordJson);
  want.append("\x0B", 1);
  EXPECT_EQ(ReadFile("data.vxo"), want);
  EXPECT_EQ(BinaryDataManager::PathFile("data.vxo"), dir_.string() + "/data.vxo");
}

TEST_F(SaveFile, SavedRecordLoadsBackWholeAndRefreshesTheBackupOncePerStart) {
  LocalData d;
  d.SetupDefault();
  d.IDLevelHadPlayed() = {2, 3, 4};
  d.ImageDatas().resize(2);
  d.ImageDatas()[1].Id() = 3;
  d.LevelBonusProperties().resize(1);
  d.LevelBonusProperties()[0].StepDone() = {0};
  ASSERT_TRUE(BinaryDataManager::SaveData(d, "data.vxo"));
  // Saving alone makes no backup; the load below creates it from the main file it has just read.
  EXPECT_FALSE(Exists("data.vxo.bak"));

  LocalData back = BinaryDataManager::LoadData<LocalData>("data.vxo");
  EXPECT_EQ(JsonTool::SerializeObject(back), JsonTool::SerializeObject(d));
  std::string first = ReadFile("data.vxo");
  EXPECT_EQ(ReadFile("data.vxo.bak"), first);

  d.IDCurrentLevel() = 9;
  ASSERT_TRUE(BinaryDataManager::SaveData(d, "data.vxo"));
  EXPECT_EQ(BinaryDataManager::LoadData<LocalData>("data.vxo").IDCurrentLevel(), 9);
  EXPECT_EQ(ReadFile("data.vxo.bak"), first) << "the backup is refreshed only once per start";
}

TEST_F(SaveFile, UnreadableFileIsMovedAsideAndTheBackupTakesOver) {
  WriteFile("data.vxo.bak", RecordWithLevel(6));
  // Of the 40 bytes kept, 17 + 6 = 23 come before the library name, so only 17 of its 64 bytes
  // remain and the reader stops there.
  std::string broken = RecordWithLevel(8).substr(0, 40);
  WriteFile("data.vxo", broken);

  LocalData d = BinaryDataManager::LoadData<LocalData>("data.vxo");
  EXPECT_EQ(d.IDCurrentLevel(), 6);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "save file unreadable: the library name claims 64 bytes"));
  // The indexes below rely on the names coming in sorted order, and rfind with position 0 is a
  // starts-with test, since the end of the corrupt copy's name varies.
  auto files = Files();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0], "data.vxo");
  EXPECT_EQ(files[1], "data.vxo.bak");
  EXPECT_EQ(files[2].rfind("data.vxo.corrupt-", 0), 0u) << files[2];
  EXPECT_EQ(ReadFile(files[2]), broken) << "the player's bytes are kept";
  EXPECT_EQ(ReadFile("data.vxo"), RecordWithLevel(6)) << "the recovered record is on disk at once";
}

TEST_F(SaveFile, WithoutABackupAnUnreadableFileGivesTheDefaults) {
  struct Case { const char* what; std::string bytes; const char* reason; };
  // One case for each layer a load passes through: the stream, the JSON syntax, and the demand
  // that the top value be an object.
  const Case cases[] = {
      {"not a stream", "hello", "not a save stream"},
      {"not JSON inside", SaveBytes("{\"_idcurrentLevel\": 3"), "the record is not JSON"},
      {"JSON but no object", SaveBytes("[3]"), "the record is JSON array, not an object"},
  };
  for (const Case& c : cases) {
    // Called by hand so that each case gets a fresh folder. The test framework also calls SetUp
    // and TearDown around the body, so both must bear being repeated.
    SetUp();
    WriteFile("data.vxo", c.bytes);
    WriteFile("data.vxo.bak", "also broken");
    LocalData d = BinaryDataManager::LoadData<LocalData>("data.vxo");
    EXPECT_EQ(d.IdAvatar(), 1) << c.what;
    EXPECT_TRUE(engine::Log::Contains(std::string("save file unreadable: ") + c.reason)) << c.what;
    EXPECT_TRUE(engine::Log::Contains("the backup is unreadable too")) << c.what;
    EXPECT_EQ(ReadFile("data.vxo"), SaveBytes(kDefaultRecordJson)) << c.what;
    EXPECT_EQ(Files().size(), 3u) << c.what;  // main, untouched backup, corrupt copy
    TearDown();
  }
}

TEST_F(SaveFile, FileWithoutTheUnlockedListLoadsItEmpty) {
  WriteFile("data.vxo", SaveBytes(R"({"_idcurrentLevel": 2, "_idBGM": 1})"));
  LocalData d = BinaryDataManager::LoadData<LocalData>("data.vxo");
  EXPECT_EQ(d.IDCurrentLevel(), 2);
  // A missing key is not damage: the list stays empty instead of taking the default {0}, and
  // nothing is logged as unreadable.
  EXPECT_TRUE(d.IDPenSkinHasUnlock().empty());
  EXPECT_FALSE(engine::Log::Contains("unreadable"));
}

TEST_F(SaveFile, ReadingTheTextLeavesAnUnreadableFileAlone) {
  EXPECT_NE(BinaryDataManager::ReadRecordText("data.vxo").error.find("does not exist"), std::string::npos);
  WriteFile("data.vxo", "junk");
  auto read = BinaryDataManager::ReadRecordText("data.vxo");
  EXPECT_FALSE(read.ok());
  EXPECT_NE(read.error.find("not a save stream"), std::string::npos);
  // Unlike LoadData, reading the text neither moves the bad file aside nor writes a replacement,
  // so the folder still holds just the one file.
  EXPECT_EQ(Files(), std::vector<std::string>{"data.vxo"});
  WriteFile("data.vxo", SaveBytes(kDefaultRecordJson));
  EXPECT_EQ(BinaryDataManager::ReadRecordText("data.vxo").text, std::string(kDefaultRecordJson));
}
