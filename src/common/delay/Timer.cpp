/*
 * Counts whole seconds in a coroutine that the given component runs. Start ends any earlier
 * countdown first, and the stored handle lets Stop and the destructor end the current one.
 */
#include "common/delay/Timer.h"

#include "engine/core/Log.h"

namespace VXO::Common {

Timer::~Timer() {
  if (_corou.running())
    if (engine::Component* mono = _mono.get()) mono->StopRoutine(_corou);
}

void Timer::Start(int32_t _time, bool isUsingUnScaleTime) {
  // Passing false keeps a restart from raising OnDone for the countdown it replaces.
  Stop(false);
  engine::Component* mono = _mono.get();
  if (!mono) {
    engine::Log::Warning("Timer: the component that runs the countdown is gone");
    return;
  }
  _corou = mono->StartRoutine(Countdown(_time, isUsingUnScaleTime));
}

void Timer::Stop(bool callDone) {
  IsRunning = false;
  currentTime = 0;
  if (_corou.running()) {
    if (engine::Component* mono = _mono.get()) mono->StopRoutine(_corou);
  }
  // Cleared before OnDone, so that callback can start a new countdown without its handle being
  // lost.
  _corou = {};
  if (callDone && OnDone) OnDone();
}

engine::Routine Timer::Countdown(int32_t time, bool unscaled) {
  PauseClock = false;
  IsRunning = true;
  if (OnStart) OnStart();
  currentTime = time;
  if (OnTimeChange) OnTimeChange(currentTime);
  // Start(2) reports 2, 1, 0 and then calls OnDone; Start(0) reports 0 and finishes without
  // waiting.
  while (currentTime > 0) {
    if (unscaled) co_await engine::SecondsRealtime{1};
    else co_await engine::Seconds{1};
    if (PauseClock) {
      co_await engine::Until{[this] { return !PauseClock; }};
      if (unscaled) co_await engine::SecondsRealtime{1};
      else co_await engine::Seconds{1};
    }
    --currentTime;
    if (OnTimeChange) OnTimeChange(currentTime);
  }
  IsRunning = false;
  if (OnDone) OnDone();
}

}  // namespace VXO::Common
