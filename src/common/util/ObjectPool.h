#pragma once
// A simple pool of scene objects made from one template: objects handed out are in listCurrent,
// idle ones in listAvailable under spawnerTrans. Idle objects are not deactivated here; the owner
// decides (OnObjRemoved is told of every returned object).
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace VXO::Common {

class ObjectPool {
 public:
  ObjectPool(engine::Object* prefab, engine::Transform* spawnerTrans) : prefab_(prefab), spawnerTrans(spawnerTrans) {}

  std::function<void(engine::Object*)> OnObjRemoved;

  // The first idle object (made under spawnerTrans when none is idle), now handed out. Null only
  // when the template is gone and nothing is idle.
  engine::Object* GetObjInPool();
  // Back to idle under spawnerTrans, then OnObjRemoved; nothing for an object not handed out.
  void RemoveObj(engine::Object* obj);
  // Returns every handed-out object, first to last.
  void RemoveAllCurrentObj();
  // Destroys every idle object.
  void DestroyListAvailable();

  const std::vector<engine::Ref<engine::Object>>& ListCurrent() const { return listCurrent; }
  const std::vector<engine::Ref<engine::Object>>& ListAvailable() const { return listAvailable; }

 private:
  engine::Object* InitantiateObj();

  std::vector<engine::Ref<engine::Object>> listCurrent;
  std::vector<engine::Ref<engine::Object>> listAvailable;
  engine::Ref<engine::Object> prefab_;
  engine::Ref<engine::Transform> spawnerTrans;
};

}  // namespace VXO::Common
