/*
 * Turns scene and prefab files into live objects and writes object trees back to disk. Loading
 * goes from text to a parsed document to ObjectTree::Build; LoadFile alone first pulls the objects
 * of listed parts into the main document. Writing goes the other way, and WriteFile brings the
 * finished text in through a temporary file. Cloning joins both halves in memory, with no text in
 * between. A static initialiser hands the cloner and the scene builder to the engine.
 */
#include "engine/reflect/ObjectFile.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/reflect/ObjectTree.h"

namespace engine {

using nlohmann::json;

namespace {

std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  // An empty file still counts as read: copying nothing sets the fail bit on the string stream,
  // not on the file stream. The JSON parser then refuses the empty text.
  if (!in || in.bad()) return std::nullopt;
  return text.str();
}

std::optional<json> ParseDocument(std::string_view text, const std::string& sourceName) {
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    Log::Errorf("{}: malformed JSON ({}); nothing built", sourceName, e.what());
    return std::nullopt;
  }
}

// A part is named relative to the file that lists it and stays inside that file's folder.
bool IsInsidePartName(const std::string& name) {
  std::filesystem::path p(name);
  // The root name test catches a Windows name like C:a.json, which has a drive but is not
  // absolute.
  if (name.empty() || p.is_absolute() || p.has_root_name()) return false;
  // Works on the text alone, so a/../b.json is refused too, although it would end up in the same
  // folder.
  for (const auto& piece : p)
    if (piece == "..") return false;
  return true;
}

// Appends the objects of every readable part to the file's own list. Ids are shared across the
// parts, so a reference may cross from one to another; an unreadable part is logged and left out.
void MergeParts(json& doc, const std::string& path) {
  auto parts = doc.find("parts");
  if (parts == doc.end()) return;
  // The list is moved out and its key erased so that the tree reader, which knows only 'objects'
  // at the top level, does not warn about it.
  json list = std::move(*parts);
  doc.erase("parts");
  if (!list.is_array()) {
    Log::Errorf("{}: 'parts' should be a list of file names; none read", path);
    return;
  }
  auto objects = doc.find("objects");
  if (objects == doc.end() || !objects->is_array()) return;  // the tree reader reports the shape
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  for (const json& entry : list) {
    if (!entry.is_string() || !IsInsidePartName(entry.get<std::string>())) {
      Log::Errorf("{}: part {} is not a file name inside the scene's folder; skipped", path, entry.dump());
      continue;
    }
    std::string partPath = (folder / entry.get<std::string>()).string();
    std::optional<std::string> text = ReadText(partPath);
    if (!text) {
      Log::Errorf("{}: part '{}' cannot be read; its objects are missing", path, partPath);
      continue;
    }
    // Exceptions are off here, so a malformed part yields a discarded value and costs its own
    // objects, not the whole scene.
    json part = json::parse(*text, nullptr, false);
    auto partObjects = part.is_object() ? part.find("objects") : part.end();
    if (part.is_discarded() || partObjects == part.end() || !partObjects->is_array()) {
      Log::Errorf("{}: part '{}' is not {{\"objects\": [...]}}; its objects are missing", path, partPath);
      continue;
    }
    for (json& o : *partObjects) objects->push_back(std::move(o));
  }
}

}  // namespace

ObjectFileResult ObjectFile::LoadFile(World& w, const std::string& path, Transform* parent) {
  std::optional<std::string> text = ReadText(path);
  if (!text) {
    Log::Errorf("Object file '{}' cannot be read; nothing loaded", path);
    return {};
  }
  std::optional<json> doc = ParseDocument(*text, path);
  if (!doc) return {};
  if (doc->is_object()) MergeParts(*doc, path);
  return LoadJson(w, *doc, path, parent);
}

ObjectFileResult ObjectFile::LoadText(World& w, std::string_view text, const std::string& sourceName, Transform* parent) {
  std::optional<json> doc = ParseDocument(text, sourceName);
  return doc ? LoadJson(w, *doc, sourceName, parent) : ObjectFileResult{};
}

ObjectFileResult ObjectFile::LoadJson(World& w, const json& doc, const std::string& sourceName, Transform* parent) {
  return ObjectTree::Build(w, doc, sourceName, parent);
}

std::string ObjectFile::Write(const std::vector<Object*>& roots) {
  // Text that is not valid UTF-8 gets replacement characters; with the default handler dump would
  // throw.
  return ObjectTree::Write(roots, "ObjectFile::Write").dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool ObjectFile::WriteFile(const std::string& path, const std::vector<Object*>& roots) {
  std::string text = Write(roots);
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the test, as a full disk may show up only when the buffer is written out.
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
    // The size is read before the push, so the first outside target gets -1 and the second -2,
    // while a target met again keeps its id. The writer numbers its own objects from 1, so the two
    // ranges cannot meet.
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
  // A destroyed original is not written, so the document holds no objects and the result is null.
  return r.roots.empty() ? nullptr : r.roots.front();
}

const bool kInstalled = [] {
  SetCloner(Clone);
  World::SetSceneBuilder([](World& w, const std::string& name) { return ObjectFile::LoadFile(w, Paths::ScenePath(name)).ok; });
  return true;
}();

}  // namespace

}  // namespace engine
