/*
 * Turns the pointer-down and pointer-up events of a relay on the same object into one flag on the
 * current PlayState. Start subscribes both handlers and OnDestroy takes them off again with the
 * same bindings, which refer to this component and should not outlast it.
 */
#include "play/TrackingPressPen.h"

#include "common/util/Master.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"
#include "play/PlayEvents.h"
#include "play/PlayState.h"

ENGINE_COMPONENT(TrackingPressPen);

namespace {
using Listener = VXO::Common::Master::PointerListener;
}

void TrackingPressPen::Start() {
  auto* relay = GetComponent<engine::PointerEventRelay>();
  // Without a relay the component stays idle: neither handler is subscribed, so it does not touch
  // the flag.
  if (!relay) {
    engine::Log::Errorf("TrackingPressPen '{}': the object has no pointer-event relay; presses on it are not seen",
                        name());
    return;
  }
  VXO::Common::Master::AddPointerRelayListener(relay, engine::PointerEventType::PointerDown,
                                               Listener::Bind(this, &TrackingPressPen::OnDown));
  VXO::Common::Master::AddPointerRelayListener(relay, engine::PointerEventType::PointerUp,
                                               Listener::Bind(this, &TrackingPressPen::OnUp));
}

void TrackingPressPen::OnDestroy() {
  // Looked up again because Start keeps no pointer; with no relay there is nothing to remove.
  if (auto* relay = GetComponent<engine::PointerEventRelay>()) {
    VXO::Common::Master::RemovePointerRelayListener(relay, engine::PointerEventType::PointerDown,
                                                    Listener::Bind(this, &TrackingPressPen::OnDown));
    VXO::Common::Master::RemovePointerRelayListener(relay, engine::PointerEventType::PointerUp,
                                                    Listener::Bind(this, &TrackingPressPen::OnUp));
  }
}

void TrackingPressPen::OnDown(const engine::PointerEventData&) {
  // With no current PlayState the press is ignored.
  if (PlayState* gm = PlayState::Current()) gm->isTrackingPressPen = true;
}

void TrackingPressPen::OnUp(const engine::PointerEventData&) {
  if (PlayState* gm = PlayState::Current()) gm->isTrackingPressPen = false;
}
