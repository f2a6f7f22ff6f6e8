/*
 * Stores callbacks grouped by event kind and calls them on Dispatch. Listeners are known by an id,
 * because function objects cannot be compared for removal.
 */
#include "engine/ui/PointerEventRelay.h"

#include <algorithm>

#include "engine/reflect/Registry.h"

namespace engine {

ENGINE_COMPONENT(PointerEventRelay);

PointerEventRelay::ListenerId PointerEventRelay::AddListener(PointerEventType type, Callback callback) {
  // Ids come from one counter for all kinds and are not reused after a removal.
  ListenerId id = nextId_++;
  for (auto& e : triggers)
    if (e.eventID == type) {
      e.listeners.push_back({id, std::move(callback)});
      return id;
    }
  triggers.push_back({type, {{id, std::move(callback)}}});
  return id;
}

bool PointerEventRelay::RemoveListener(PointerEventType type, ListenerId id) {
  for (auto& e : triggers) {
    if (e.eventID != type) continue;
    auto it = std::find_if(e.listeners.begin(), e.listeners.end(), [&](const Listener& l) { return l.id == id; });
    if (it != e.listeners.end()) {
      // The entry stays even when this was its last listener, so HasEntry still answers true;
      // RemoveAllListeners drops the entry itself.
      e.listeners.erase(it);
      return true;
    }
  }
  return false;
}

void PointerEventRelay::RemoveAllListeners(PointerEventType type) {
  std::erase_if(triggers, [&](const Entry& e) { return e.eventID == type; });
}

bool PointerEventRelay::HasEntry(PointerEventType type) const {
  return std::any_of(triggers.begin(), triggers.end(), [&](const Entry& e) { return e.eventID == type; });
}

size_t PointerEventRelay::ListenerCount(PointerEventType type) const {
  size_t n = 0;
  for (auto& e : triggers)
    if (e.eventID == type) n += e.listeners.size();
  return n;
}

void PointerEventRelay::Dispatch(PointerEventType type, const PointerEventData& data) {
  // Works on copies, so a listener removed by an earlier one still gets this event and an added
  // one waits for the next.
  std::vector<Callback> calls;
  for (auto& e : triggers)
    if (e.eventID == type)
      for (auto& l : e.listeners)
        if (l.callback) calls.push_back(l.callback);
  // Held locally because the relay's own members cannot be read once a listener has destroyed it.
  LifeToken alive = life();
  for (auto& cb : calls) {
    if (!alive->alive) return;  // a listener destroyed the relay outright
    cb(data);
  }
}

}  // namespace engine
