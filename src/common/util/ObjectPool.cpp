/*
 * Keeps two lists of weak handles and moves objects between them: handing out takes the front of
 * the idle list and returning appends to its back, so the longest-idle object is reused first.
 */
#include "common/util/ObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace VXO::Common {

engine::Object* ObjectPool::InitantiateObj() {
  engine::Object* obj = engine::Instantiate(prefab_.get(), spawnerTrans.get());
  if (obj) listAvailable.push_back(obj);
  return obj;
}

engine::Object* ObjectPool::GetObjInPool() {
  // Objects destroyed by someone else while pooled are forgotten, not handed out.
  std::erase_if(listAvailable, [](const engine::Ref<engine::Object>& o) { return !o; });
  // A new object joins listAvailable too, so the lines below serve reused and new ones alike.
  if (listAvailable.empty() && !InitantiateObj()) {
    engine::Log::Error("ObjectPool: no object to hand out (the template is missing)");
    return nullptr;
  }
  engine::Ref<engine::Object> obj = listAvailable.front();
  listAvailable.erase(listAvailable.begin());
  listCurrent.push_back(obj);
  return obj.get();
}

void ObjectPool::RemoveObj(engine::Object* obj) {
  if (!obj) return;
  auto it = std::find_if(listCurrent.begin(), listCurrent.end(), [&](const auto& r) { return r.get() == obj; });
  if (it == listCurrent.end()) return;
  listCurrent.erase(it);
  listAvailable.push_back(obj);
  obj->transform()->SetParent(spawnerTrans.get());
  // Called last, so the callback sees the object already idle and under spawnerTrans.
  if (OnObjRemoved) OnObjRemoved(obj);
}

void ObjectPool::RemoveAllCurrentObj() {
  std::erase_if(listCurrent, [](const engine::Ref<engine::Object>& o) { return !o; });
  // RemoveObj erases from listCurrent, which would invalidate a loop over it, so the loop walks a
  // copy.
  const auto handedOut = listCurrent;
  for (const auto& o : handedOut) RemoveObj(o.get());
}

void ObjectPool::DestroyListAvailable() {
  for (const auto& o : listAvailable)
    if (engine::Object* p = o.get()) p->world().Destroy(p);
  listAvailable.clear();
}

}  // namespace VXO::Common
