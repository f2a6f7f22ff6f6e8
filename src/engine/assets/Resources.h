#pragma once
// The resource folder (Paths::ResourcesRoot()): settings assets and templates found by name and
// cached, so every Load of one name returns the same asset.
//
//   auto level = engine::Resources::Load<DataLevel>("Data Level");  // Data Level.asset.json
//   auto player = engine::Resources::Load<engine::Template>("Audio player");  // .prefab.json
//
// A settings asset is a plain record with a Fields member, stored as the JSON object of its
// fields; missing keys keep the record's defaults. A missing or unreadable asset gives null and a
// log line naming it; it is not remembered, so a file added later is found.
//
// UnloadUnusedAssets drops every cached asset that nothing outside the caches holds: settings
// assets and templates here, then sprites, clips and mixers. CollectGarbage then hands the pages
// the allocator keeps free back to the system, so what was let go leaves the resident set too.
// UseOneHeap, called once at start, has every thread allocate from one heap: the game has a main
// loop and one file reader, and pages freed in a reader's heap of its own were often ones that
// could not be given back (the resident set kept 10 MB steps over level switches). It also keeps
// every block of 256 KB and more (pictures, their prepared copies, screen captures) in pages of its
// own, handed back the moment it is freed: left to itself the allocator raises that bound to the
// largest block freed so far, and the large blocks then scatter through the heap, whose free gaps
// between them stay resident.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonRecord.h"

namespace engine {

class Resources {
 public:
  template <class T> static std::shared_ptr<T> Load(const std::string& name) {
    if (!ValidName(name)) return nullptr;
    if (auto cached = Find(name, typeid(T))) return std::static_pointer_cast<T>(cached);
    std::shared_ptr<T> made;
    if constexpr (std::is_same_v<T, Template>) {
      made = Template::Read(name);
    } else {
      std::string file = SettingsFile(name);
      std::ifstream in(file, std::ios::binary);
      if (!in) {
        Log::Errorf("Resources: '{}' not found ({})", name, file);
        return nullptr;
      }
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      made = std::make_shared<T>();
      if (!JsonRecord::Read(text, *made, "Resources '" + name + "'")) return nullptr;
    }
    if (made) Store(name, typeid(T), made);
    return made;
  }

  static bool IsLoaded(const std::string& name);
  static std::string SettingsFile(const std::string& name);  // <ResourcesRoot>/<name>.asset.json
  // Number of assets of all kinds released.
  static size_t UnloadUnusedAssets();
  static void CollectGarbage();
  static void UseOneHeap();
  static void Clear();

  // The cache itself; templates loaded asynchronously join it too.
  static std::shared_ptr<void> Find(const std::string& name, std::type_index type);
  static void Store(const std::string& name, std::type_index type, std::shared_ptr<void> asset);

 private:
  static bool ValidName(const std::string& name);
};

}  // namespace engine
