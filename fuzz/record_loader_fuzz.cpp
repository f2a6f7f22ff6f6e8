// Feeds arbitrary text to the record loader itself: JSON to the player record, with the dropping
// of bad list entries and the range checks. Whatever it is given, the record it makes holds only
// what the game can store (ids not negative, each level once, counters in range), and that record
// is clean: stored and read again it needs no repair and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "data/BinaryDataManager.h"
#include "data/JsonTool.h"
#include "data/LocalData.h"

using VXO::BinaryData::BinaryDataManager;
using VXO::BinaryData::JsonTool;

namespace {

bool NoneNegative(const std::vector<int32_t>& ids) {
  for (int32_t id : ids)
    if (id < 0) return false;
  return true;
}

bool HoldsOnlyWhatTheGameStores(LocalData& d) {
  for (int32_t n : {d.Total_interShow(), d.Total_rewardReceive(), d.CountNumberOpenApp()})
    if (n < 0 || n > LocalData::kCounterLimit) return false;
  if (d.IDCurrentLevel() < 0 || d.IDCurrentPenSkin() < 0) return false;
  std::unordered_set<int32_t> played(d.IDLevelHadPlayed().begin(), d.IDLevelHadPlayed().end());
  if (played.size() != d.IDLevelHadPlayed().size()) return false;
  if (!NoneNegative(d.IDLevelHadPlayed()) || !NoneNegative(d.IDPenSkinHasUnlock()) ||
      !NoneNegative(d.IDPenSkinWaitUnlock()) || !NoneNegative(d.IDLevelHadUnlockSkin()))
    return false;
  for (const ImageData& e : d.ImageDatas())
    if (e.Id() < 0) return false;
  for (const LevelBonusProperties& b : d.LevelBonusProperties())
    if (b.Id() < 0 || !NoneNegative(b.StepDone())) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LocalData record;
  std::vector<std::string> problems;
  std::string reason;
  if (!BinaryDataManager::ReadRecord(text, record, problems, reason)) {
    if (reason.empty()) std::abort();  // every refusal carries a reason
    return 0;
  }
  for (const std::string& p : problems)
    if (p.empty()) std::abort();
  if (!HoldsOnlyWhatTheGameStores(record)) std::abort();

  const std::string stored = JsonTool::SerializeObject(record);
  LocalData again;
  std::vector<std::string> more;
  if (!BinaryDataManager::ReadRecord(stored, again, more, reason) || !more.empty()) std::abort();
  if (JsonTool::SerializeObject(again) != stored) std::abort();
  return 0;
}
