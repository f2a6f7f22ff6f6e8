#pragma once
// Routines for timed calls. Each operation returns a routine for the caller to run on a component
// of its choice (component->StartRoutine(...)); stopping it, or the component going inactive or
// away, ends it without calling back. "Unscaled" waits count real time, the others game time.
#include <cstdint>
#include <functional>

#include "engine/routine/Routine.h"

namespace VXO::Common {

class DelayCallMaster {
 public:
  // Waits `time` seconds, then calls OnComplete when given.
  static engine::Routine WaitAndDoIE(float time, std::function<void()> OnComplete, bool isUsingUnscaleTime = false);
  // Forever: calls action with the call count (0, 1, 2, ...), then waits timeRate seconds.
  static engine::Routine RepeatCall(float timeRate, std::function<void(int32_t)> action, bool isUsingUnscaleTime = false);
  static engine::Routine RepeatCall(float timeRate, std::function<void()> action, bool isUsingUnscaleTime = false);
  // Calls action with 0 .. callTimes - 1, waiting timeRate seconds after each call.
  static engine::Routine RepeatCall(float timeRate, int32_t callTimes, std::function<void(int32_t)> action,
                                    bool isUsingUnscaleTime = false);
  static engine::Routine WaitForEndOfFrame(std::function<void()> action);
  // Lets `frame` frames pass (none when frame <= 0), then calls action.
  static engine::Routine WaitForFrame(std::function<void()> action, int32_t frame);
};

}  // namespace VXO::Common
