#include "play/LevelManager.h"

#include "engine/reflect/Registry.h"
#include "play/DrawOutLine.h"

ENGINE_COMPONENT(LevelManager);

void LevelManager::RollBackAction() {}

void LevelManager::Fields(engine::FieldVisitor& v) {
  v("IDLevel", IDLevel);
  v("ID", ID);
  v("LevelContent", LevelContent);
  v("DrawOutline", DrawOutline);
  v("Penfillauto", Penfillauto);
  v("FillBlurColor", FillBlurColor);
  v("FillTutorial", FillTutorial);
  v("PointFocus", PointFocus);
  v("ScaleLevel", ScaleLevel);
  v("ImageLevel", ImageLevel);
  v("CountOutLine", CountOutLine);
  v("TotalStep", TotalStep);
}
