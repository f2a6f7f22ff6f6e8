#pragma once
// The controller at the root of every level template: the designer's description of the level
// (its id, its step content, the pens, the per-step layers, focus points and scales). It is the
// level's entry point for the game controller; the steps themselves are run here once the level
// play lands.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/ComponentRef.h"
#include "game/LevelPrefs.h"

class DrawOutLine;

class LevelManager : public engine::Component {
 public:
  int32_t IDLevel = 0;  // the level's index in the catalogue
  int32_t ID = 0;
  LevelPrefs LevelContent;
  engine::Ref<DrawOutLine> DrawOutline;     // the level's tracing pen
  ComponentRef<"PenFillAuto"> Penfillauto;  // may be empty
  std::vector<engine::Ref<engine::Image>> FillBlurColor;   // one per fill step: the finished colour
  std::vector<engine::Ref<engine::Image>> FillTutorial;    // one per fill step: the pulsing hint
  std::vector<engine::Ref<engine::Transform>> PointFocus;  // one per outline step, never empty
  std::vector<float> ScaleLevel;                           // one per outline step
  engine::SpriteRef ImageLevel;
  int32_t CountOutLine = 0;
  int32_t TotalStep = 0;

  // Undo of the last step; the step history it works on arrives with the step machine, so until
  // then there is nothing to take back.
  void RollBackAction();

  void Fields(engine::FieldVisitor& v) override;
};
