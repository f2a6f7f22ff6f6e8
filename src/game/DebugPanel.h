#pragma once
// The game scene's debug panel, for people testing levels: F2 shows and hides it (it starts
// hidden). It holds the level jump tool (the level number typed into GameManager.inputField, run
// by GameManager.ChangeLevel), GameManager.Reload, and the switch that hands the current level's
// fill steps to its auto-fill pen (GameManager.IsAutoPenFillColor; every level start clears it
// again). The component sits on an object that stays active; Panel is what F2 toggles.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

class DebugPanel : public engine::Component {
 public:
  engine::Ref<engine::Object> Panel;
  engine::Ref<engine::Object> ChangeLevelBtn;
  engine::Ref<engine::Object> ReloadBtn;
  engine::Ref<engine::Object> AutoFillBtn;
  engine::Ref<engine::Text> AutoFillLabel;  // shows the switch's state

  void Start() override;
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

  void Toggle();
  void ChangeLevel();
  // Reloading tears down the scene this panel lives in, so it runs from the next Update, never
  // from inside the button's own event.
  void RequestReload() { reloadRequested_ = true; }
  // On only for a level that has an auto-fill pen; elsewhere it would silence the fill pen.
  void ToggleAutoFill();

 private:
  void OnClick(const engine::Ref<engine::Object>& button, void (DebugPanel::*action)());
  void ShowAutoFillState();
  bool reloadRequested_ = false;
};
