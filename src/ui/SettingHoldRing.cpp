/*
 * Times a press on the settings toggle and opens the fan when it has lasted long enough. The
 * relay's pointer-down starts the hold, Update() adds up the time and fills the ring, and a
 * release, a lost pointer or an already open fan ends it. Because the release after a successful
 * hold also produces a click, opened_ remembers the opening until UIButton::Setting() collects it
 * through SwallowClick().
 */
#include "ui/SettingHoldRing.h"

#include "common/util/Master.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "game/GameManager.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

using VXO::Common::Master;
using engine::PointerEventType;

ENGINE_COMPONENT(SettingHoldRing);

namespace {
bool FanOpen() {
  const GameManager* gm = GameManager::Ins.get();
  return gm && gm->IsShowSetting;
}
// Under the complete panel the gear is hidden, and a hold there must not open the fan.
bool GearHidden() {
  const UIManager* ui = UIManager::Ins.get();
  return ui && ui->GameUIHidden();
}
}  // namespace

engine::PointerEventRelay* SettingHoldRing::Relay() const { return gameObject()->GetComponent<engine::PointerEventRelay>(); }

void SettingHoldRing::Start() {
  ShowRing(0);
  Master::AddPointerRelayListener(Relay(), PointerEventType::PointerDown,
                                  Master::PointerListener::Bind(this, &SettingHoldRing::OnDown));
  Master::AddPointerRelayListener(Relay(), PointerEventType::PointerUp,
                                  Master::PointerListener::Bind(this, &SettingHoldRing::OnUp));
}

void SettingHoldRing::OnDestroy() {
  Master::RemovePointerRelayListener(Relay(), PointerEventType::PointerDown,
                                     Master::PointerListener::Bind(this, &SettingHoldRing::OnDown));
  Master::RemovePointerRelayListener(Relay(), PointerEventType::PointerUp,
                                     Master::PointerListener::Bind(this, &SettingHoldRing::OnUp));
}

// Reading clears the flag, so one hold swallows one click and the next tap counts again.
bool SettingHoldRing::SwallowClick() { return std::exchange(opened_, false); }

void SettingHoldRing::OnDown(const engine::PointerEventData&) {
  // Clears a flag left by an earlier hold whose click never arrived; it would otherwise swallow
  // this press's tap.
  opened_ = false;
  holding_ = !FanOpen() && !GearHidden();
  held_ = 0;
  ShowRing(0);
}

void SettingHoldRing::OnUp(const engine::PointerEventData&) {
  holding_ = false;
  ShowRing(0);
}

void SettingHoldRing::Update() {
  if (!holding_) return;
  // A release the relay did not see (the finger left the window) still ends the hold.
  if (!engine::Input::GetMouseButton(0) || FanOpen()) {
    holding_ = false;
    ShowRing(0);
    return;
  }
  held_ += engine::Time::unscaledDeltaTime();
  // At 0.5 s of a 2 s hold the ring is 0.25 full. A HoldSeconds of 0 never reaches the division
  // and opens on the first update.
  if (held_ < HoldSeconds) {
    ShowRing(held_ / HoldSeconds);
    return;
  }
  // Ending the hold before opening keeps the next frame from opening again.
  holding_ = false;
  ShowRing(0);
  if (UIButton* toggle = gameObject()->GetComponent<UIButton>()) {
    opened_ = true;
    toggle->OpenSettingFan();
  }
}

void SettingHoldRing::ShowRing(float fill) {
  engine::Image* ring = Ring.get();
  if (!ring) return;
  ring->fillAmount = fill;
  ring->gameObject()->SetActive(fill > 0);
}

void SettingHoldRing::Fields(engine::FieldVisitor& v) {
  v("Ring", Ring);
  v("HoldSeconds", HoldSeconds);
}
