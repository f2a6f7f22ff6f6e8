/*
 * Starts voices on the audio device and keeps their ids, so that they can be stopped and their
 * volume followed. Play and PlayOneShot go through Start, which asks the device for a voice.
 * Refresh later compares the heard volume with the one last sent and forgets voices that have
 * ended. Enabling registers the source with the audio system, while disabling or destroying it
 * stops its voices and removes it again.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"

namespace engine {

ENGINE_COMPONENT(AudioSource);

float AudioSource::Heard(float scale) const {
  if (mute) return 0;
  float g = outputAudioMixerGroup ? outputAudioMixerGroup->Gain() : 1.0f;
  // Volume 0.5, scale 1 and a group gain of 0.1 give 0.05. A scale of 4 at gain 1 would give 2 and
  // is cut to 1.
  return std::clamp(volume_ * scale * g, 0.0f, 1.0f);
}

// Gives 0 when there is no clip, the source is disabled or the device cannot play.
VoiceId AudioSource::Start(const AudioClipRef& c, bool looping, float scale, bool oneShot) {
  if (!c) return 0;
  if (!isActiveAndEnabled()) {
    Log::Warningf("Audio source on '{}' is disabled and cannot play '{}'", name(), c->name());
    return 0;
  }
  PlayRequest r{c.shared(), looping, Heard(scale), oneShot, name()};
  return AudioDevice::Get().Play(r);
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  Refresh();
}

void AudioSource::Play() {
  // The old voice stops even if the new one cannot start.
  if (main_.id) AudioDevice::Get().Stop(main_.id);
  main_ = {Start(clip, loop, 1, false), 1, Heard(1)};
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
  if (VoiceId id = Start(c, false, volumeScale, true)) oneShots_.push_back({id, volumeScale, Heard(volumeScale)});
}

AudioSource::~AudioSource() { Stop(); }

void AudioSource::Stop() {
  // Returning early matters because Get opens the device on first use; a source that never played
  // should not cause that when destroyed.
  if (!main_.id && oneShots_.empty()) return;
  auto& d = AudioDevice::Get();
  if (main_.id) d.Stop(main_.id);
  for (auto& v : oneShots_) d.Stop(v.id);
  main_ = {};
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  auto& d = AudioDevice::Get();
  if (main_.id && d.IsPlaying(main_.id)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const Voice& v) { return d.IsPlaying(v.id); });
}

void AudioSource::Refresh() {
  auto& d = AudioDevice::Get();
  auto apply = [&](Voice& v) {
    float h = Heard(v.scale);
    // The device is called only on a change, which also keeps the null device's event list short.
    if (h != v.applied) {
      d.SetVolume(v.id, h);
      v.applied = h;
    }
  };
  if (main_.id) {
    if (d.IsPlaying(main_.id)) apply(main_);
    else main_ = {};
  }
  std::erase_if(oneShots_, [&](const Voice& v) { return !d.IsPlaying(v.id); });
  for (auto& v : oneShots_) apply(v);
}

void AudioSource::OnEnable() {
  world().GetSystem<AudioSystem>().Add(this);
  registered_ = true;
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (registered_) world().GetSystem<AudioSystem>().Remove(this);
  registered_ = false;
}

void AudioSource::OnDestroy() {
  Stop();
  // The flag prevents a second removal when OnDisable has already run.
  if (registered_) {
    if (auto* s = world().FindSystem<AudioSystem>()) s->Remove(this);
  }
  registered_ = false;
}

void AudioSource::Fields(FieldVisitor& v) {
  v("clip", clip);
  v("outputAudioMixerGroup", outputAudioMixerGroup);
  v("loop", loop);
  v("playOnAwake", playOnAwake);
  v("mute", mute);
  v("volume", volume_);
  // Loading writes the field directly, bypassing the clamp in SetVolume.
  volume_ = std::clamp(volume_, 0.0f, 1.0f);
}

}  // namespace engine
