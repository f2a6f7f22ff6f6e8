#include "game/RemoteConfig.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

ENGINE_COMPONENT(RemoteConfig);

void RemoteConfig::Awake() {
  if (ins && ins.get() != this) {
    // Destroying is deferred to the end of the frame; hiding now keeps the duplicate from running.
    gameObject()->SetActive(false);
    world().Destroy(gameObject());
    return;
  }
  ins = this;
}

void RemoteConfig::Fields(engine::FieldVisitor& v) {
  v("lst", lst);
  v("isDefaultComplete", isDefaultComplete);
}
