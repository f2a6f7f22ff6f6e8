/*
 * Announces advert placements on the scene's hub and completes them without waiting for an advert.
 * Full-screen placements need the controller's permission and then a hub, and tell the caller when
 * either is lacking. Rewarded ones skip the permission test.
 */
#include "ui/AdvertHandOver.h"

#include "common/events/CallbackList.h"
#include "engine/core/Log.h"
#include "game/EventManager.h"
#include "game/GameManager.h"

namespace AdvertHandOver {

namespace {

EventManager* Hub() {
  EventManager* hub = EventManager::Ins.get();
  if (!hub) engine::Log::Warning("AdvertHandOver: the scene has no EventManager; the advert placement is not announced");
  return hub;
}

// A missing controller counts as a refusal.
bool Allowed() {
  const GameManager* gm = GameManager::Ins.get();
  return gm && gm->CanShowAds();
}

}  // namespace

bool RaiseInter(Listener onHidden, Listener onDisplayed) {
  if (!Allowed()) return false;
  EventManager* hub = Hub();
  if (!hub) return false;
  hub->HandOverInter(std::move(onHidden), std::move(onDisplayed));
  return true;
}

bool RaiseInterKeepingHidden(Listener onDisplayed) {
  if (!Allowed()) return false;
  EventManager* hub = Hub();
  if (!hub) return false;
  // The listener stays in the hub's channel after this call, so it holds a Ref and tests it before
  // counting the display.
  engine::Ref<EventManager> self(hub);
  Listener displayed = [self, onDisplayed = std::move(onDisplayed)] {
    if (onDisplayed) onDisplayed();
    if (self) self->OnAdInterDisplayed();
  };
  hub->Raise(hub->OnADInterHidden);
  if (!hub->OnADInterDisplayed) {
    displayed();  // an unset channel has no listeners to replace
    return true;
  }
  // Clearing first keeps listeners left by earlier placements from running again with this one.
  hub->OnADInterDisplayed->RemoveAllEvents();
  hub->OnADInterDisplayed->AddEvent(VXO::Callback<void()>(std::move(displayed)));
  hub->Raise(hub->OnADInterDisplayed);
  return true;
}

void RaiseReward(Listener onDisplayed, Listener onReceiveReward, Listener onHidden) {
  EventManager* hub = Hub();
  if (!hub) {
    // Received runs before displayed and hidden, the same order as the raises below.
    if (onReceiveReward) onReceiveReward();
    if (onDisplayed) onDisplayed();
    if (onHidden) onHidden();
    return;
  }
  hub->ReplaceRewardListeners(std::move(onDisplayed), std::move(onReceiveReward), std::move(onHidden));
  hub->Raise(hub->OnADReceiveReward);
  hub->Raise(hub->OnADRewardDisplayed);
  hub->Raise(hub->OnADRewardHidden);
}

}  // namespace AdvertHandOver
