/*
 * Runs an endless routine from Start that matches the panel's active state to network
 * reachability.
 */
#include "common/util/CheckInternet.h"

#include "common/util/InternetManager.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace VXO::Common {

ENGINE_COMPONENT(CheckInternet);

void CheckInternet::Awake() { world().DontDestroyOnLoad(gameObject()); }

void CheckInternet::Start() { StartRoutine("CheckInternet", Watch()); }

void CheckInternet::ClosePanel() {
  if (engine::Object* p = NointernetPanel.get()) p->SetActive(false);
}

engine::Routine CheckInternet::Watch() {
  for (;;) {
    if (engine::Object* panel = NointernetPanel.get()) {
      // A panel closed through ClosePanel comes back at the next check if the network is still
      // unreachable.
      if (InternetManager::IsInternetAvailable()) panel->SetActive(false);
      else if (!panel->activeSelf()) panel->SetActive(true);
    }
    co_await engine::SecondsRealtime{1};
  }
}

}  // namespace VXO::Common
