// The SDL_mixer device and the choice between it and the null device.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

constexpr int kMaxChannels = 256;

int ToMixVolume(float v) { return std::clamp(int(v * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME); }

class MixerAudioDevice final : public AudioDevice {
 public:
  MixerAudioDevice() { Mix_AllocateChannels(channels_); }
  ~MixerAudioDevice() override {
    Mix_HaltChannel(-1);
    owners_.clear();
    Mix_CloseAudio();
  }

  VoiceId Play(const PlayRequest& r) override {
    Mix_Chunk* chunk = ChunkOf(r.clip);
    if (!chunk) return 0;
    int ch = Mix_PlayChannel(-1, chunk, r.loop ? -1 : 0);
    if (ch < 0 && channels_ < kMaxChannels) {
      channels_ *= 2;
      Mix_AllocateChannels(channels_);
      ch = Mix_PlayChannel(-1, chunk, r.loop ? -1 : 0);
    }
    if (ch < 0) {
      Log::Warningf("Audio: cannot play '{}': {}", r.clip->name(), Mix_GetError());
      return 0;
    }
    Mix_Volume(ch, ToMixVolume(r.volume));
    VoiceId id = next_++;
    owners_[ch] = {id, r.clip};  // holds the clip (and its samples) while the channel uses it
    return id;
  }

  void Stop(VoiceId v) override {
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

  static Mix_Chunk* ChunkOf(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return nullptr;
    if (!clip->deviceData) {
      std::string full = ClipCache::FileOf(clip->path());
      Mix_Chunk* c = Mix_LoadWAV(full.c_str());
      if (!c) {
        Log::Errorf("Audio clip '{}' cannot be decoded: {}", clip->path(), Mix_GetError());
        return nullptr;
      }
      clip->deviceData = std::shared_ptr<void>(c, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
    }
    return static_cast<Mix_Chunk*>(clip->deviceData.get());
  }

  int channels_ = 16;
  std::unordered_map<int, Owner> owners_;
  VoiceId next_ = 1;
};

std::unique_ptr<AudioDevice>& Device() {
  static std::unique_ptr<AudioDevice> d;
  return d;
}

std::unique_ptr<AudioDevice> OpenDevice() {
  std::string why;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
  } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    why = Mix_GetError();
  } else if (const char* drv = SDL_GetCurrentAudioDriver(); drv && std::strcmp(drv, "dummy") == 0) {
    Mix_CloseAudio();
    why = "the dummy driver discards sound";
  } else {
    return std::make_unique<MixerAudioDevice>();
  }
  Log::Infof("No audio device ({}); sounds are recorded, not heard", why);
  return std::make_unique<NullAudioDevice>();
}

}  // namespace

AudioDevice& AudioDevice::Get() {
  auto& d = Device();
  if (!d) d = OpenDevice();
  return *d;
}

void AudioDevice::Close() { Device().reset(); }

NullAudioDevice& AudioDevice::UseNull() {
  auto n = std::make_unique<NullAudioDevice>();
  NullAudioDevice& ref = *n;
  Device() = std::move(n);
  return ref;
}

}  // namespace engine
