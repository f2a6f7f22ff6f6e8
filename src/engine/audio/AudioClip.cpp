/*
 * Finds out how long a sound file lasts and shares the resulting clips through a cache keyed by
 * path. A load picks the file to read, takes the length from Ogg headers or from the size of the
 * WAV data, and stores the clip on success. The samples are not kept here. One mutex guards the
 * map, and the slot at the end lets object files name a clip by its path.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

std::mutex gMutex;
std::map<std::string, std::shared_ptr<AudioClip>> gClips;

bool IsFile(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

// Starts at the highest byte and shifts downwards: the bytes 44 AC 00 00 give 0xAC44, which is
// 44100. It handles up to 8 bytes and does not depend on the machine's byte order.
uint64_t LittleEndian(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// An Ogg Vorbis file's length: the sample rate from its identification header on the first page,
// the sample count from the granule position of its last page.
std::optional<float> OggLength(const std::string& full, std::string& why) {
  std::ifstream in(full, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
  // 58 bytes are the 27-byte page header, one segment size and the 30-byte identification packet,
  // so the fixed offsets read below stay inside the buffer.
  if (size < 58) {
    why = "too short for Ogg Vorbis";
    return std::nullopt;
  }
  std::string head(58, '\0');
  in.seekg(0);
  in.read(head.data(), std::streamsize(head.size()));
  auto* h = reinterpret_cast<const unsigned char*>(head.data());
  // One page header of 27 bytes with a single segment, then the packet: 1 "vorbis" version channels rate.
  if (std::memcmp(h, "OggS", 4) != 0 || h[26] != 1 || h[28] != 1 || std::memcmp(h + 29, "vorbis", 6) != 0) {
    why = "not an Ogg Vorbis file";
    return std::nullopt;
  }
  const uint64_t rate = LittleEndian(h + 40, 4);
  // An Ogg page is at most 65307 bytes long, so when the file ends with its last page, the final
  // 64 KB contain the start of that page.
  const std::streamoff tailSize = std::min<std::streamoff>(size, 65536);
  std::string tail(size_t(tailSize), '\0');
  in.seekg(size - tailSize);
  in.read(tail.data(), tailSize);
  const size_t last = tail.rfind("OggS");
  // The granule position takes 8 bytes from offset 6 of the page, hence the 14 bytes needed after
  // the match. Testing the stream here also catches a failed seek or read.
  if (!in || rate == 0 || last == std::string::npos || last + 14 > tail.size()) {
    why = "its last Ogg page is missing";
    return std::nullopt;
  }
  const uint64_t samples = LittleEndian(reinterpret_cast<const unsigned char*>(tail.data()) + last + 6, 8);
  if (samples == 0) {
    why = "it holds no samples";
    return std::nullopt;
  }
  // For example, 88200 samples at a rate of 44100 last 2 seconds.
  return float(double(samples) / double(rate));
}

// Only the header is needed for the length; the device decodes the samples itself.
std::shared_ptr<AudioClip> ReadClip(const std::string& path) {
  std::string full = ClipCache::FileOf(path);
  if (full.size() > 4 && full.compare(full.size() - 4, 4, ".ogg") == 0) {
    std::string why;
    auto length = OggLength(full, why);
    if (!length) Log::Errorf("Audio clip '{}' cannot be loaded: {}", path, why);
    return length ? std::make_shared<AudioClip>(path, *length) : nullptr;
  }
  SDL_AudioSpec spec{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(full.c_str(), &spec, &buf, &len)) {
    Log::Errorf("Audio clip '{}' cannot be loaded: {}", path, SDL_GetError());
    return nullptr;
  }
  SDL_FreeWAV(buf);
  // A frame is one sample for every channel: 16-bit stereo takes 4 bytes, so 176400 bytes at 44100
  // Hz are 44100 frames, or 1 second. The check below keeps the division from meeting a zero.
  int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  if (frameBytes <= 0 || spec.freq <= 0) {
    Log::Errorf("Audio clip '{}' has an unusable format", path);
    return nullptr;
  }
  return std::make_shared<AudioClip>(path, float(double(len) / frameBytes / spec.freq));
}

}  // namespace

std::string AudioClip::name() const {
  // Without a slash, npos + 1 wraps to 0 and the whole path is kept. A name whose only dot comes
  // first keeps it, as it would otherwise become empty.
  std::string n = path_.substr(path_.find_last_of('/') + 1);
  auto dot = n.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? n : n.substr(0, dot);
}

std::string ClipCache::FileOf(const std::string& path) {
  std::string full = Paths::ResourcesRoot() + "/" + path;
  // If the .ogg is not there either, the .wav path is returned and loading fails on that.
  if (full.size() > 4 && full.compare(full.size() - 4, 4, ".wav") == 0 && !IsFile(full)) {
    std::string ogg = full.substr(0, full.size() - 4) + ".ogg";
    if (IsFile(ogg)) return ogg;
  }
  return full;
}

std::shared_ptr<AudioClip> ClipCache::Load(const std::string& path) {
  // The lock is held while the file is read, so two threads asking for one clip read it once, and
  // other users of the cache wait meanwhile. The key is the path asked for, even when the .ogg
  // beside it was read.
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
  // A count of 1 means that the map is the sole owner. Load hands out clips under the same lock,
  // so the cache cannot give one a new holder between the test and the erase.
  size_t n = std::erase_if(gClips, [](auto& e) { return e.second.use_count() == 1; });
  return n;
}

void ClipCache::Clear() {
  std::lock_guard lock(gMutex);
  gClips.clear();
}

namespace {
// Holds a reference to the field's own pointer, so SetPath changes the field directly and the slot
// must not outlive it. An empty path clears the field, while a failed load leaves the old clip in
// place.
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
