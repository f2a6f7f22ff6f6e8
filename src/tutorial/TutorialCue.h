#pragma once
// Placed on a control the child is waiting on (the done button, "Next"): whenever the control is
// shown, the tutorial hand is set to demonstrate the gesture on it once nothing has happened for
// the presenter's first wait, and comes back after each pause; hiding the control ends the hint.
// One cue leads at a time: the last one shown replaces any hint running, and a cue that is hidden
// ends only a hint it started itself.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tutorial/Gesture.h"

namespace VXO::Tutorial {

class TutorialCue : public engine::Component {
 public:
  Gesture gesture = Gesture::Click;
  bool isRight = true;

  // The cue whose hint is running, if any.
  static TutorialCue* Leading() { return leading_.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  static inline engine::Ref<TutorialCue> leading_;
};

}  // namespace VXO::Tutorial
