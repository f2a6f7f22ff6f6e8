/*
 * Reads reachability from the engine and builds a wait on it. WaitInternet starts WaitThenCall on
 * the caller's component, and that routine suspends on the shared condition only when the network
 * is unreachable.
 */
#include "common/util/InternetManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Reachability.h"

namespace VXO::Common {

bool InternetManager::IsInternetAvailable() { return engine::Network::Current() != engine::Reachability::None; }

engine::Until& InternetManager::ieWaitInternet() {
  static engine::Until wait{[] { return IsInternetAvailable(); }};
  return wait;
}

engine::Routine InternetManager::WaitThenCall(std::function<void()> callback) {
  // Until resumes at the earliest next frame; an already reachable network must not wait.
  if (!IsInternetAvailable()) co_await ieWaitInternet();
  // An empty callback is allowed; the routine then just ends when the network is reachable.
  if (callback) callback();
}

engine::RoutineHandle InternetManager::WaitInternet(engine::Component* monoBehaviour, std::function<void()> callback) {
  if (!monoBehaviour || monoBehaviour->destroyed()) {
    engine::Log::Warning("InternetManager.WaitInternet: no component to run the wait on");
    return {};
  }
  return monoBehaviour->StartRoutine(WaitThenCall(std::move(callback)));
}

}  // namespace VXO::Common
