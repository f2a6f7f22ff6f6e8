#pragma once
// The bonus gallery of the game scene, reached through Ins: its picture buttons (entry i is the
// button of picture i), the spawn point under which an opened picture is placed, and the button
// last used to open one. Also where a picture's progress record is looked up.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "bonus/LevelBonusBtn.h"
#include "engine/core/Transform.h"

class LevelBonusBtn;
class LevelBonusProperties;

class GalleryLevelBonusManager : public engine::Component {
 public:
  static inline engine::Ref<GalleryLevelBonusManager> Ins;

  std::vector<engine::Ref<LevelBonusBtn>> _levelBonusBtns;
  engine::Ref<engine::Transform> PosSpawnLevelBonus;
  int32_t CurrentIdButton = 0;

  std::vector<engine::Ref<LevelBonusBtn>>& LevelBonusBtns() { return _levelBonusBtns; }
  // The button of picture `id`, or null when the gallery has none.
  LevelBonusBtn* Button(int32_t id) const;

  // The progress record of bonus picture `id` in the player record, or null when it was never
  // opened.
  static LevelBonusProperties* FindRecord(int32_t id);

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
};
