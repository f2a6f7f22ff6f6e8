#pragma once
// The level catalogue, the settings asset "Data Level": the level templates in playing order (a
// level's id is its index in Level), the background-music variants, and the bonus templates.
// ModifyLevel is a second small settings asset carried with it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/FieldVisitor.h"

class DataLevel {
 public:
  // The catalogue, loaded from the resource folder on first use and again once the asset cache no
  // longer holds the one kept here; null (logged) when the resource folder has none.
  static DataLevel* Ins();

  std::vector<engine::AudioClipRef> BGM;
  std::vector<engine::AssetReference> Level;
  std::vector<engine::AssetReference> LevelBonus;
  std::vector<engine::AssetReference> TotalLevel;

  // The last level id, -1 for an empty catalogue.
  int32_t LastLevelIndex() const { return int32_t(Level.size()) - 1; }

  void Fields(engine::FieldVisitor& v) {
    v("BGM", BGM);
    v("Level", Level);
    v("LevelBonus", LevelBonus);
    v("TotalLevel", TotalLevel);
  }

  static std::shared_ptr<DataLevel> ins;
};

class ModifyLevel {
 public:
  static ModifyLevel* Ins();

  std::vector<int32_t> ID;

  void Fields(engine::FieldVisitor& v) { v("ID", ID); }

  static std::shared_ptr<ModifyLevel> ins;
};
