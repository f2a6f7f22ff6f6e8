/*
 * Holds a process-wide cache of loaded assets by name and type, reached under one mutex. Entries
 * are untyped shared pointers, so a caller must cast back to the type it asked with. The cache's
 * own reference keeps an asset alive until UnloadUnusedAssets finds no other holder or Clear
 * empties the map.
 */
#include "engine/assets/Resources.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <map>
#include <mutex>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Paths.h"
#include "engine/render/SpriteCache.h"

namespace engine {
namespace {

// A settings asset and a template may share a name; they are different files.
using Key = std::pair<std::string, std::type_index>;
std::mutex gMutex;
std::map<Key, std::shared_ptr<void>>& Cache() {
  static std::map<Key, std::shared_ptr<void>> c;
  return c;
}

}  // namespace

bool Resources::ValidName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
    Log::Errorf("Resources: '{}' is not a name inside the resource folder", name);
    return false;
  }
  return true;
}

std::string Resources::SettingsFile(const std::string& name) { return Paths::ResourcesRoot() + "/" + name + ".asset.json"; }

std::shared_ptr<void> Resources::Find(const std::string& name, std::type_index type) {
  std::lock_guard lock(gMutex);
  auto it = Cache().find(Key(name, type));
  return it == Cache().end() ? nullptr : it->second;
}

void Resources::Store(const std::string& name, std::type_index type, std::shared_ptr<void> asset) {
  std::lock_guard lock(gMutex);
  Cache().insert_or_assign(Key(name, type), std::move(asset));
}

bool Resources::IsLoaded(const std::string& name) {
  std::lock_guard lock(gMutex);
  for (auto& [k, v] : Cache())
    if (k.first == name) return true;
  return false;
}

size_t Resources::UnloadUnusedAssets() {
  size_t n;
  {
    // A use count of 1 means only the cache holds the asset; under the lock, Find cannot hand out
    // another reference meanwhile. Destructors run here with gMutex held, so they must not call
    // back into the cache.
    std::lock_guard lock(gMutex);
    // Templates go first: they hold the sprites and clips they name.
    n = std::erase_if(Cache(), [](auto& e) { return e.second.use_count() == 1; });
  }
  n += SpriteCache::DropUnused();
  n += ClipCache::DropUnused();
  n += MixerCache::DropUnused();
  return n;
}

void Resources::CollectGarbage() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void Resources::UseOneHeap() {
#if defined(__GLIBC__)
  // With one arena all threads share a heap, which costs some contention but leaves less freed
  // memory stranded. Blocks of 262144 bytes or more are mapped on their own and return to the
  // system when freed.
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
}

void Resources::Clear() {
  std::lock_guard lock(gMutex);
  Cache().clear();
}

}  // namespace engine
