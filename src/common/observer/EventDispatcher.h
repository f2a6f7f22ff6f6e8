#pragma once
// The process-wide listener registry: integer keys and parameter-record types. It outlives every
// scene, so a listener must remove itself before its object goes away (listeners bound to a
// component with Callback::Bind are skipped once it is destroyed).
//
//   auto& d = EventDispatcher::Instance();
//   d.RegisterListener<EventKey::RecycleDots>(Callback<void()>::Bind(this, &SpawnDotManager::RecycleDots));
//   d.Dispatch<EventKey::RecycleDots>();
#include <any>
#include <memory>

#include "common/observer/IntEventObserver.h"
#include "common/observer/ParamsEventObserver.h"
#include "common/util/Singleton.h"

namespace VXO::Observer {

class EventDispatcher : public Common::Singleton<EventDispatcher> {
 public:
  using ObjectListener = Callback<void(const std::any&)>;
  using VoidListener = Callback<void()>;

  // The registries, made on first use.
  Observer::IntEventObserver& IntEventObserver();
  Observer::ParamsEventObserver& ParamsEventObserver();

  // Integer keys; each sets the registry's LogPrefix to the key's decimal text.
  void Dispatch(int32_t key, const std::any& value = {});
  void RegisterListener(int32_t key, ObjectListener callback);
  void RegisterListener(int32_t key, VoidListener callback);
  void RemoveListener(int32_t key, const ObjectListener& callback);
  void RemoveListener(int32_t key, const VoidListener& callback);
  void RemoveListener(int32_t key);

  // Parameter-record types.
  template <class T> void Dispatch() { ParamsEventObserver().Dispatch<T>(); }
  template <class T> void Dispatch(const T& param) { ParamsEventObserver().Dispatch<T>(param); }
  template <class T> void RegisterListener(Callback<void(const T&)> callback) {
    ParamsEventObserver().RegisterListener<T>(std::move(callback));
  }
  template <class T> void RegisterListener(VoidListener callback) {
    ParamsEventObserver().RegisterListener<T>(std::move(callback));
  }
  template <class T> void RemoveListener(const Callback<void(const T&)>& callback) {
    ParamsEventObserver().RemoveListener<T>(callback);
  }
  template <class T> void RemoveListener(const VoidListener& callback) {
    ParamsEventObserver().RemoveListener<T>(callback);
  }
  template <class T> void RemoveListener() { ParamsEventObserver().RemoveListener<T>(); }

  // Clears the typed registry only; integer-keyed listeners stay.
  void RemoveAllListener();

 private:
  Observer::IntEventObserver& Ints(int32_t key);
  std::unique_ptr<Observer::IntEventObserver> intEventObserver;
  std::unique_ptr<Observer::ParamsEventObserver> paramsEventObserver;
};

}  // namespace VXO::Observer
