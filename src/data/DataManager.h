#pragma once
// The game scene's keeper of progress: the three save operations that the completion button,
// the named-action buttons, the pen-skin buttons and the game controller call, and the flag the
// loading screens wait for.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DataManager : public engine::Component {
 public:
  static engine::Ref<DataManager> Ins;  // this scene's component
  bool IsLoadLevelComplete = false;     // true from the first activation on

  void Awake() override;
  void Start() override;

  // levelCurrent opens next; levelHadPlayed moves to the end of the completed list (once only).
  void SaveLevelComplete(int32_t levelCurrent, int32_t levelHadPlayed);
  void SaveCurrentPenSkin(int32_t IDPen);
  void SaveStatusCompleteAllLevel();
};
