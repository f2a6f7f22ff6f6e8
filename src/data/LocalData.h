#pragma once
// The player record: all progress, stored as the save file's JSON. Field names are the JSON keys
// and their declared order is the key order; each field has a property of the game's name.
#include <cstdint>
#include <string>
#include <vector>

#include "data/BinaryData.h"
#include "engine/reflect/FieldVisitor.h"

// An album entry: the level id of a stored picture.
class ImageData {
 public:
  int32_t& Id() { return id; }
  bool& SaveSuccess() { return saveSuccess; }  // nothing sets it; stored as false
  int32_t Id() const { return id; }
  bool SaveSuccess() const { return saveSuccess; }

  void Fields(engine::FieldVisitor& v) {
    v("id", id);
    v("saveSuccess", saveSuccess);
  }

 private:
  int32_t id = 0;
  bool saveSuccess = false;
};

// Progress of one bonus picture: the fill steps already coloured.
class LevelBonusProperties {
 public:
  int32_t& Id() { return _id; }
  std::vector<int32_t>& StepDone() { return _stepDone; }
  int32_t Id() const { return _id; }
  const std::vector<int32_t>& StepDone() const { return _stepDone; }

  void Fields(engine::FieldVisitor& v) {
    v("_id", _id);
    v("_stepDone", _stepDone);
  }

 private:
  int32_t _id = 0;
  std::vector<int32_t> _stepDone;
};

class LocalData : public VXO::BinaryData::BinaryData {
 public:
  // Skin 0 always unlocked, the first variants selected; the start counter is left alone.
  void SetupDefault() override;

  bool& HadSetupTimeInterval() { return _hadSetupTimeInterval; }
  int32_t& IDCurrentLevel() { return _idcurrentLevel; }
  int32_t& IDCurrentPenSkin() { return _idcurrentPenSkin; }
  bool& CompleteAllLevel() { return _completeAllLevel; }
  int32_t& Total_interShow() { return _total_interShow; }
  int32_t& Total_rewardReceive() { return _total_rewardReceive; }
  int32_t& CountNumberOpenApp() { return _countNumberOpenApp; }
  int32_t& IdBGM() { return _idBGM; }
  int32_t& IdArtUITest() { return _idArtUITest; }
  int32_t& IdTypeShowAds() { return _idTypeShowAds; }
  int32_t& IdAvatar() { return _idAvatar; }
  std::vector<int32_t>& IDPenSkinHasUnlock() { return _idpenSkinHasUnlock; }
  std::vector<int32_t>& IDPenSkinWaitUnlock() { return _idpenSkinWaitUnlock; }
  std::vector<int32_t>& IDLevelHadUnlockSkin() { return _idLevelHadUnlockSkin; }
  std::vector<int32_t>& IDLevelHadPlayed() { return _idnameLevelHadPlayed; }
  std::vector<ImageData>& ImageDatas() { return _imageDatas; }
  // Spelled with :: because the property shares its name with the element type.
  std::vector<::LevelBonusProperties>& LevelBonusProperties() { return _levelBonusProperties; }

  void Fields(engine::FieldVisitor& v);

  // A stored counter above this is damage: no real count comes near it, and what a session adds
  // cannot overflow from it.
  static constexpr int32_t kCounterLimit = 1'000'000'000;
  // Repairs what the game never stores, adding one note per field it had to change: a negative
  // id (the current level becomes the first one not played), a level listed as played twice (the
  // latest completion kept), a counter below 0 or above kCounterLimit (taken to the nearer end).
  // Bounds that depend on the catalogue are the game's to check.
  void CheckRanges(std::vector<std::string>& repairs);

 private:
  bool _hadSetupTimeInterval = false;
  int32_t _idcurrentLevel = 0;
  int32_t _idcurrentPenSkin = 0;
  bool _completeAllLevel = false;
  int32_t _total_interShow = 0;
  int32_t _total_rewardReceive = 0;
  int32_t _countNumberOpenApp = 0;
  int32_t _idBGM = 0;
  int32_t _idArtUITest = 0;
  int32_t _idTypeShowAds = 0;
  int32_t _idAvatar = 0;
  std::vector<int32_t> _idpenSkinHasUnlock;
  std::vector<int32_t> _idpenSkinWaitUnlock;
  std::vector<int32_t> _idLevelHadUnlockSkin;
  std::vector<int32_t> _idnameLevelHadPlayed;
  std::vector<ImageData> _imageDatas;
  std::vector<::LevelBonusProperties> _levelBonusProperties;
};
