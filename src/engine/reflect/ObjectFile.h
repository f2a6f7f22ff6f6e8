#pragma once
// Object files (*.scene.json, *.prefab.json): a list of objects, each with an id, name, active
// flag, parent id, transform and components with their fields. References are written as
// {"$ref": id} (object or transform), {"$ref": id, "component": "Type"} and asset paths as
// {"$asset": ...} / {"$sprite": ...}. Bad input is logged with the file, object and field named.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class Object;
class Transform;

struct ObjectFileResult {
  bool ok = false;               // false: the file could not be read; nothing was built
  std::vector<Object*> roots;    // top-level objects built, in file order
};

class ObjectFile {
 public:
  // Builds the objects under parent (or at the scene root). Their Awake/OnEnable run before this
  // returns unless the world is already inside a build.
  static ObjectFileResult LoadFile(World& w, const std::string& path, Transform* parent = nullptr);
  static ObjectFileResult LoadText(World& w, std::string_view json, const std::string& sourceName,
                                   Transform* parent = nullptr);
  static std::string Write(const std::vector<Object*>& roots);
  static bool WriteFile(const std::string& path, const std::vector<Object*>& roots);
};

}  // namespace engine
