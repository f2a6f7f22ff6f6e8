#pragma once
// A whole-second countdown run as a routine on a component: OnStart, then OnTimeChange with each
// remaining count (the start value included) a second apart, and OnDone with 0. PauseClock holds
// the countdown; once it is cleared the next tick comes a full second later.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace VXO::Common {

class Timer {
 public:
  explicit Timer(engine::Component* mono) : _mono(mono) {}
  // The countdown refers to this timer, so it ends with it.
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  std::function<void()> OnStart;
  std::function<void(int32_t)> OnTimeChange;
  std::function<void()> OnDone;
  bool PauseClock = false;  // set by the owner; cleared when a countdown starts
  bool IsRunning = false;

  // Stop(false), then a new countdown from _time on the component.
  void Start(int32_t _time, bool isUsingUnScaleTime = false);
  // Back to idle with CurrentTime 0; calls OnDone when callDone.
  void Stop(bool callDone);
  int32_t CurrentTime() const { return currentTime; }

 private:
  engine::Routine Countdown(int32_t time, bool unscaled);

  engine::Ref<engine::Component> _mono;
  engine::RoutineHandle _corou;
  int32_t currentTime = 0;
};

}  // namespace VXO::Common
