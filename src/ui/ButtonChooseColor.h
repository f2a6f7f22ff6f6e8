#pragma once
// One colour of the palette: press feedback armed and disarmed only by its owners (InitEvent /
// RemoveEvent), the tutorial hand stopped on pointer down before the press tween, and on click the
// colour-pick sound before the choose-colour action. First activation takes the image's colour as
// the colour offered and hides the reward badge.
//
// Choosing lowers the palette, tints the step's region, its finished-colour layer (still
// invisible) and the fill pen, refills the reveal surface and glides the pen to the step's start
// point; filling is allowed, and undo armed again, only once the pen has arrived.
#include "game/CustomButton.h"

class ButtonChooseColor : public VXO::UIExtend::CustomButton {
 public:
  static constexpr float kPenGlideSeconds = 0.2f;

  ButtonChooseColor();

  engine::Color color{1, 1, 1, 1};
  engine::Ref<engine::Object> IconRewardAds;
  bool IsButtonColorReward = false;

  // Paints the button's image and offers that colour.
  void SetColor(engine::Color col);
  // Applies the button's colour to the current fill step of the running level.
  void ChooseColor();
  // A reward placement closed without its reward.
  void SkipAdsReward();

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  // The click after the sound: straight to the choice, or through the rewarded placement for a
  // reward colour.
  void Action() override;
};
