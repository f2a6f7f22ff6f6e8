#pragma once
// The tutorial hand as the buttons and the controller stop it. The hand's presenter registers
// itself while it is the one in use; with none, nothing is showing and none is made.
#include "common/util/Registered.h"

class TutorialHints : public VXO::Registered<TutorialHints> {
 public:
  // Ends every hint at the end of this frame.
  virtual void StopHints() = 0;

 protected:
  ~TutorialHints() = default;
};
