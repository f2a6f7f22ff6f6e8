#pragma once
// A pen skin in the skin chooser: press feedback registered at first activation that shrinks to
// 0.8 times while pressed (the pulse still swings from 1.2 times), the framework's button sound
// on click, the UI-press flag held from down to up, no tutorial stop.
//
// A click equips the skin: both pens of the skin in use are swapped for this skin's, the one on
// screen in place (its position and, for the fill pen, its two colours carry over, and the reveal
// surface follows the new pen), the other while hidden. A skin that was offered and not yet taken
// (Get showing) is taken first; a locked one wobbles with the "wrong" sound and changes nothing;
// during a finished level a click does nothing.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/CustomButton.h"

class ButtonPenSkin : public VXO::UIExtend::CustomButton {
 public:
  static constexpr float kHiddenPenY = -1200;
  static constexpr float kLockedShakeSeconds = 0.4f, kLockedShakeDegrees = 14;

  ButtonPenSkin();

  int32_t ID = 0;                     // the skin this button selects
  engine::Ref<engine::Object> Lock;   // locked marker: while it shows the button does nothing
  engine::Ref<engine::Object> Get;    // waiting marker: offered, to be taken here
  engine::Ref<engine::Object> IsChoose;  // in-use marker

  void ChangePenNoReward();
  // Equips the skin and moves it from the waiting list to the unlocked list.
  void ChangePenHadReward();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Action() override;

 private:
  // The common switch; before the markers are refreshed, a reward also unlocks the skin.
  void ChangePen(bool rewarded);
  void RefuseLocked();
  engine::Tween shake_;
};
