/*
 * Records level progress and pen choice in the record held by DataStatusGame; each save method
 * changes fields in memory, then calls SaveLocalData. Awake publishes the component through Ins,
 * and Start marks loading complete.
 */
#include "data/DataManager.h"

#include <algorithm>

#include "data/DataStatusGame.h"
#include "engine/reflect/Registry.h"

ENGINE_COMPONENT(DataManager);

engine::Ref<DataManager> DataManager::Ins;

void DataManager::Awake() {
  Ins = this;
  // Stays false until Start runs.
  IsLoadLevelComplete = false;
}

void DataManager::Start() {
  IsLoadLevelComplete = true;
  // Variant ids are fixed for every start; they reach the file with the next save.
  LocalData& data = DataStatusGame::Instance()->LocalData();
  data.IdArtUITest() = 1;
  data.IdAvatar() = 1;
  data.IdBGM() = 1;
  data.IdTypeShowAds() = 0;
}

void DataManager::SaveLevelComplete(int32_t levelCurrent, int32_t levelHadPlayed) {
  DataStatusGame* status = DataStatusGame::Instance();
  LocalData& data = status->LocalData();
  data.IDCurrentLevel() = levelCurrent;
  auto& played = data.IDLevelHadPlayed();
  // Erasing the earlier entry before appending keeps the list free of repeats and ordered by
  // latest play: with 3, 5, 7 stored, finishing 5 gives 3, 7, 5.
  if (auto it = std::find(played.begin(), played.end(), levelHadPlayed); it != played.end()) played.erase(it);
  played.push_back(levelHadPlayed);
  status->SaveLocalData();
}

void DataManager::SaveCurrentPenSkin(int32_t IDPen) {
  DataStatusGame* status = DataStatusGame::Instance();
  status->LocalData().IDCurrentPenSkin() = IDPen;
  status->SaveLocalData();
}

void DataManager::SaveStatusCompleteAllLevel() {
  DataStatusGame* status = DataStatusGame::Instance();
  // Nothing here sets this back to false.
  status->LocalData().CompleteAllLevel() = true;
  status->SaveLocalData();
  // The album panel opens here once the panel presenter exists (UIManager::Ins->ShowGalley()).
}
