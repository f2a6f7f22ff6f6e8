#pragma once
// Where voices play. The SDL_mixer device when the machine has audio output; otherwise (no
// device, or SDL's "dummy" driver, which discards sound) the null device, announced with one log
// line. The null device plays nothing but records every play, stop and volume change, and keeps
// a voice playing for its clip's length in game time, so tests can assert sound behaviour.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = uint64_t;  // 0 = none

struct PlayRequest {
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1;      // final gain 0..1, after the source's volume and its mixer group
  bool oneShot = false;
  std::string source;    // the source's object name, for the record
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual VoiceId Play(const PlayRequest& r) = 0;  // 0 when it cannot play
  virtual void Stop(VoiceId v) = 0;
  virtual void SetVolume(VoiceId v, float volume) = 0;
  virtual bool IsPlaying(VoiceId v) const = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual bool isNull() const = 0;

  // The process's device, opened on first use.
  static AudioDevice& Get();
  // Switches to a fresh null device (tests; also what Get falls back to).
  static class NullAudioDevice& UseNull();
  // Closes the device; the next Get opens one again.
  static void Close();
};

class NullAudioDevice final : public AudioDevice {
 public:
  enum class Kind { Play, Stop, Volume };
  struct Event {
    Kind kind;
    std::string clip;  // clip name
    float volume;
    bool loop;
    bool oneShot;
    std::string source;
    float time;        // game time of the event
    VoiceId voice;
  };

  VoiceId Play(const PlayRequest& r) override;
  void Stop(VoiceId v) override;
  void SetVolume(VoiceId v, float volume) override;
  bool IsPlaying(VoiceId v) const override;
  void SetPaused(bool) override {}
  bool isNull() const override { return true; }

  const std::vector<Event>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  // Events of one kind, optionally for one clip name.
  std::vector<Event> Find(Kind k, const std::string& clip = {}) const;
  // Clip names of the voices playing now.
  std::vector<std::string> PlayingClips() const;

 private:
  struct Voice {
    VoiceId id;
    std::string clip;
    float volume;
    bool loop;
    float endTime;
  };
  const Voice* FindVoice(VoiceId v) const;
  std::vector<Voice> voices_;
  std::vector<Event> events_;
  VoiceId next_ = 1;
};

}  // namespace engine
