/*
 * Reaches the transform, world and name through the owning object, and hands enabling and routines
 * over to the world. Activity depends on the component's own flag, its life token and the object's
 * place in the hierarchy together.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/core/Log.h"

namespace engine {

Component::Component() : life_(std::make_shared<Liveness>()) {}

// The token is shared, so whoever holds it can still see the death after this memory is gone.
Component::~Component() { life_->alive = false; }

Transform* Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && life_->alive && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is already stored, but the world is not told while the object is inactive or the
  // component has not awoken.
  if (!object_ || !object_->activeInHierarchy() || !awoken_) return;
  if (on) world().EnableComponent(this);
  else world().DisableComponent(this);
}

std::string Component::TypeName() const {
  if (auto n = Registry::NameOf(std::type_index(typeid(*this)))) return *n;
  int status = 0;
  char* d = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : typeid(*this).name();
  // The demangled name is allocated with malloc, so it is copied into out first; free accepts
  // null.
  std::free(d);
  return out;
}

RoutineHandle Component::StartRoutine(Routine routine) { return StartRoutine("", std::move(routine)); }

RoutineHandle Component::StartRoutine(std::string_view name, Routine routine) {
  if (!routine.valid()) return {};
  if (!object_ || !object_->activeInHierarchy() || destroyed()) {
    // Like the engine this game was designed against: a routine cannot start on an inactive object.
    Log::Warningf("Routine '{}' not started: object '{}' is inactive", name, object_ ? object_->name() : "?");
    return {};
  }
  // This component is passed as the owner, which is what StopAllRoutines later selects by.
  return world().routines().Start(this, std::string(name), routine.Release());
}

// Without an object there is no world to ask, so the stop calls do nothing.
void Component::StopRoutine(const RoutineHandle& handle) { if (object_) world().routines().Stop(handle); }
void Component::StopRoutine(std::string_view name) { if (object_) world().routines().StopByName(this, name); }
void Component::StopAllRoutines() { if (object_) world().routines().StopAllOf(this); }

}  // namespace engine
