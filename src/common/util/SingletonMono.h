#pragma once
// Component singletons. SingletonMono<T> keeps the first T created as `instance`; a later one logs
// a warning and takes its own object out of the game. The variants differ in how Instance() finds
// the one when nothing has made it yet, and whether its object survives scene loads:
//
//   SingletonBind<T>       a T already in the loaded scenes, or an error and none
//   SingletonFree<T>       that, or a new object named after the class carrying a T
//   SingletonResources<T>  an instance of the template "Prefabs/<class>/<class>" from the
//                          resource folder
//   ...Alive<T>            the same, and the object is kept across scene loads
#include <string>

#include "common/util/TypeName.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace VXO::Common {

template <class T>
class SingletonMono : public engine::Component {
 public:
  static T* Instance() { return instance.get(); }
  // Does nothing; calling it forces creation through Instance().
  void PreLoad() {}

  void Awake() override {
    if (instance && instance.get() != this) {
      engine::Log::Warningf("[MonoSingleton] Class {} is initialized multiple times", FullTypeName<T>());
      // Destroying an object from inside its own Awake would free it under the caller, so the
      // duplicate goes inactive at once and is removed at the end of the frame.
      gameObject()->SetActive(false);
      world().Destroy(gameObject());
      return;
    }
    instance = static_cast<T*>(this);
    if (keepAlive_) world().DontDestroyOnLoad(gameObject());
    OnAwake();
  }
  void OnDestroy() override {
    if (instance.raw() == this) instance.reset();
  }

 protected:
  explicit SingletonMono(bool keepAlive = false) : keepAlive_(keepAlive) {}
  virtual void OnAwake() {}

  // The found or made one, when Instance() had to look.
  static void Adopt(T* found) {
    if (found && !instance) instance = found;
  }
  static inline engine::Ref<T> instance;

 private:
  bool keepAlive_;
};

template <class T>
class SingletonBind : public SingletonMono<T> {
 public:
  static T* Instance() {
    if (auto* t = SingletonMono<T>::instance.get()) return t;
    engine::World* w = engine::World::Current();
    T* found = w ? w->FindObjectOfType<T>() : nullptr;
    if (!found) {
      engine::Log::Errorf("[Singleton] Class {} must be added to scene before run!", ShortTypeName<T>());
      return nullptr;
    }
    SingletonMono<T>::Adopt(found);
    return found;
  }

 protected:
  explicit SingletonBind(bool keepAlive = false) : SingletonMono<T>(keepAlive) {}
};

template <class T>
class SingletonBindAlive : public SingletonBind<T> {
 protected:
  SingletonBindAlive() : SingletonBind<T>(true) {}
};

template <class T>
class SingletonFree : public SingletonMono<T> {
 public:
  static T* Instance() {
    if (auto* t = SingletonMono<T>::instance.get()) return t;
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    if (T* found = w->FindObjectOfType<T>()) {
      SingletonMono<T>::Adopt(found);
      return found;
    }
    engine::Log::Warningf("[Singleton] Class {} not found! Create empty instance", ShortTypeName<T>());
    T* made = w->CreateObject(ShortTypeName<T>())->template AddComponent<T>();  // its Awake stores it
    return made;
  }

 protected:
  explicit SingletonFree(bool keepAlive = false) : SingletonMono<T>(keepAlive) {}
};

template <class T>
class SingletonFreeAlive : public SingletonFree<T> {
 protected:
  SingletonFreeAlive() : SingletonFree<T>(true) {}
};

template <class T>
class SingletonResources : public SingletonMono<T> {
 public:
  static T* Instance() {
    if (auto* t = SingletonMono<T>::instance.get()) return t;
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    const std::string name = ShortTypeName<T>();
    const std::string path = "Prefabs/" + name + "/" + name;
    auto prefab = engine::Resources::Load<engine::Template>(path);
    engine::Object* made = prefab ? prefab->Instantiate(*w) : nullptr;
    T* t = made ? made->GetComponentInChildren<T>(true) : nullptr;
    if (!t) {
      engine::Log::Errorf("[{}] Wrong resources path: {}!", name, path);
      if (made) w->Destroy(made);  // built without a T: no use to anyone
      return nullptr;
    }
    SingletonMono<T>::Adopt(t);
    return SingletonMono<T>::instance.get();
  }

 protected:
  explicit SingletonResources(bool keepAlive = false) : SingletonMono<T>(keepAlive) {}
};

template <class T>
class SingletonResourcesAlive : public SingletonResources<T> {
 protected:
  SingletonResourcesAlive() : SingletonResources<T>(true) {}
};

}  // namespace VXO::Common
