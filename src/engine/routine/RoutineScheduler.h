#pragma once
// Runs the routines of one world. Internal to the engine; components use StartRoutine.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;

struct RoutineRecord {
  Routine::Handle coro;
  Component* owner = nullptr;
  LifeToken ownerLife;
  std::string name;
  RoutineState state = RoutineState::Created;
  bool running = false;  // inside resume: never destroyed from under itself
};

class RoutineScheduler {
 public:
  ~RoutineScheduler();
  RoutineHandle Start(Component* owner, std::string name, Routine::Handle coro);
  void Stop(const RoutineHandle& h);
  void StopByName(const Component* owner, std::string_view name);
  void StopAllOf(const Component* owner);
  void StopAll();
  // Resumes the routines whose waits are over. endOfFrame selects the EndOfFrame waiters.
  void Tick(bool endOfFrame, long long frame, float dt, float unscaledDt);
  size_t Count() const;

 private:
  void Resume(const std::shared_ptr<RoutineRecord>& r, long long frame);
  void Finish(RoutineRecord& r, RoutineState final);
  std::vector<std::shared_ptr<RoutineRecord>> routines_;
  long long currentFrame_ = 0;
  bool inEndOfFrame_ = false;
};

}  // namespace engine
