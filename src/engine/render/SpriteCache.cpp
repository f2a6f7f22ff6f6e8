/*
 * Loads PNG pictures into sprites and shares them through a map keyed by normalised relative path.
 * A load looks in that map, then checks the file against a second map of refused ones, and only
 * then reads and decodes it. One mutex guards both maps; it is not held while a file is read and
 * decoded, so other threads can use the cache meanwhile.
 */
#include "engine/render/SpriteCache.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
// Loads may come from the asset loader's worker thread.
std::mutex gMutex;
std::map<std::string, std::shared_ptr<Sprite>>& Entries() {
  static std::map<std::string, std::shared_ptr<Sprite>> e;
  return e;
}

// Files read but refused, with the size and time they had then: a picture used by many objects
// is reported once, not once per reference.
struct Stamp {
  std::uintmax_t size;
  std::filesystem::file_time_type time;
  bool operator==(const Stamp&) const = default;
};
std::map<std::string, Stamp>& Refused() {
  static std::map<std::string, Stamp> r;
  return r;
}
// Empty when the size or time cannot be read; the error_code overloads report a missing file
// without throwing.
std::optional<Stamp> StampOf(const std::string& file) {
  std::error_code ec;
  Stamp s{std::filesystem::file_size(file, ec), {}};
  if (!ec) s.time = std::filesystem::last_write_time(file, ec);
  if (ec) return std::nullopt;
  return s;
}

// Makes "a" and "a.png" one key. The test is case-sensitive, so "a.PNG" becomes "a.PNG.png".
std::string Normalise(const std::string& path) {
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0) return path;
  return path + ".png";
}
}  // namespace

std::shared_ptr<Sprite> SpriteCache::Load(const std::string& rawPath) {
  if (rawPath.empty() || rawPath.find("..") != std::string::npos || rawPath.front() == '/') {
    Log::Errorf("Sprite path '{}' is not a path inside the resource folder", rawPath);
    return nullptr;
  }
  std::string path = Normalise(rawPath);
  {
    std::lock_guard lock(gMutex);
    if (auto it = Entries().find(path); it != Entries().end()) return it->second;
  }
  std::string file = Paths::ResourcesRoot() + "/" + path;
  const std::optional<Stamp> stamp = StampOf(file);
  {
    std::lock_guard lock(gMutex);
    // Without a stamp there is nothing to compare, so the load goes on and tries the file.
    if (auto it = Refused().find(path); it != Refused().end() && stamp && it->second == *stamp) return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Errorf("Sprite '{}' not found ({})", path, file);
    return nullptr;
  }
  // Read at its size in one go: growing the buffer as it reads doubles it a dozen times.
  std::vector<uint8_t> bytes;
  if (stamp) {
    bytes.resize(size_t(stamp->size));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // If the file shrank after it was measured, fewer bytes arrive; this cuts off the zeros that
    // resize left at the end.
    bytes.resize(size_t(in.gcount()));
  } else {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto tex = Png::DecodeTexture(bytes, "Sprite '" + path + "'");
  if (!tex) {
    std::lock_guard lock(gMutex);
    if (stamp) Refused()[path] = *stamp;
    return nullptr;
  }
  tex->name = path;
  auto sprite = Sprite::Create(std::move(tex));
  sprite->path = path;
  std::lock_guard lock(gMutex);
  auto [it, inserted] = Entries().emplace(path, sprite);
  return it->second;  // another thread may have won the race; keep one copy
}

bool SpriteCache::Contains(const std::string& path) {
  std::lock_guard lock(gMutex);
  return Entries().count(Normalise(path)) > 0;
}

std::vector<std::string> SpriteCache::Paths() {
  std::lock_guard lock(gMutex);
  std::vector<std::string> out;
  for (auto& [k, v] : Entries()) out.push_back(k);
  return out;
}

std::vector<std::string> SpriteCache::Unused() {
  std::lock_guard lock(gMutex);
  std::vector<std::string> out;
  for (auto& [k, v] : Entries())
    if (v.use_count() == 1) out.push_back(k);
  return out;
}

size_t SpriteCache::DropUnused() {
  std::lock_guard lock(gMutex);
  size_t n = 0;
  for (auto it = Entries().begin(); it != Entries().end();) {
    // A count of one means only the map holds the sprite. Load copies entries out under this same
    // mutex, so it cannot hand out a new reference between this test and the erase.
    if (it->second.use_count() == 1) {
      it = Entries().erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

// Sprites already handed out live on with their holders. Forgetting the refusal as well lets the
// next Load try the file again even if its size and time are unchanged.
void SpriteCache::Drop(const std::string& path) {
  std::lock_guard lock(gMutex);
  Entries().erase(Normalise(path));
  Refused().erase(Normalise(path));
}

// Counts the pixel buffers in main memory at four bytes a pixel: a 256 by 256 picture adds
// 262,144.
size_t SpriteCache::Bytes() {
  std::lock_guard lock(gMutex);
  std::set<const Texture*> seen;
  size_t n = 0;
  for (auto& [k, v] : Entries())
    if (v->texture && seen.insert(v->texture.get()).second) n += v->texture->pixels().size();
  return n;
}

void SpriteCache::Clear() {
  std::lock_guard lock(gMutex);
  Entries().clear();
  Refused().clear();
}

}  // namespace engine
