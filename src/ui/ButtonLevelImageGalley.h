#pragma once
// A picture slot of the album: press feedback registered at creation that shrinks to 0.9 times
// while pressed (the pulse still swings from 1.2 times), the click effect on pointer down before
// the press tween, no tutorial stop; a click snaps the slot to (1, 1, 1) before its action.
#include "ui/CustomButton.h"

class ButtonLevelImageGalley : public VXO::UIExtend::CustomButton {
 public:
  ButtonLevelImageGalley();

 protected:
  // Replays the slot's level once its picture is loaded. The album fills it; until then a click
  // runs only the designer-bound listeners.
  void Action() override {}
};
