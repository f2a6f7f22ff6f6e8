#include "common/util/DDOL.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace VXO::Common {

ENGINE_COMPONENT(DDOL);

engine::Ref<DDOL> DDOL::_instance;

DDOL* DDOL::Instance() {
  Setup();
  return _instance.get();
}

void DDOL::Setup() {
  if (_instance) return;
  engine::World* w = engine::World::Current();
  if (!w) {
    engine::Log::Error("DDOL: no world is running");
    return;
  }
  engine::Object* o = w->CreateObject("DDOL");
  o->AddComponent<DDOL>();  // Awake stores it and marks the object
}

void DDOL::Awake() {
  // A relay placed in a scene by hand serves as well as a made one; a second one stays passive.
  if (_instance) return;
  _instance = this;
  world().DontDestroyOnLoad(gameObject());
}

void DDOL::OnDestroy() {
  if (_instance.raw() == this) _instance.reset();
}

}  // namespace VXO::Common
