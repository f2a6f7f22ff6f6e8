#pragma once
// Base of every behaviour on a scene object. Lifecycle, in order: Awake (once, when the object is
// first active), OnEnable, Start (once, before the first Update), Update and LateUpdate each frame,
// OnDisable, OnDestroy; OnApplicationPause and OnApplicationQuit from the platform.
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Object;
class Transform;
class World;
class FieldVisitor;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // The designer fields, in declared order. Drives object files, cloning and JSON records.
  virtual void Fields(FieldVisitor&) {}

  Object* gameObject() const { return object_; }
  Transform* transform() const;
  World& world() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return !life_->alive; }
  const LifeToken& life() const { return life_; }

  // Type name as registered (ENGINE_COMPONENT), or the C++ type name when unregistered.
  std::string TypeName() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

  // Routines run on this component; they stop when its object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  RoutineHandle StartRoutine(std::string_view name, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

 private:
  friend class Object;
  friend class World;
  Object* object_ = nullptr;
  LifeToken life_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
  bool pendingStart_ = false;
  bool isTransform_ = false;
  size_t behaviourSlot_ = 0;  // index in the world's update list
};

}  // namespace engine
