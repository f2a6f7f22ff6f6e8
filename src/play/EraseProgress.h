#pragma once
// The reveal surface's meter: the share of the card's mask still set (1 = all hidden, 0 = all
// shown), measured on every frame in which the card drew something. Completion is the exact
// target value (1 when erasing, 0 when restoring), reported once until re-armed by ResetProgress,
// by a change of the card's mode, or by clearing isCompleted.
#include "common/events/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "play/ScratchCard.h"

class EraseProgress : public engine::Component {
 public:
  engine::Ref<ScratchCard> Card;
  // Listeners are called in the order they were added, with the measured value.
  VXO::CallbackList<void(float)> OnProgress;
  VXO::CallbackList<void(float)> OnCompleted;
  ScratchCard::ScratchMode scratchMode = ScratchCard::ScratchMode::Erase;
  float currentProgress = 0;
  bool isCompleted = false;

  float GetProgress() const { return currentProgress; }
  void ResetProgress() { isCompleted = false; }
  // Measures now and raises the events, whatever the card's flags.
  void UpdateProgress();

  void Start() override;
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void Init();
  bool initialised_ = false;
};
