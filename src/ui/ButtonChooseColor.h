#pragma once
// One colour of the palette: press feedback armed and disarmed only by its owners (InitEvent /
// RemoveEvent), the tutorial hand stopped on pointer down before the press tween, and on click the
// colour-pick sound before the choose-colour action. First activation takes the image's colour as
// the colour offered and hides the reward badge.
#include "ui/CustomButton.h"

class ButtonChooseColor : public VXO::UIExtend::CustomButton {
 public:
  ButtonChooseColor();

  engine::Color color{1, 1, 1, 1};
  engine::Ref<engine::Object> IconRewardAds;
  bool IsButtonColorReward = false;

  // Paints the button's image and offers that colour.
  void SetColor(engine::Color col);
  // Applies the button's colour to the current fill step. The palette fills it; until then a
  // click runs only the sound and the designer-bound listeners.
  virtual void ChooseColor() {}

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Action() override { ChooseColor(); }
};
