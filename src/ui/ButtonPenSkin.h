#pragma once
// A pen skin in the skin chooser: press feedback registered at first activation that shrinks to
// 0.8 times while pressed (the pulse still swings from 1.2 times), the framework's button sound
// on click, the UI-press flag held from down to up, no tutorial stop.
#include "ui/CustomButton.h"

class ButtonPenSkin : public VXO::UIExtend::CustomButton {
 public:
  ButtonPenSkin();

 protected:
  // Equips or offers the skin. The pen-skin chooser fills it; until then a click runs only the
  // sound and the designer-bound listeners.
  void Action() override {}
};
