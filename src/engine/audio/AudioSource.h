#pragma once
// A component that plays clips: one main clip (Play, optionally looping) and any number of
// overlapping one-shots (PlayOneShot). Stop cuts everything the source plays, one-shots
// included. The heard volume is the source's volume times its output mixer group's gain, kept
// up to date as mixer parameters change. A disabled source plays nothing and is silenced.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClipRef clip;
  AudioMixerGroupRef outputAudioMixerGroup;
  bool loop = false;
  bool playOnAwake = false;  // plays the clip each time the source is enabled
  bool mute = false;
  ~AudioSource() override;  // a world torn down without callbacks still silences its sources

  float volume() const { return volume_; }
  void SetVolume(float v);  // clamped to 0..1, applied at once to what is playing

  void Play();
  void PlayOneShot(const AudioClipRef& c, float volumeScale = 1);
  void Stop();
  // True while the main clip or any one-shot is still sounding.
  bool isPlaying() const;

  // Re-applies the heard volume and forgets finished voices; the audio system calls it each frame.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& v) override;

 private:
  struct Voice {
    VoiceId id = 0;
    float scale = 1;
    float applied = -1;
  };
  float Heard(float scale) const;
  VoiceId Start(const AudioClipRef& c, bool loop, float scale, bool oneShot);
  float volume_ = 1;
  Voice main_;
  std::vector<Voice> oneShots_;
  bool registered_ = false;
};

}  // namespace engine
