#pragma once
// The reveal surface's meter: the share of the card's mask still set (1 = all hidden, 0 = all
// shown), measured on every frame in which the card drew something. Completion is the exact
// target value (1 when erasing, 0 when restoring), reported once until re-armed by ResetProgress,
// by a change of the card's mode, or by clearing isCompleted.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "play/ScratchCard.h"

// A list of float listeners, called in the order they were added.
class ProgressEvent {
 public:
  using ListenerId = int;
  ListenerId AddListener(std::function<void(float)> fn);
  void RemoveListener(ListenerId id);
  void RemoveAllListeners() { listeners_.clear(); }
  // Listeners added or removed while this runs take effect from the next call.
  void Invoke(float value);
  size_t size() const { return listeners_.size(); }

 private:
  std::vector<std::pair<ListenerId, std::function<void(float)>>> listeners_;
  ListenerId next_ = 1;
};

class EraseProgress : public engine::Component {
 public:
  engine::Ref<ScratchCard> Card;
  ProgressEvent OnProgress;
  ProgressEvent OnCompleted;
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
