#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

std::mutex gMutex;
std::map<std::string, std::shared_ptr<AudioClip>> gClips;

// Only the header is needed for the length; the device decodes the samples itself.
std::shared_ptr<AudioClip> ReadClip(const std::string& path) {
  std::string full = Paths::ResourcesRoot() + "/" + path;
  SDL_AudioSpec spec{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(full.c_str(), &spec, &buf, &len)) {
    Log::Errorf("Audio clip '{}' cannot be loaded: {}", path, SDL_GetError());
    return nullptr;
  }
  SDL_FreeWAV(buf);
  int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  if (frameBytes <= 0 || spec.freq <= 0) {
    Log::Errorf("Audio clip '{}' has an unusable format", path);
    return nullptr;
  }
  return std::make_shared<AudioClip>(path, float(double(len) / frameBytes / spec.freq));
}

}  // namespace

std::string AudioClip::name() const {
  std::string n = path_.substr(path_.find_last_of('/') + 1);
  auto dot = n.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? n : n.substr(0, dot);
}

std::shared_ptr<AudioClip> ClipCache::Load(const std::string& path) {
  std::lock_guard lock(gMutex);
  if (auto it = gClips.find(path); it != gClips.end()) return it->second;
  auto clip = ReadClip(path);
  if (clip) gClips[path] = clip;
  return clip;
}

bool ClipCache::Contains(const std::string& path) {
  std::lock_guard lock(gMutex);
  return gClips.count(path) != 0;
}

std::vector<std::string> ClipCache::Unused() {
  std::lock_guard lock(gMutex);
  std::vector<std::string> out;
  for (auto& [p, c] : gClips)
    if (c.use_count() == 1) out.push_back(p);
  return out;
}

size_t ClipCache::DropUnused() {
  std::lock_guard lock(gMutex);
  size_t n = std::erase_if(gClips, [](auto& e) { return e.second.use_count() == 1; });
  return n;
}

void ClipCache::Clear() {
  std::lock_guard lock(gMutex);
  gClips.clear();
}

namespace {
struct ClipSlot final : AssetSlot {
  std::shared_ptr<AudioClip>& clip;
  explicit ClipSlot(std::shared_ptr<AudioClip>& c) : clip(c) {}
  const char* Kind() const override { return "$clip"; }
  std::string Path() const override { return clip ? clip->path() : std::string(); }
  bool SetPath(const std::string& path) override {
    if (path.empty()) {
      clip.reset();
      return true;
    }
    auto c = ClipCache::Load(path);
    if (!c) return false;
    clip = std::move(c);
    return true;
  }
};
}  // namespace

void AudioClipRef::VisitField(FieldVisitor& v, const char* name) {
  ClipSlot slot(clip_);
  v.Asset(name, slot);
}

}  // namespace engine
