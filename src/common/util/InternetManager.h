#pragma once
// The network check: whether the platform reports any reachability (mobile data or a local
// network), and a wait for it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace VXO::Common {

class InternetManager {
 public:
  static bool IsInternetAvailable();
  // Runs, on the component, a routine that waits (testing every frame) until the network is
  // reachable and then calls callback. Returns its handle (empty when the component is missing).
  static engine::RoutineHandle WaitInternet(engine::Component* monoBehaviour, std::function<void()> callback);

 private:
  static engine::Routine WaitThenCall(std::function<void()> callback);
  // The wait condition, made on first use and shared by every wait.
  static engine::Until& ieWaitInternet();
};

}  // namespace VXO::Common
