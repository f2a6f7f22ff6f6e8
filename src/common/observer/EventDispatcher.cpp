/*
 * Routes listeners and events to two registries, each created on first use. Integer-key calls pass
 * through Ints, which labels the registry with the key before the work is forwarded.
 */
#include "common/observer/EventDispatcher.h"

#include <string>

namespace VXO::Observer {

// The return type needs its Observer:: prefix because inside the class the plain name means this
// method.
Observer::IntEventObserver& EventDispatcher::IntEventObserver() {
  if (!intEventObserver) intEventObserver = std::make_unique<Observer::IntEventObserver>();
  return *intEventObserver;
}

Observer::ParamsEventObserver& EventDispatcher::ParamsEventObserver() {
  if (!paramsEventObserver) paramsEventObserver = std::make_unique<Observer::ParamsEventObserver>();
  return *paramsEventObserver;
}

Observer::IntEventObserver& EventDispatcher::Ints(int32_t key) {
  Observer::IntEventObserver& o = IntEventObserver();
  // The registry is shared by all integer keys, so the prefix shows the key used last.
  o.SetLogPrefix(std::to_string(key));
  return o;
}

void EventDispatcher::Dispatch(int32_t key, const std::any& value) { Ints(key).Dispatch(key, value); }
void EventDispatcher::RegisterListener(int32_t key, ObjectListener callback) {
  Ints(key).RegisterListener(key, std::move(callback));
}
void EventDispatcher::RegisterListener(int32_t key, VoidListener callback) {
  Ints(key).RegisterListener(key, std::move(callback));
}
void EventDispatcher::RemoveListener(int32_t key, const ObjectListener& callback) {
  Ints(key).RemoveListener(key, callback);
}
void EventDispatcher::RemoveListener(int32_t key, const VoidListener& callback) {
  Ints(key).RemoveListener(key, callback);
}
void EventDispatcher::RemoveListener(int32_t key) { Ints(key).RemoveListener(key); }

void EventDispatcher::RemoveAllListener() {
  // Nothing to hand back to a memory manager here: the maps free their entries as they clear.
  if (paramsEventObserver) paramsEventObserver->RemoveAllListener();
}

}  // namespace VXO::Observer
