#include "data/LocalData.h"

void LocalData::SetupDefault() {
  _total_interShow = 0;
  _total_rewardReceive = 0;
  _idcurrentLevel = 0;
  _idcurrentPenSkin = 0;
  _completeAllLevel = false;
  _idpenSkinHasUnlock.push_back(0);
  _idBGM = 1;
  _idArtUITest = 1;
  _idTypeShowAds = 0;
  _idAvatar = 1;
}

void LocalData::Fields(engine::FieldVisitor& v) {
  v("_hadSetupTimeInterval", _hadSetupTimeInterval);
  v("_idcurrentLevel", _idcurrentLevel);
  v("_idcurrentPenSkin", _idcurrentPenSkin);
  v("_completeAllLevel", _completeAllLevel);
  v("_total_interShow", _total_interShow);
  v("_total_rewardReceive", _total_rewardReceive);
  v("_countNumberOpenApp", _countNumberOpenApp);
  v("_idBGM", _idBGM);
  v("_idArtUITest", _idArtUITest);
  v("_idTypeShowAds", _idTypeShowAds);
  v("_idAvatar", _idAvatar);
  v("_idpenSkinHasUnlock", _idpenSkinHasUnlock);
  v("_idpenSkinWaitUnlock", _idpenSkinWaitUnlock);
  v("_idLevelHadUnlockSkin", _idLevelHadUnlockSkin);
  v("_idnameLevelHadPlayed", _idnameLevelHadPlayed);
  v("_imageDatas", _imageDatas);
  v("_levelBonusProperties", _levelBonusProperties);
}
