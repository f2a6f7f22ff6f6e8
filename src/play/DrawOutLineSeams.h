#pragma once
// The tracing pen's calls into parts of the game that have not landed yet: the level state
// machine's step state and operations (LevelManager) and the panel presenter (UIManager). Each
// entry stands at the place the pen makes that call; the class that arrives later sets its entry
// (or the call site is pointed at the class itself). An unset entry does nothing and reads as
// false, 0, or the level's present position.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"

class LevelManager;
namespace VXO::ActionLib {
class CustomPath;
}

struct DrawOutLineSeams {
  // LevelManager
  std::function<bool(LevelManager&)> IsZoomAndMoveLevel;
  std::function<void(LevelManager&, bool)> SetCompleAction;  // isCompleAction
  std::function<int32_t(LevelManager&)> CurrentStep;
  std::function<void(LevelManager&)> AddCurrentStep;  // CurrentStep + 1
  std::function<void(LevelManager&, VXO::ActionLib::CustomPath*)> AddPath;  // appended to LevelManager.Path
  std::function<void(LevelManager&)> SetTheFirstCompleteDrawAllOutLine;
  std::function<engine::Vec3(LevelManager&)> DefaultPos;
  std::function<void(LevelManager&)> NextStep;
  std::function<void(LevelManager&, int32_t)> MoveAndZoomLine;
  std::function<void(LevelManager&)> ResetTurn;
  // UIManager
  std::function<bool()> IsTapToStartShowing;  // UIManager.Ins.TapToStart active
  std::function<void()> OffTapToStart;
  std::function<engine::Vec3()> MainCanvasScale;  // UIManager.Ins.MainCanvas local scale; unset: 1
  std::function<bool()> IsBlurRollbackTutorialShowing;  // UIManager.Ins.BlurRollbackTutorial active

  static DrawOutLineSeams& Get() {
    static DrawOutLineSeams seams;
    return seams;
  }
  // Every entry unset again.
  static void Reset() { Get() = DrawOutLineSeams{}; }
};
