#pragma once
// Event channels: small settings assets, one per event, that listeners subscribe to and any holder
// raises. Raising calls the listeners in the order they were added (a listener added twice runs
// twice); RemoveEvent takes out the last occurrence. The listener list lives as long as the asset
// and is never saved. Channels raised by game code are loaded through the asset cache, so every
// holder of "the same channel" holds the same instance.
#include <cstdint>

#include "common/events/CallbackList.h"
#include "engine/reflect/FieldVisitor.h"

namespace VXO::Events {

template <class... A>
class EventChannelSO {
 public:
  using Listener = Callback<void(A...)>;
  virtual ~EventChannelSO() = default;

  void RaiseEvent(A... value) { OnEventRaised.Invoke(value...); }
  void AddEvent(Listener listener) { OnEventRaised.Add(std::move(listener)); }
  void RemoveEvent(const Listener& listener) { OnEventRaised.Remove(listener); }
  void RemoveAllEvents() { OnEventRaised.Clear(); }
  // No designer fields: the listeners are runtime state.
  virtual void Fields(engine::FieldVisitor&) {}

  CallbackList<void(A...)> OnEventRaised;
};

class VoidEventChannelSO : public EventChannelSO<> {};
class BoolEventChannelSO : public EventChannelSO<bool> {};
class IntEventChannelSO : public EventChannelSO<int32_t> {};

}  // namespace VXO::Events
