#pragma once
// The tracing pen's calls into a part of the game that has not landed yet: the panel presenter
// (UIManager). Each entry stands at the place the pen makes that call; the class that arrives
// later sets its entry (or the call site is pointed at the class itself). An unset entry does
// nothing and reads as false, or as a scale of 1.
#include <functional>

#include "engine/core/Math.h"

struct DrawOutLineSeams {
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
