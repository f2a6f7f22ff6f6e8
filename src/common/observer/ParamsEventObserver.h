#pragma once
// The listener registry keyed by the type of a parameter record. The typed forms use T's type as
// the key and set LogPrefix to T's full name. A listener taking T is called with the dispatched
// record; Dispatch<T>() without a record hands it a default-made T.
#include <typeindex>

#include "common/observer/EventObserver.h"
#include "common/observer/IEventParams.h"
#include "common/util/TypeName.h"

namespace VXO::Observer {

class ParamsEventObserver : public EventObserver<std::type_index, const IEventParams*> {
 public:
  using Base = EventObserver<std::type_index, const IEventParams*>;
  using Base::Dispatch;
  using Base::RegisterListener;
  using Base::RemoveListener;

  template <class T> void RegisterListener(Callback<void(const T&)> callback) {
    if (!callback) return;
    Touch<T>();
    AddByHashCode(typeid(T), callback.id(), Listener::WithId(callback.id(), [callback](const IEventParams* const& p) {
      if (auto t = dynamic_cast<const T*>(p)) {
        callback(*t);
      } else if constexpr (std::is_default_constructible_v<T>) {
        callback(T{});
      }
    }));
  }
  template <class T> void RegisterListener(VoidListener callback) {
    Touch<T>();
    Base::RegisterListener(typeid(T), std::move(callback));
  }
  template <class T> void RemoveListener(const Callback<void(const T&)>& callback) {
    Touch<T>();
    RemoveByHashCode(typeid(T), callback.id());
  }
  template <class T> void RemoveListener(const VoidListener& callback) {
    Touch<T>();
    RemoveByHashCode(typeid(T), callback.id());
  }
  template <class T> void RemoveListener() {
    Touch<T>();
    RemoveByKey(typeid(T));
  }
  template <class T> void Dispatch() {
    Touch<T>();
    Base::Dispatch(typeid(T), nullptr);
  }
  template <class T> void Dispatch(const T& param) {
    Touch<T>();
    Base::Dispatch(typeid(T), static_cast<const IEventParams*>(&param));
  }

 private:
  template <class T> void Touch() {
    static_assert(std::is_base_of_v<IEventParams, T>, "parameter records derive from IEventParams");
    SetLogPrefix(FullTypeName<T>());
  }
};

}  // namespace VXO::Observer
