#pragma once
// Object files (*.scene.json, *.prefab.json): the objects of one or more trees.
//
//   {"objects": [
//     {"id": 1, "name": "Level", "active": true,
//      "rect": false, "layer": 0, "tag": "",           // optional; these are the defaults
//      "transform": {"localPosition": {"x": 0, "y": 0, "z": 0}, ...},   // Transform::Fields
//      "components": [
//        {"type": "LevelManager", "enabled": true, "fields": {"IDLevel": 3, "Pen": {"$ref": 2}}}]},
//     {"id": 2, "name": "Pen", "parent": 1, ...}]}
//
// Ids are positive and unique within the file; "parent" names another object's id (absent, 0 or
// null: a top-level object). Children keep the order they are listed in. Field values are written
// as JsonWriter describes; references are {"$ref": id} (object or transform) or
// {"$ref": id, "component": "Type"} (the first component of that type on the object;
// "index": n picks the n-th from 0 when it holds several), assets
// {"$asset": path} / {"$sprite": path}, null for none.
//
// A file read from disk may list further files whose objects join its own, so a large scene is
// kept as one small file per subsystem:
//
//   {"objects": [...], "parts": ["SampleScene/Palette.json", ...]}
//
// Part names are relative to the listing file's folder and may not leave it; ids are shared
// across all the parts (references cross freely, a repeated id is reported); a part that cannot be
// read is logged and the rest is built. Parts do not list parts of their own.
//
// Bad input is logged with the file, the object and the field named, and the rest is built: an
// unknown component type leaves the object without it, a value of the wrong type or an unknown key
// is skipped, a reference to a missing object stays empty. Text that is not JSON of this shape
// builds nothing and reports ok = false.
//
// Loading this file also installs the engine's cloner (Instantiate copies a tree through the
// same writer and reader, remapping references inside the tree) and the scene builder (scenes
// are read from Paths::ScenePath).
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class World;
class Object;
class Transform;

struct ObjectFileResult {
  bool ok = false;               // false: unreadable, or not an object file; nothing was built
  std::vector<Object*> roots;    // top-level objects built, in file order
};

class ObjectFile {
 public:
  // Builds the objects under parent (or at the scene root). Their Awake/OnEnable run before this
  // returns unless the world is already inside a build.
  static ObjectFileResult LoadFile(World& w, const std::string& path, Transform* parent = nullptr);
  static ObjectFileResult LoadText(World& w, std::string_view json, const std::string& sourceName,
                                   Transform* parent = nullptr);
  // For documents parsed elsewhere (templates are parsed on a worker thread); main thread only.
  static ObjectFileResult LoadJson(World& w, const nlohmann::json& doc, const std::string& sourceName,
                                   Transform* parent = nullptr);
  // References to objects outside the given trees are written as null (and logged).
  static std::string Write(const std::vector<Object*>& roots);
  // Replaces the file only once the new text is fully written.
  static bool WriteFile(const std::string& path, const std::vector<Object*>& roots);
};

}  // namespace engine
