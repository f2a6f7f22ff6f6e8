#include "engine/reflect/ObjectFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/reflect/ObjectTree.h"

namespace engine {

using nlohmann::json;

ObjectFileResult ObjectFile::LoadFile(World& w, const std::string& path, Transform* parent) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    Log::Errorf("Object file '{}' cannot be read; nothing loaded", path);
    return {};
  }
  return LoadText(w, text.str(), path, parent);
}

ObjectFileResult ObjectFile::LoadText(World& w, std::string_view text, const std::string& sourceName, Transform* parent) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    Log::Errorf("{}: malformed JSON ({}); nothing built", sourceName, e.what());
    return {};
  }
  return LoadJson(w, doc, sourceName, parent);
}

ObjectFileResult ObjectFile::LoadJson(World& w, const json& doc, const std::string& sourceName, Transform* parent) {
  return ObjectTree::Build(w, doc, sourceName, parent);
}

std::string ObjectFile::Write(const std::vector<Object*>& roots) {
  return ObjectTree::Write(roots, "ObjectFile::Write").dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool ObjectFile::WriteFile(const std::string& path, const std::vector<Object*>& roots) {
  std::string text = Write(roots);
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      Log::Errorf("Object file '{}' cannot be written", path);
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    Log::Errorf("Object file '{}' cannot be replaced", path);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

namespace {

// Copies the tree through its document: references inside it get the copy's ids, those outside
// get negative ids that name the original targets.
Object* Clone(Object* original, Transform* parent) {
  std::vector<Object*> outside;
  std::unordered_map<Object*, int64_t> outsideIds;
  auto idOutside = [&](Object* o) -> std::optional<int64_t> {
    auto [it, added] = outsideIds.emplace(o, -int64_t(outside.size()) - 1);
    if (added) outside.push_back(o);
    return it->second;
  };
  auto findOutside = [&](int64_t id) -> Object* {
    if (id >= 0 || size_t(-id) > outside.size()) return nullptr;
    Object* o = outside[size_t(-id - 1)];
    return o->destroyed() ? nullptr : o;
  };
  std::string context = fmt::format("Instantiate '{}'", original->name());
  json doc = ObjectTree::Write({original}, context, idOutside);
  ObjectFileResult r = ObjectTree::Build(original->world(), doc, context, parent, findOutside);
  return r.roots.empty() ? nullptr : r.roots.front();
}

const bool kInstalled = [] {
  SetCloner(Clone);
  World::SetSceneBuilder([](World& w, const std::string& name) { return ObjectFile::LoadFile(w, Paths::ScenePath(name)).ok; });
  return true;
}();

}  // namespace

}  // namespace engine
