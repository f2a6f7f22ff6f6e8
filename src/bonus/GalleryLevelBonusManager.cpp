/*
 * Lays out the gallery's picture buttons and finds progress records by picture id. Awake publishes
 * the gallery through Ins and, when nothing is listed, hands the catalogue to BuildButtons. That
 * works in two passes: it first instantiates the buttons, then places them with CellOf, because
 * the grid depends on how many were really built. A button's IDBtn and its list entry follow the
 * picture's number, while its place on screen follows its rank among the built ones.
 */
#include "bonus/GalleryLevelBonusManager.h"

#include <algorithm>

#include "bonus/LevelBonusBtn.h"
#include "data/DataLevel.h"
#include "data/DataStatusGame.h"
#include "data/LocalData.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

ENGINE_COMPONENT(GalleryLevelBonusManager);

namespace {
constexpr float kCellFill = 0.92f;  // a button fills this much of its cell, so neighbours never touch
}

void GalleryLevelBonusManager::Awake() {
  Ins = this;
  // Buttons already listed are kept as they are; Ins is set before this return, so such a gallery
  // can be reached too.
  if (!ButtonArea || !_levelBonusBtns.empty()) return;
  if (DataLevel* catalogue = DataLevel::Ins()) BuildButtons(catalogue->LevelBonus);
}

LevelBonusBtn* GalleryLevelBonusManager::Button(int32_t id) const {
  if (id < 0 || size_t(id) >= _levelBonusBtns.size()) return nullptr;
  return _levelBonusBtns[size_t(id)].get();
}

LevelBonusProperties* GalleryLevelBonusManager::FindRecord(int32_t id) {
  DataStatusGame* data = DataStatusGame::Instance();
  if (!data) return nullptr;
  // The result points at the entry itself, not at a copy. Do not hold it while records are added,
  // which may move the entries.
  for (LevelBonusProperties& r : data->LocalData().LevelBonusProperties())
    if (r.Id() == id) return &r;
  return nullptr;
}

int32_t GalleryLevelBonusManager::Rows(int32_t count, int32_t columns) {
  columns = std::max(columns, 1);
  // Rounds up: 7 buttons in 3 columns give (7 + 2) / 3 = 3 rows.
  return count <= 0 ? 0 : (count + columns - 1) / columns;
}

GalleryLevelBonusManager::Cell GalleryLevelBonusManager::CellOf(int32_t index, int32_t count, int32_t columns,
                                                                engine::Vec2 area, engine::Vec2 button,
                                                                float maxScale) {
  columns = std::max(columns, 1);
  const int32_t rows = std::max(Rows(count, columns), 1);
  const engine::Vec2 cell{area.x / float(columns), area.y / float(rows)};
  const int32_t row = index / columns, column = index % columns;
  // With 4 buttons in 3 columns, index 3 is alone in row 1, so inRow is 1 and its x is 0, the
  // middle. In a 600 x 400 area its y is 200 - 1.5 * 200 = -100.
  const int32_t inRow = std::min(columns, count - row * columns);
  Cell out;
  out.centre = {(float(column) - float(inRow - 1) / 2) * cell.x, area.y / 2 - (float(row) + 0.5f) * cell.y};
  // A button without a size would divide by zero, so it keeps the default scale of 1.
  if (button.x > 0 && button.y > 0)
    out.scale = std::min({maxScale, cell.x / button.x * kCellFill, cell.y / button.y * kCellFill});
  return out;
}

std::string GalleryLevelBonusManager::ButtonTemplate(const engine::AssetReference& picture) {
  return picture.path() + "_button";
}

void GalleryLevelBonusManager::BuildButtons(const std::vector<engine::AssetReference>& pictures) {
  for (auto& b : _levelBonusBtns)
    if (b) world().Destroy(b->gameObject());
  _levelBonusBtns.clear();
  engine::RectTransform* area = ButtonArea.get();
  if (!area) return;
  std::vector<LevelBonusBtn*> built;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const std::string name = ButtonTemplate(pictures[i]);
    auto tmpl = engine::Resources::Load<engine::Template>(name);
    engine::Object* o = tmpl ? tmpl->Instantiate(world(), area) : nullptr;
    auto* button = o ? o->GetComponent<LevelBonusBtn>() : nullptr;
    if (!button) {
      engine::Log::Warningf("Bonus gallery: bonus picture {} has no button '{}'; it is left out", i + 1, name);
      if (o) world().Destroy(o);
      continue;
    }
    button->IDBtn = int32_t(i);
    built.push_back(button);
  }
  // Entry i is the button of picture i: a picture left out leaves its place empty.
  _levelBonusBtns.resize(pictures.size());
  const engine::Vec2 size = area->size();
  // k counts only built buttons, so a picture left out makes no hole on screen although its list
  // entry stays null.
  for (size_t k = 0; k < built.size(); ++k) {
    LevelBonusBtn* button = built[k];
    engine::RectTransform* rect = button->gameObject()->rectTransform();
    const Cell cell = CellOf(int32_t(k), int32_t(built.size()), Columns, size,
                             rect ? rect->sizeDelta() : engine::Vec2{}, MaxButtonScale);
    if (rect) rect->SetAnchoredPosition(cell.centre);
    button->transform()->SetLocalScale({cell.scale, cell.scale, 1});
    _levelBonusBtns[size_t(button->IDBtn)] = button;
  }
}

void GalleryLevelBonusManager::Fields(engine::FieldVisitor& v) {
  v("_levelBonusBtns", _levelBonusBtns);
  v("PosSpawnLevelBonus", PosSpawnLevelBonus);
  v("CurrentIdButton", CurrentIdButton);
  v("ButtonArea", ButtonArea);
  v("Columns", Columns);
  v("MaxButtonScale", MaxButtonScale);
}
