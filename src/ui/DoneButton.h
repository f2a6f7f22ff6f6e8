#pragma once
// The button that closes a fill step: press feedback registered at creation, no sound and no
// tutorial stop; a click runs the designer-bound listeners, Done(), then returns every paint dot
// to its pool.
#include "ui/CustomButton.h"

class DoneButton : public VXO::UIExtend::CustomButton {
 public:
  DoneButton();

  // Closes the step. The completion flow fills it; until then a click only recycles the dots.
  virtual void Done() {}

 protected:
  void Action() override { Done(); }
};
