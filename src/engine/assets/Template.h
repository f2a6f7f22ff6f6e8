#pragma once
// An object template: a parsed object file (<ResourcesRoot>/<path>.prefab.json), held shared so
// many instances are built from one parse. Reading also loads the sprites and clips the file names,
// so a template read on the loader's worker thread leaves no picture to decode on the main thread;
// the template keeps them loaded while it is held.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class World;
class Object;
class Transform;

class Template {
 public:
  Template(std::string path, nlohmann::json doc) : path_(std::move(path)), doc_(std::move(doc)) {}
  const std::string& path() const { return path_; }
  const nlohmann::json& document() const { return doc_; }
  // Whether a top-level object of the file carries a component of the registered type name.
  bool RootHasComponent(std::string_view type) const;

  // Builds a copy under parent (or at the scene root); its first top-level object, or null when
  // nothing could be built (logged).
  Object* Instantiate(World& w, Transform* parent = nullptr) const;

  // Reads and parses the file and loads what it names; thread-safe, touches no world. Null, with
  // a log line naming the file, when it is missing or not an object file.
  static std::shared_ptr<Template> Read(const std::string& path);
  static std::string FileOf(const std::string& path);

 private:
  std::string path_;
  nlohmann::json doc_;
  std::vector<std::shared_ptr<const void>> held_;  // sprites and clips named by the file
};

// Instantiates a template in the current world.
Object* Instantiate(const Template& t, Transform* parent = nullptr);

}  // namespace engine
