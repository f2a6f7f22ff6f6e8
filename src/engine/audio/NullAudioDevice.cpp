/*
 * Plays nothing, but keeps a list of voices and a record of play, stop and volume events stamped
 * with world time. No tick is needed: a voice ends once the clock reaches its stored end time, and
 * IsPlaying, Stop and PlayingClips all rest on that comparison.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {
// With no current world the clock reads 0.
float Now() { return World::Current() ? World::Current()->time() : 0.0f; }
}  // namespace

VoiceId NullAudioDevice::Play(const PlayRequest& r) {
  if (!r.clip) return 0;
  float now = Now();
  VoiceId id = next_++;
  // Finished voices are forgotten here rather than on a timer: nothing else needs them.
  std::erase_if(voices_, [now](const Voice& v) { return !v.loop && now >= v.endTime; });
  // A 1.5 second clip played at time 10 ends at 11.5; looping voices ignore the end time.
  voices_.push_back({id, r.clip->name(), r.volume, r.loop, now + r.clip->length()});
  events_.push_back({Kind::Play, r.clip->name(), r.volume, r.loop, r.oneShot, r.source, now, id});
  return id;
}

const NullAudioDevice::Voice* NullAudioDevice::FindVoice(VoiceId v) const {
  for (auto& x : voices_)
    if (x.id == v) return &x;
  return nullptr;
}

void NullAudioDevice::Stop(VoiceId v) {
  const Voice* x = FindVoice(v);
  if (!x || !IsPlaying(v)) return;
  // Recorded before the erase, because x points into voices_.
  events_.push_back({Kind::Stop, x->clip, x->volume, x->loop, false, {}, Now(), v});
  std::erase_if(voices_, [v](const Voice& y) { return y.id == v; });
}

void NullAudioDevice::SetVolume(VoiceId v, float volume) {
  for (auto& x : voices_)
    if (x.id == v && x.volume != volume) {
      x.volume = volume;
      events_.push_back({Kind::Volume, x.clip, volume, x.loop, false, {}, Now(), v});
    }
}

bool NullAudioDevice::IsPlaying(VoiceId v) const {
  const Voice* x = FindVoice(v);
  return x && (x->loop || Now() < x->endTime);
}

std::vector<NullAudioDevice::Event> NullAudioDevice::Find(Kind k, const std::string& clip) const {
  std::vector<Event> out;
  // An empty clip name matches every clip.
  for (auto& e : events_)
    if (e.kind == k && (clip.empty() || e.clip == clip)) out.push_back(e);
  return out;
}

std::vector<std::string> NullAudioDevice::PlayingClips() const {
  std::vector<std::string> out;
  for (auto& v : voices_)
    if (IsPlaying(v.id)) out.push_back(v.clip);
  return out;
}

}  // namespace engine
