// The SDL_mixer device and the choice between it and the null device.
#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

// Ceiling for the doubling in Play, which goes 16, 32, 64, 128, 256.
constexpr int kMaxChannels = 256;

// Rounds to the nearest step, then clamps. With MIX_MAX_VOLUME at 128, 0.5 becomes int(64.5) = 64,
// and 1.5 is cut to 128.
int ToMixVolume(float v) { return std::clamp(int(v * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME); }

class MixerAudioDevice final : public AudioDevice {
 public:
  MixerAudioDevice() { Mix_AllocateChannels(channels_); }
  ~MixerAudioDevice() override {
    // Channels stop first, so none is reading samples when the owners let go of their clips. The
    // mixer closes last because dropping a clip may free its chunk.
    Mix_HaltChannel(-1);
    owners_.clear();
    Mix_CloseAudio();
  }

  VoiceId Play(const PlayRequest& r) override {
    Mix_Chunk* chunk = ChunkOf(r.clip);
    if (!chunk) return 0;
    // The first -1 asks for any free channel. The last argument counts repeats: -1 loops without
    // end, 0 plays once.
    int ch = Mix_PlayChannel(-1, chunk, r.loop ? -1 : 0);
    // A refusal is taken to mean that every channel is busy, so the pool doubles and the play is
    // tried once more.
    if (ch < 0 && channels_ < kMaxChannels) {
      channels_ *= 2;
      Mix_AllocateChannels(channels_);
      ch = Mix_PlayChannel(-1, chunk, r.loop ? -1 : 0);
    }
    if (ch < 0) {
      Log::Warningf("Audio: cannot play '{}': {}", r.clip->name(), Mix_GetError());
      return 0;
    }
    // A channel keeps the volume of its previous sound, so it is set for each play.
    Mix_Volume(ch, ToMixVolume(r.volume));
    // Channels are reused but ids are not. Overwriting the owner entry makes the channel's earlier
    // id unknown, so an old handle cannot touch the new sound.
    VoiceId id = next_++;
    owners_[ch] = {id, r.clip};  // holds the clip (and its samples) while the channel uses it
    return id;
  }

  void Stop(VoiceId v) override {
    // The test matters: SDL_mixer reads channel -1 as all channels, so an unknown id passed on
    // would silence everything.
    if (int ch = ChannelOf(v); ch >= 0) {
      Mix_HaltChannel(ch);
      owners_.erase(ch);
    }
  }
  void SetVolume(VoiceId v, float volume) override {
    if (int ch = ChannelOf(v); ch >= 0) Mix_Volume(ch, ToMixVolume(volume));
  }
  bool IsPlaying(VoiceId v) const override {
    int ch = ChannelOf(v);
    // The owner entry outlives a sound that ends by itself, so the mixer is asked as well. A
    // paused channel still counts as playing.
    return ch >= 0 && Mix_Playing(ch);
  }
  void SetPaused(bool paused) override {
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
  }
  bool isNull() const override { return false; }

 private:
  struct Owner {
    VoiceId id;
    std::shared_ptr<AudioClip> clip;
  };

  int ChannelOf(VoiceId v) const {
    for (auto& [ch, o] : owners_)
      if (o.id == v) return ch;
    return -1;
  }

  // Decodes a clip on its first play and keeps the chunk in the clip for later ones. A failure is
  // not remembered, so the next play tries and logs again.
  static Mix_Chunk* ChunkOf(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return nullptr;
    if (!clip->deviceData) {
      std::string full = ClipCache::FileOf(clip->path());
      Mix_Chunk* c = Mix_LoadWAV(full.c_str());
      if (!c) {
        Log::Errorf("Audio clip '{}' cannot be decoded: {}", clip->path(), Mix_GetError());
        return nullptr;
      }
      // The deleter travels with the untyped pointer, so the clip can free the chunk without
      // knowing its type.
      clip->deviceData = std::shared_ptr<void>(c, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
    }
    return static_cast<Mix_Chunk*>(clip->deviceData.get());
  }

  int channels_ = 16;
  std::unordered_map<int, Owner> owners_;
  // Starts at 1 because Play returns 0 for failure.
  VoiceId next_ = 1;
};

std::unique_ptr<AudioDevice>& Device() {
  static std::unique_ptr<AudioDevice> d;
  return d;
}

// While the device opens, the sound libraries underneath write their own complaints straight to
// stderr (one line per card and plug-in they try). They are held here: on success given back
// as they were, on failure folded into the game's one line.
class HeldStderr {
 public:
  HeldStderr() {
    // Text buffered earlier must reach the real stderr before the descriptor is switched.
    std::fflush(stderr);
    file_ = std::tmpfile();
    // A saved_ of -1 means stderr is not redirected, which turns Release into a no-op.
    saved_ = file_ ? dup(STDERR_FILENO) : -1;
    if (saved_ >= 0 && dup2(fileno(file_), STDERR_FILENO) < 0) {
      close(saved_);
      saved_ = -1;
    }
  }
  ~HeldStderr() { Release(); }
  // Puts stderr back and returns what was written meanwhile.
  std::string Release() {
    std::string said;
    if (saved_ < 0) return said;
    // Flush while the descriptor still points at the temporary file, or late text would escape to
    // the real stderr.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    // The redirected descriptor shares this file's offset, which now stands at the end of the
    // text.
    std::rewind(file_);
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, file_)) said.append(buf, n);
    std::fclose(file_);
    file_ = nullptr;
    return said;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

// "first line (and N more)" of what the libraries said; empty when they said nothing.
std::string Gist(const std::string& said) {
  // Blank lines are not counted: "a\n\nb\n" has two lines and gives "a (and 1 more lines)".
  std::string first;
  size_t lines = 0;
  size_t at = 0;
  while (at < said.size()) {
    size_t end = said.find('\n', at);
    if (end == std::string::npos) end = said.size();
    if (end > at) {
      if (lines == 0) first = said.substr(at, end - at);
      ++lines;
    }
    at = end + 1;
  }
  if (lines == 0) return {};
  return lines == 1 ? first : first + " (and " + std::to_string(lines - 1) + " more lines)";
}

std::unique_ptr<AudioDevice> OpenDevice() {
  std::string why;
  // Must exist before the first SDL call, since that call may already print.
  HeldStderr held;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
  } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    why = Mix_GetError();
  } else if (const char* drv = SDL_GetCurrentAudioDriver(); drv && std::strcmp(drv, "dummy") == 0) {
    // The dummy driver opens successfully, so it has to be closed again before falling back.
    Mix_CloseAudio();
    why = "the dummy driver discards sound";
  } else {
    const std::string said = held.Release();
    if (!said.empty()) std::fputs(said.c_str(), stderr);
    return std::make_unique<MixerAudioDevice>();
  }
  if (const std::string gist = Gist(held.Release()); !gist.empty()) why += "; the sound library said: " + gist;
  Log::Infof("No audio device ({}); sounds are recorded, not heard", why);
  return std::make_unique<NullAudioDevice>();
}

}  // namespace

AudioDevice& AudioDevice::Get() {
  auto& d = Device();
  // Opens on first use. After Close, the next call opens a device again.
  if (!d) d = OpenDevice();
  return *d;
}

void AudioDevice::Close() { Device().reset(); }

NullAudioDevice& AudioDevice::UseNull() {
  auto n = std::make_unique<NullAudioDevice>();
  // Taken before the move; the device itself stays where it is, so the reference holds until the
  // device is replaced or closed.
  NullAudioDevice& ref = *n;
  Device() = std::move(n);
  return ref;
}

}  // namespace engine
