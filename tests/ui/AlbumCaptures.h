#pragma once
// The real album beside the panel presenter, with no pages: a finished level's capture shows as
// its entry in the record's album list.
#include <cstdint>
#include <vector>

#include "album/SaveImageLevelManager.h"
#include "data/DataStatusGame.h"
#include "engine/core/World.h"

namespace ui_test {

inline SaveImageLevelManager* AddAlbum(engine::World& w) {
  return w.CreateObject("AlbumManager")->AddComponent<SaveImageLevelManager>();
}

// The levels the album has captured, in the order it captured them.
inline std::vector<int32_t> CapturedLevels() {
  std::vector<int32_t> ids;
  for (ImageData& e : DataStatusGame::Instance()->LocalData().ImageDatas()) ids.push_back(e.Id());
  return ids;
}

}  // namespace ui_test
