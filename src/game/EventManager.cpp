/*
 * Passes advert hand-overs through event channels and completes them within the same call. Replace
 * puts a flow's listener on the channel or, when the scene left that channel empty, into unset_
 * under the channel member's address, and Raise looks in the same two places. HandOverInter
 * replaces both full-screen listeners before it raises either, while a rewarded flow replaces its
 * three first and raises them itself.
 */
#include "game/EventManager.h"

#include <set>
#include <string>

#include "data/DataStatusGame.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "game/TrackingHooks.h"

ENGINE_COMPONENT(EventManager);

namespace {
// Every placement hands over again, so the same missing channel would be reported on every tap.
bool FirstTimeMissing(const std::string& channel) {
  // The set is static, so a name is reported once per run of the program, even when a new scene
  // brings a new EventManager.
  static std::set<std::string> reported;
  return reported.insert(channel).second;
}
}  // namespace

void EventManager::Awake() { Ins = this; }

void EventManager::OnAdInterDisplayed() {
  DataStatusGame* status = DataStatusGame::Instance();
  // This refers to the count inside the record, so the increment has to come before the save.
  int32_t& shown = status->LocalData().Total_interShow();
  ++shown;
  status->SaveLocalData();
  TrackingHooks::TrackingTotalInter(shown);
}

void EventManager::Replace(const Channel& channel, Listener listener) {
  // Dropping the earlier entry first means that an empty listener also clears what the last
  // hand-over left.
  unset_.erase(&channel);
  if (channel) {
    channel->RemoveAllEvents();
    if (listener) channel->AddEvent(VXO::Callback<void()>(std::move(listener)));
    return;
  }
  if (FirstTimeMissing(NameOf(channel)))
    engine::Log::Warningf("EventManager on '{}': the advert channel {} is not set; its listener runs directly", name(),
                          NameOf(channel));
  if (listener) unset_[&channel] = std::move(listener);
}

// Compares addresses, so it expects one of this object's own five members, not a copy; anything
// unmatched is named OnADInterHidden.
const char* EventManager::NameOf(const Channel& channel) const {
  if (&channel == &OnADRewardDisplayed) return "OnADRewardDisplayed";
  if (&channel == &OnADReceiveReward) return "OnADReceiveReward";
  if (&channel == &OnADRewardHidden) return "OnADRewardHidden";
  if (&channel == &OnADInterDisplayed) return "OnADInterDisplayed";
  return "OnADInterHidden";
}

void EventManager::Raise(const Channel& channel) {
  if (channel) return channel->RaiseEvent();
  if (auto it = unset_.find(&channel); it != unset_.end()) {
    Listener run = it->second;  // the listener may hand over again
    run();
  }
}

void EventManager::HandOverInter(Listener onHidden, Listener onDisplayed) {
  Replace(OnADInterHidden, std::move(onHidden));
  engine::Ref<EventManager> self(this);
  Replace(OnADInterDisplayed, [self, onDisplayed = std::move(onDisplayed)] {
    if (onDisplayed) onDisplayed();
    // The Ref is tested after onDisplayed has run, because that listener may have destroyed this
    // component.
    if (self) self->OnAdInterDisplayed();
  });
  Raise(OnADInterHidden);
  Raise(OnADInterDisplayed);
}

void EventManager::ReplaceRewardListeners(Listener onDisplayed, Listener onReceiveReward, Listener onHidden) {
  Replace(OnADRewardDisplayed, std::move(onDisplayed));
  Replace(OnADReceiveReward, std::move(onReceiveReward));
  Replace(OnADRewardHidden, std::move(onHidden));
}

void EventManager::Fields(engine::FieldVisitor& v) {
  v("OnADRewardDisplayed", OnADRewardDisplayed);
  v("OnADReceiveReward", OnADReceiveReward);
  v("OnADRewardHidden", OnADRewardHidden);
  v("OnADInterDisplayed", OnADInterDisplayed);
  v("OnADInterHidden", OnADInterHidden);
}
