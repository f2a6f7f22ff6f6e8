#pragma once
// Small acts on weak handles that many game classes share: they do nothing once the target is gone.
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace VXO {

inline void SetActive(engine::Object* o, bool on) {
  if (o) o->SetActive(on);
}

// Shows or hides the referenced object, or the object of the referenced component.
template <class T>
void SetActive(const engine::Ref<T>& r, bool on) {
  if (!r) return;
  if constexpr (std::is_same_v<T, engine::Object>) r->SetActive(on);
  else r->gameObject()->SetActive(on);
}

// The referenced component's object; null when the handle is empty.
template <class T>
engine::Object* ObjectOf(const engine::Ref<T>& r) {
  return r ? r->gameObject() : nullptr;
}

// Tween and delay callbacks outlive a frame; wrapped so, they act only while `life` is alive.
template <class F>
std::function<void()> WhileAlive(const engine::LifeToken& life, F f) {
  return [alive = life, f = std::move(f)]() mutable {
    if (alive && alive->alive) f();
  };
}

}  // namespace VXO
