#pragma once
// The advert event hub of the game scene. No advertising service is part of the game: a flow that
// would show an advert hands over through these payload-free channels, and the placement completes
// at once.
//
// Full-screen placement (only when GameManager::CanShowAds()):
//   EventManager::Ins->HandOverInter(onHidden, onDisplayed);
// replaces every listener of OnADInterHidden and OnADInterDisplayed with the flow's own, then
// raises OnADInterHidden and OnADInterDisplayed in that order. The displayed listener also calls
// OnAdInterDisplayed(), so every hand-over is counted and stored.
//
// Rewarded placement:
//   EventManager::Ins->ReplaceRewardListeners(onDisplayed, onReceiveReward, onHidden);
//   EventManager::Ins->Raise(EventManager::Ins->OnADReceiveReward);  // the channels the flow raises
//
// A channel the scene does not set is skipped by Raise but its hand-over listener still runs, so a
// flow never waits for an advert that cannot come.
#include <functional>
#include <unordered_map>

#include "common/events/EventChannelSO.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/SettingsRef.h"

class EventManager : public engine::Component {
 public:
  using Channel = SettingsRef<VXO::Events::VoidEventChannelSO>;
  using Listener = std::function<void()>;

  static inline engine::Ref<EventManager> Ins;

  Channel OnADRewardDisplayed;
  Channel OnADReceiveReward;
  Channel OnADRewardHidden;
  Channel OnADInterDisplayed;
  Channel OnADInterHidden;

  // One more full-screen display counted, the record stored, the hook told the new count.
  void OnAdInterDisplayed();

  void HandOverInter(Listener onHidden, Listener onDisplayed);
  void ReplaceRewardListeners(Listener onDisplayed, Listener onReceiveReward, Listener onHidden);
  // Raises the channel, or runs the listener handed over for it when the scene left it unset.
  void Raise(const Channel& channel);

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void Replace(const Channel& channel, Listener listener);
  const char* NameOf(const Channel& channel) const;
  // Listeners handed over to channels the scene left unset.
  std::unordered_map<const Channel*, Listener> unset_;
};
