/*
 * Wires three debug buttons to the level jump, the scene reload and the automatic-fill switch, and
 * polls F2 to show or hide the panel. Start attaches the click listeners, and each action looks up
 * the game controller when it runs, warning when there is none. A reload click only sets a flag,
 * which Update consumes as its last step.
 */
#include "game/DebugPanel.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/PointerEventRelay.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"

ENGINE_COMPONENT(DebugPanel);

void DebugPanel::Start() {
  if (engine::Object* panel = Panel.get()) panel->SetActive(false);
  OnClick(ChangeLevelBtn, &DebugPanel::ChangeLevel);
  OnClick(ReloadBtn, &DebugPanel::RequestReload);
  OnClick(AutoFillBtn, &DebugPanel::ToggleAutoFill);
}

void DebugPanel::OnClick(const engine::Ref<engine::Object>& button, void (DebugPanel::*action)()) {
  engine::Object* o = button.get();
  if (!o) return;
  auto* relay = o->GetComponent<engine::PointerEventRelay>();
  if (!relay) relay = o->AddComponent<engine::PointerEventRelay>();
  // The relay sits on the button's object and may outlast this component, so the listener holds a
  // Ref and checks it at each click instead of keeping a bare pointer.
  engine::Ref<DebugPanel> self(this);
  relay->AddListener(engine::PointerEventType::PointerClick, [self, action](const engine::PointerEventData&) {
    if (DebugPanel* p = self.get()) (p->*action)();
  });
}

void DebugPanel::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::F2)) Toggle();
  // Refreshed on each frame while the panel shows, because the switch can also change outside this
  // panel.
  if (Panel && Panel->activeSelf()) ShowAutoFillState();
  // The exchange clears the flag before acting, so one click leads to one attempt, even when no
  // controller is found.
  if (std::exchange(reloadRequested_, false)) {
    if (GameManager* gm = GameManager::Ins.get()) gm->Reload();  // last: this panel is gone after it
    else engine::Log::Warning("DebugPanel: no game controller to reload the scene");
  }
}

void DebugPanel::Toggle() {
  engine::Object* panel = Panel.get();
  if (!panel) {
    engine::Log::Warning("DebugPanel: no panel to show");
    return;
  }
  panel->SetActive(!panel->activeSelf());
  if (panel->activeSelf()) ShowAutoFillState();
}

void DebugPanel::ChangeLevel() {
  if (GameManager* gm = GameManager::Ins.get()) gm->ChangeLevel();
  else engine::Log::Warning("DebugPanel: no game controller to change the level");
}

void DebugPanel::ToggleAutoFill() {
  GameManager* gm = GameManager::Ins.get();
  if (!gm) {
    engine::Log::Warning("DebugPanel: no game controller to switch automatic filling");
    return;
  }
  LevelManager* level = gm->IDCurrentLevel();
  // Only switching on is checked; switching off works whatever level is loaded, or with none.
  if (!gm->IsAutoPenFillColor && !(level && level->Penfillauto)) {
    // Switched on there, the child's fill pen would stop and nothing would fill the region.
    if (level) engine::Log::Warningf("DebugPanel: level {} has no auto-fill paths; its fill steps stay manual", level->IDLevel);
    else engine::Log::Warning("DebugPanel: no level is loaded; automatic filling stays off");
    return;
  }
  gm->IsAutoPenFillColor = !gm->IsAutoPenFillColor;
  engine::Log::Infof("DebugPanel: automatic filling {}", gm->IsAutoPenFillColor ? "on" : "off");
  ShowAutoFillState();
}

void DebugPanel::ShowAutoFillState() {
  GameManager* gm = GameManager::Ins.get();
  // With no controller the label reads off.
  if (engine::Text* label = AutoFillLabel.get())
    label->text = gm && gm->IsAutoPenFillColor ? "Auto fill: on" : "Auto fill: off";
}

void DebugPanel::Fields(engine::FieldVisitor& v) {
  v("Panel", Panel);
  v("ChangeLevelBtn", ChangeLevelBtn);
  v("ReloadBtn", ReloadBtn);
  v("AutoFillBtn", AutoFillBtn);
  v("AutoFillLabel", AutoFillLabel);
}
