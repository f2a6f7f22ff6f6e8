/*
 * Builds timed calls as coroutines that alternate engine waits with a callback. An empty callback
 * is skipped, but the waits still run.
 */
#include "common/delay/DelayCallMaster.h"

namespace VXO::Common {

// co_await cannot sit in a helper function; the engine resumes a zero wait on the next frame, so
// a zero rate cannot spin within one frame.
#define VXO_WAIT(seconds, unscaled)                   \
  do {                                                \
    if (unscaled) co_await engine::SecondsRealtime{seconds}; \
    else co_await engine::Seconds{seconds};           \
  } while (0)

// The callback is taken by value, so the suspended routine owns it after the caller's copy is
// gone.
engine::Routine DelayCallMaster::WaitAndDoIE(float time, std::function<void()> OnComplete, bool isUsingUnscaleTime) {
  VXO_WAIT(time, isUsingUnscaleTime);
  if (OnComplete) OnComplete();
}

engine::Routine DelayCallMaster::RepeatCall(float timeRate, std::function<void(int32_t)> action, bool isUsingUnscaleTime) {
  for (int32_t count = 0;; ++count) {
    // The call precedes the wait, so the first one is not delayed by timeRate.
    if (action) action(count);
    VXO_WAIT(timeRate, isUsingUnscaleTime);
  }
}

engine::Routine DelayCallMaster::RepeatCall(float timeRate, std::function<void()> action, bool isUsingUnscaleTime) {
  for (;;) {
    if (action) action();
    VXO_WAIT(timeRate, isUsingUnscaleTime);
  }
}

engine::Routine DelayCallMaster::RepeatCall(float timeRate, int32_t callTimes, std::function<void(int32_t)> action,
                                            bool isUsingUnscaleTime) {
  // With callTimes 3 the action gets 0, 1 and 2, and one last wait follows before the routine
  // ends; zero or less makes no call.
  for (int32_t count = 0; count < callTimes; ++count) {
    if (action) action(count);
    VXO_WAIT(timeRate, isUsingUnscaleTime);
  }
}

engine::Routine DelayCallMaster::WaitForEndOfFrame(std::function<void()> action) {
  co_await engine::EndOfFrame{};
  if (action) action();
}

engine::Routine DelayCallMaster::WaitForFrame(std::function<void()> action, int32_t frame) {
  for (int32_t i = 0; i < frame; ++i) co_await engine::NextFrame{};
  if (action) action();
}

#undef VXO_WAIT

}  // namespace VXO::Common
