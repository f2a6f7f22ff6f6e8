/*
 * Gives a player record its starting values, presents its fields to a visitor under their JSON
 * keys, and repairs values that are out of range. CheckRanges works in place and appends a note
 * for what it changes. It cleans the list of played levels before it looks at the current level,
 * because the ids left in that list decide the replacement.
 */
#include "data/LocalData.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

namespace {

void CheckCounter(const char* name, int32_t& v, std::vector<std::string>& repairs) {
  // For example, -5 becomes 0 and 2,000,000,000 becomes 1,000,000,000; a value already in range
  // adds no note.
  const int32_t fixed = std::clamp(v, 0, LocalData::kCounterLimit);
  if (fixed == v) return;
  repairs.push_back(fmt::format("field '{}': {} is out of range, taken as {}", name, v, fixed));
  v = fixed;
}

// The id callable gives the number to test, so one template serves plain id lists and lists of
// records. The sizes before and after give the count in the note: [3, -1, -2] leaves [3] and
// reports 2.
template <class T, class Id>
void DropNegative(const char* name, std::vector<T>& list, Id id, std::vector<std::string>& repairs) {
  const auto before = list.size();
  std::erase_if(list, [&](const T& e) { return id(e) < 0; });
  if (list.size() != before)
    repairs.push_back(fmt::format("field '{}': {} negative ids dropped", name, before - list.size()));
}

void DropNegative(const char* name, std::vector<int32_t>& list, std::vector<std::string>& repairs) {
  DropNegative(name, list, [](int32_t v) { return v; }, repairs);
}

}  // namespace

void LocalData::SetupDefault() {
  _total_interShow = 0;
  _total_rewardReceive = 0;
  _idcurrentLevel = 0;
  _idcurrentPenSkin = 0;
  _completeAllLevel = false;
  // Appends instead of replacing, so the result is exactly [0] only when the list was still empty.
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

void LocalData::CheckRanges(std::vector<std::string>& repairs) {
  CheckCounter("_total_interShow", _total_interShow, repairs);
  CheckCounter("_total_rewardReceive", _total_rewardReceive, repairs);
  CheckCounter("_countNumberOpenApp", _countNumberOpenApp, repairs);

  auto& played = _idnameLevelHadPlayed;
  DropNegative("_idnameLevelHadPlayed", played, repairs);
  // Most recent last, each level once: of repeated ids the last stays.
  std::unordered_set<int32_t> seen;
  std::vector<int32_t> once;
  // Walking from the end meets each level's latest completion first, and assigning in reverse
  // restores the order: [1, 2, 1, 3] gives once = [3, 1, 2] and played = [2, 1, 3].
  for (auto it = played.rbegin(); it != played.rend(); ++it)
    if (seen.insert(*it).second) once.push_back(*it);
  if (once.size() != played.size()) {
    repairs.push_back(fmt::format("field '_idnameLevelHadPlayed': {} repeated ids dropped", played.size() - once.size()));
    played.assign(once.rbegin(), once.rend());
  }

  if (_idcurrentLevel < 0) {
    // seen holds the ids still in played, so with 0, 1 and 3 played the search stops at 2.
    int32_t first = 0;
    while (seen.count(first)) ++first;
    repairs.push_back(fmt::format("field '_idcurrentLevel': {} is not a level, taken as {}", _idcurrentLevel, first));
    _idcurrentLevel = first;
  }
  if (_idcurrentPenSkin < 0) {
    repairs.push_back(fmt::format("field '_idcurrentPenSkin': {} is not a skin, taken as 0", _idcurrentPenSkin));
    _idcurrentPenSkin = 0;
  }
  DropNegative("_idpenSkinHasUnlock", _idpenSkinHasUnlock, repairs);
  DropNegative("_idpenSkinWaitUnlock", _idpenSkinWaitUnlock, repairs);
  DropNegative("_idLevelHadUnlockSkin", _idLevelHadUnlockSkin, repairs);
  DropNegative("_imageDatas", _imageDatas, [](const ImageData& e) { return e.Id(); }, repairs);
  DropNegative("_levelBonusProperties", _levelBonusProperties, [](const ::LevelBonusProperties& e) { return e.Id(); },
               repairs);
  // Runs after entries with a negative id are gone, so only the entries that stay are checked, and
  // each one with bad steps adds its own note.
  for (auto& bonus : _levelBonusProperties) DropNegative("_levelBonusProperties._stepDone", bonus.StepDone(), repairs);
}
