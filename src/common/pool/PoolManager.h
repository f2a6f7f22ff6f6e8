#pragma once
// The scene's object pool: for every template that has a pool, a list of idle instances kept
// inactive under the pool's own object, and a record of which template each spawned instance came
// from. Pools are made at start-up for the templates of the designer's list (with that many idle
// instances made ahead), or later with CreatePool. A template without a pool is still spawned,
// but its instances are never recycled.
//
//   Dot* dot = ObjectPoolExtensions::Spawn(dotPre.get(), layer, pos);
//   ObjectPoolExtensions::RecycleAll(dotPre.get());
#include <vector>

#include "common/util/SingletonMono.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"

namespace VXO::Common {

class PoolManager : public SingletonMono<PoolManager> {
 public:
  struct StartupPool {
    int size = 0;  // idle instances made ahead
    engine::Ref<engine::Object> prefab;
    void Fields(engine::FieldVisitor& v) { v("size", size); v("prefab", prefab); }
  };
  std::vector<StartupPool> startupPools;

  void Fields(engine::FieldVisitor& v) override { v("startupPools", startupPools); }

  // Makes the template's pool (when it has none) with `initialPoolSize` idle instances ahead.
  void CreatePool(engine::Object* prefab, int initialPoolSize = 0);
  bool HasPool(const engine::Object* prefab) const;
  engine::Object* Spawn(engine::Object* prefab, engine::Transform* parent, engine::Vec3 position);
  void RecycleAll(engine::Object* prefab);
  // Idle instances of the template that still exist.
  int CountPooled(const engine::Object* prefab) const;
  // Spawned instances of the template that are recorded (and still exist).
  int CountSpawned(const engine::Object* prefab) const;

 protected:
  void OnAwake() override;

 private:
  struct Pool {
    engine::Ref<engine::Object> prefab;
    std::vector<engine::Ref<engine::Object>> idle;
  };
  struct Spawned {
    engine::Ref<engine::Object> instance;
    engine::Ref<engine::Object> prefab;
  };
  Pool* Find(const engine::Object* prefab);
  const Pool* Find(const engine::Object* prefab) const;
  engine::Object* Make(engine::Object* prefab, engine::Transform* parent);

  std::vector<Pool> pools_;
  std::vector<Spawned> spawned_;  // in spawn order
};

// The pool's operations as free helpers that work without a pool manager in the scene.
struct ObjectPoolExtensions {
  static engine::Object* Spawn(engine::Object* prefab, engine::Transform* parent, engine::Vec3 position);
  // The same on a component of a template: its counterpart on the instance.
  template <class T> static T* Spawn(T* prefab, engine::Transform* parent, engine::Vec3 position) {
    if (!prefab) return nullptr;
    engine::Object* o = Spawn(prefab->gameObject(), parent, position);
    return o ? o->GetComponent<T>() : nullptr;
  }
  static void RecycleAll(engine::Object* prefab);
  template <class T> static void RecycleAll(T* prefab) {
    if (prefab) RecycleAll(prefab->gameObject());
  }
};

}  // namespace VXO::Common
