#include "data/DataLevel.h"

#include <string>

#include "engine/assets/Resources.h"

namespace {
// The cached asset while the resource cache still holds that very one; otherwise a fresh load,
// so a cleared cache (a new resource folder) is seen.
template <class T> T* LoadCached(std::shared_ptr<T>& ins, const std::string& name) {
  if (ins && engine::Resources::Find(name, typeid(T)) == ins) return ins.get();
  ins = engine::Resources::Load<T>(name);
  return ins.get();
}
}  // namespace

std::shared_ptr<DataLevel> DataLevel::ins;
std::shared_ptr<ModifyLevel> ModifyLevel::ins;

DataLevel* DataLevel::Ins() { return LoadCached(ins, "Data Level"); }
ModifyLevel* ModifyLevel::Ins() { return LoadCached(ins, "ModifyLevel"); }
