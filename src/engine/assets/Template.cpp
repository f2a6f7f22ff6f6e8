/*
 * Turns an object file into a shared template and builds objects from it. Read parses the JSON,
 * then walks the result for sprite and clip references, so that their caches load them and the
 * template holds on to them. Instantiate hands that same parsed document to the object file loader
 * for each copy. Read neither looks in a cache of templates nor fills one, so two calls with one
 * path give two templates.
 */
#include "engine/assets/Template.h"

#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/reflect/ObjectFile.h"
#include "engine/render/SpriteCache.h"

namespace engine {
namespace {

// A reference is an object with exactly one key, such as {"$clip": "Sounds/pop.wav"}. With a
// second key beside it, the object is walked like any other. An asset that fails to load is left
// out, and the template is still made.
void Preload(const nlohmann::json& j, std::vector<std::shared_ptr<const void>>& held) {
  if (j.is_object()) {
    if (j.size() == 1) {
      auto s = j.find("$sprite");
      if (s != j.end() && s->is_string()) {
        if (auto sp = SpriteCache::Load(s->get<std::string>())) held.push_back(sp);
        return;
      }
      auto c = j.find("$clip");
      if (c != j.end() && c->is_string()) {
        if (auto cl = ClipCache::Load(c->get<std::string>())) held.push_back(cl);
        return;
      }
    }
    for (auto& [k, v] : j.items()) Preload(v, held);
  } else if (j.is_array()) {
    for (auto& v : j) Preload(v, held);
  }
}

}  // namespace

std::string Template::FileOf(const std::string& path) { return Paths::ResourcesRoot() + "/" + path + ".prefab.json"; }

std::shared_ptr<Template> Template::Read(const std::string& path) {
  std::string file = FileOf(path);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Errorf("Template '{}' not found ({})", path, file);
    return nullptr;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With false as the last argument, bad JSON gives a discarded value instead of an exception.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    Log::Errorf("Template '{}' is not an object file ({})", path, file);
    return nullptr;
  }
  auto t = std::make_shared<Template>(path, std::move(doc));
  // doc has been moved from, so the walk has to use the template's own document.
  Preload(t->doc_, t->held_);
  return t;
}

bool Template::RootHasComponent(std::string_view type) const {
  auto objects = doc_.find("objects");
  if (objects == doc_.end() || !objects->is_array()) return false;
  for (auto& o : *objects) {
    if (!o.is_object()) continue;
    auto parent = o.find("parent");
    // Top level means no parent key, null or the number 0; a parent of 3 skips the object.
    if (parent != o.end() && !parent->is_null() && !(parent->is_number() && parent->get<double>() == 0)) continue;
    auto comps = o.find("components");
    if (comps == o.end() || !comps->is_array()) continue;
    for (auto& c : *comps)
      if (c.is_object() && c.contains("type") && c["type"].is_string() && c["type"].get<std::string>() == type) return true;
  }
  return false;
}

Object* Template::Instantiate(World& w, Transform* parent) const {
  ObjectFileResult r = ObjectFile::LoadJson(w, doc_, "Template '" + path_ + "'", parent);
  if (!r.ok || r.roots.empty()) {
    Log::Errorf("Template '{}' built nothing", path_);
    return nullptr;
  }
  return r.roots.front();
}

Object* Instantiate(const Template& t, Transform* parent) { return t.Instantiate(World::Get(), parent); }

}  // namespace engine
