#pragma once
// The buttons' advert placements. No advertising service is attached: a placement is announced on
// the scene's advert hub (EventManager) and completes at once.
//
// A full-screen placement happens only when the controller allows one (GameManager::CanShowAds);
// its displayed listener always counts the display in the record. A rewarded placement grants at
// once; without a hub in the scene its listeners run directly, so a child who asked for a reward
// is never left waiting.
#include <functional>

namespace AdvertHandOver {

using Listener = std::function<void()>;

// Replaces both full-screen listeners with these, then raises hidden and displayed. Returns
// whether a placement was raised.
bool RaiseInter(Listener onHidden, Listener onDisplayed);
// As RaiseInter, but the hidden channel keeps whatever listener it has.
bool RaiseInterKeepingHidden(Listener onDisplayed);
// Replaces the three reward listeners, then raises received, displayed and hidden in that order.
void RaiseReward(Listener onDisplayed, Listener onReceiveReward, Listener onHidden);

}  // namespace AdvertHandOver
