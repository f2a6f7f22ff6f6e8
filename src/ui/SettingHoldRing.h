#pragma once
// The grown-up gesture on the settings toggle: the fan opens only after the gear has been held
// for HoldSeconds (real time), while a ring fills round it; letting go earlier empties the ring
// and changes nothing, so a toddler's taps cannot mute the game. A tap still closes an open fan.
//
// It sits on the toggle's own object and listens to the toggle's pointer relay itself, so it
// hears presses while the toggle is disarmed too. Without it the toggle opens on a tap.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventRelay.h"

class UIButton;

class SettingHoldRing : public engine::Component {
 public:
  engine::Ref<engine::Image> Ring;  // a radially filled picture round the gear, hidden at rest
  float HoldSeconds = 2;

  // True once after a hold opened the fan: the release that ends that hold is not a tap.
  bool SwallowClick();
  bool Holding() const { return holding_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void OnDown(const engine::PointerEventData&);
  void OnUp(const engine::PointerEventData&);
  void ShowRing(float fill);
  engine::PointerEventRelay* Relay() const;

  bool holding_ = false;
  bool opened_ = false;
  float held_ = 0;
};
