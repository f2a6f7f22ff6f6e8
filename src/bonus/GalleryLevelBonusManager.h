#pragma once
// The bonus gallery of the game scene, reached through Ins: its picture buttons (entry i is the
// button of picture i), the spawn point under which an opened picture is placed, and the button
// last used to open one. Also where a picture's progress record is looked up.
//
// With a ButtonArea and no buttons listed, the gallery builds its buttons itself when it is
// created: one per bonus picture of the catalogue, from the picture's baked button template, in
// rows of Columns across the area, top row first, each scaled to fit its cell. A longer catalogue
// makes more, smaller rows, so a new picture needs no change to the scene.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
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
  engine::Ref<engine::RectTransform> ButtonArea;
  int32_t Columns = 3;
  float MaxButtonScale = 1.15f;  // few pictures are shown no larger than this

  std::vector<engine::Ref<LevelBonusBtn>>& LevelBonusBtns() { return _levelBonusBtns; }
  // The button of picture `id`, or null when the gallery has none.
  LevelBonusBtn* Button(int32_t id) const;

  // The progress record of bonus picture `id` in the player record, or null when it was never
  // opened.
  static LevelBonusProperties* FindRecord(int32_t id);

  // Where button `index` of `count` goes in an area of `area` size: its centre relative to the
  // area's centre and its uniform scale. A last row that is not full is centred.
  struct Cell {
    engine::Vec2 centre;
    float scale = 1;
  };
  static int32_t Rows(int32_t count, int32_t columns);
  static Cell CellOf(int32_t index, int32_t count, int32_t columns, engine::Vec2 area, engine::Vec2 button,
                     float maxScale);
  // The baked button template of a bonus picture: its template's name with "_button".
  static std::string ButtonTemplate(const engine::AssetReference& picture);
  // Builds one button per picture, in order, replacing the list; a picture without a button
  // template is logged and left out of the gallery.
  void BuildButtons(const std::vector<engine::AssetReference>& pictures);

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
};
