#pragma once
// The completion button of a bonus picture: press feedback registered at creation, no sound and
// no tutorial stop; a click runs the designer-bound listeners, then Done().
#include "ui/CustomButton.h"

class DoneButtonGalleyBonus : public VXO::UIExtend::CustomButton {
 public:
  DoneButtonGalleyBonus();

  // Finishes the bonus picture. The bonus gallery fills it; until then a click runs only the
  // designer-bound listeners.
  virtual void Done() {}

 protected:
  void Action() override { Done(); }
};
