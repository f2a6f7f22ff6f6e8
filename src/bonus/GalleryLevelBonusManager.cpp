#include "bonus/GalleryLevelBonusManager.h"

#include "bonus/LevelBonusBtn.h"
#include "data/DataStatusGame.h"
#include "data/LocalData.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

ENGINE_COMPONENT(GalleryLevelBonusManager);

void GalleryLevelBonusManager::Awake() { Ins = this; }

LevelBonusBtn* GalleryLevelBonusManager::Button(int32_t id) const {
  if (id < 0 || size_t(id) >= _levelBonusBtns.size()) return nullptr;
  return _levelBonusBtns[size_t(id)].get();
}

LevelBonusProperties* GalleryLevelBonusManager::FindRecord(int32_t id) {
  DataStatusGame* data = DataStatusGame::Instance();
  if (!data) return nullptr;
  for (LevelBonusProperties& r : data->LocalData().LevelBonusProperties())
    if (r.Id() == id) return &r;
  return nullptr;
}

void GalleryLevelBonusManager::Fields(engine::FieldVisitor& v) {
  v("_levelBonusBtns", _levelBonusBtns);
  v("PosSpawnLevelBonus", PosSpawnLevelBonus);
  v("CurrentIdButton", CurrentIdButton);
}
