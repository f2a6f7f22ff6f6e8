/*
 * Reuses instances of templates instead of making and destroying them each time. An instance moves
 * between two lists: Spawn takes it from its template's idle list, or makes one, then places and
 * records it, and RecycleAll moves the recorded ones back and switches them off. Making or
 * switching an object can run callbacks that add pools, so the loops look their pool up again
 * rather than keep a pointer to it. The free helpers at the end forward to the scene's manager.
 */
#include "common/pool/PoolManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace VXO::Common {

ENGINE_COMPONENT(PoolManager);

namespace {
// Activation comes last, so code that runs when the object is switched on already sees its new
// parent, position and rotation.
void Place(engine::Object* obj, engine::Transform* parent, engine::Vec3 position) {
  engine::Transform* t = obj->transform();
  t->SetParent(parent, false);
  t->SetLocalPosition(position);
  t->SetLocalRotation(engine::Quat::Identity());
  obj->SetActive(true);
}
}  // namespace

void PoolManager::OnAwake() {
  for (const StartupPool& p : startupPools) {
    if (!p.prefab) {
      engine::Log::Warningf("PoolManager on '{}': a start-up pool has no template", name());
      continue;
    }
    CreatePool(p.prefab.get(), p.size);
  }
}

PoolManager::Pool* PoolManager::Find(const engine::Object* prefab) {
  auto it = std::find_if(pools_.begin(), pools_.end(), [&](const Pool& p) { return p.prefab.get() == prefab; });
  return it == pools_.end() ? nullptr : &*it;
}

const PoolManager::Pool* PoolManager::Find(const engine::Object* prefab) const {
  return const_cast<PoolManager*>(this)->Find(prefab);
}

bool PoolManager::HasPool(const engine::Object* prefab) const { return prefab && Find(prefab); }

engine::Object* PoolManager::Make(engine::Object* prefab, engine::Transform* parent) {
  return engine::Instantiate(prefab, parent);
}

// A second call for a template that has a pool does nothing, so it can't be used to add more idle
// instances.
void PoolManager::CreatePool(engine::Object* prefab, int initialPoolSize) {
  if (!prefab || Find(prefab)) return;
  pools_.push_back({prefab, {}});
  for (int i = 0; i < initialPoolSize; ++i) {
    engine::Object* o = Make(prefab, transform());
    if (!o) break;
    o->SetActive(false);
    // Make may add pools through the instances' Awake; look the pool up again each time.
    Find(prefab)->idle.push_back(o);
  }
}

engine::Object* PoolManager::Spawn(engine::Object* prefab, engine::Transform* parent, engine::Vec3 position) {
  if (!prefab || prefab->destroyed()) {
    engine::Log::Error("PoolManager.Spawn: the template is missing");
    return nullptr;
  }
  Pool* pool = Find(prefab);
  engine::Object* obj = nullptr;
  if (pool) {
    // Instances destroyed while idle are dropped, not handed out.
    while (!pool->idle.empty() && !obj) {
      // Takes the instance that has been idle longest. get() gives null for a destroyed one, which
      // sends the loop on to the next.
      obj = pool->idle.front().get();
      pool->idle.erase(pool->idle.begin());
    }
  }
  if (!obj) obj = Make(prefab, parent);
  if (!obj) return nullptr;
  Place(obj, parent, position);
  // Switching the object on in Place may destroy it, so only a survivor is recorded. The pool
  // pointer is just tested for null here: Make may have added pools and moved the vector's
  // elements.
  if (pool && !obj->destroyed()) spawned_.push_back({obj, prefab});
  return obj->destroyed() ? nullptr : obj;
}

void PoolManager::RecycleAll(engine::Object* prefab) {
  Pool* pool = Find(prefab);
  if (!pool) return;
  std::vector<engine::Ref<engine::Object>> back;
  // All matching records are taken out before any object is touched, so callbacks in the second
  // loop can change spawned_ without upsetting this pass.
  std::erase_if(spawned_, [&](const Spawned& s) {
    if (!s.instance) return true;  // destroyed by someone else: forget it
    if (s.prefab.raw() != prefab) return false;
    back.push_back(s.instance);
    return true;
  });
  for (const auto& r : back) {
    engine::Object* o = r.get();
    if (!o) continue;  // a deactivation below may destroy another
    pool->idle.push_back(o);
    o->transform()->SetParent(transform(), false);
    o->SetActive(false);
    pool = Find(prefab);  // callbacks may have added pools
  }
}

int PoolManager::CountPooled(const engine::Object* prefab) const {
  const Pool* p = Find(prefab);
  return p ? int(std::count_if(p->idle.begin(), p->idle.end(), [](const auto& r) { return bool(r); })) : 0;
}

int PoolManager::CountSpawned(const engine::Object* prefab) const {
  return int(std::count_if(spawned_.begin(), spawned_.end(),
                           [&](const Spawned& s) { return s.instance && s.prefab.raw() == prefab; }));
}

engine::Object* ObjectPoolExtensions::Spawn(engine::Object* prefab, engine::Transform* parent, engine::Vec3 position) {
  if (PoolManager* pm = PoolManager::Instance()) return pm->Spawn(prefab, parent, position);
  // No pool manager: placed the same way, never recycled.
  engine::Object* o = engine::Instantiate(prefab, parent);
  if (o) Place(o, parent, position);
  return o && !o->destroyed() ? o : nullptr;
}

void ObjectPoolExtensions::RecycleAll(engine::Object* prefab) {
  if (PoolManager* pm = PoolManager::Instance()) pm->RecycleAll(prefab);
}

}  // namespace VXO::Common
