/*
 * Plays sounds and music on a pool of audio sources that grows on demand. A voice is either idle
 * in listAvailableAud_ or listed as a current sound or current music; Play moves it out of the
 * pool, and the end of its clip or a stop call moves it back. Sounds and music share this code and
 * differ in their list, mixer group and volume parameter. The single player is created on first
 * use and needs a running world.
 */
#include "audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/delay/DelayCallMaster.h"
#include "common/util/DDOL.h"
#include "common/util/LoadSource.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace VXO::Audio {

ENGINE_COMPONENT(AudioPlayer);

engine::Ref<AudioPlayer> AudioPlayer::instance;

// Null when no world is running, so callers must check.
AudioPlayer* AudioPlayer::Instance() {
  Setup();
  return instance.get();
}

void AudioPlayer::Setup() {
  if (instance) return;
  engine::World* w = engine::World::Current();
  if (!w) {
    engine::Log::Error("AudioPlayer: no world is running");
    return;
  }
  Common::DDOL* relay = Common::DDOL::Instance();
  engine::Transform* parent = relay ? relay->transform() : nullptr;
  AudioPlayer* made = nullptr;
  if (auto prefab = Common::LoadSource::LoadObject<engine::Template>("Audio player")) {
    if (engine::Object* o = prefab->Instantiate(*w, parent)) {
      made = o->GetComponentInChildren<AudioPlayer>(true);
      // An instance without a player is removed, or it would stay in the world beside the fallback
      // made below.
      if (!made) w->Destroy(o);
    }
  }
  if (!made) {
    // Without the template the game still has its sounds, only without the two mixer groups.
    engine::Log::Error("AudioPlayer: the 'Audio player' template is missing or has no AudioPlayer; "
                       "sounds and music play without their mixer groups");
    made = w->CreateObject("Audio player", parent)->AddComponent<AudioPlayer>();
  }
  instance = made;
  // If the asset can't be loaded, the player keeps the setting it already has.
  if (auto s = Common::LoadSource::LoadObject<AudioSetting>("Audio setting")) made->setting_ = s;
}

void AudioPlayer::OnDestroy() {
  if (instance.raw() == this) instance.reset();
}

void AudioPlayer::OnBeforeExitScene() {
  // Reads the reference directly instead of calling Instance(), so leaving a scene doesn't create
  // a player just to silence it.
  AudioPlayer* player = instance.get();
  if (!player) return;
  if (player->setting_->IsStopSoundOnLoadScene()) player->StopSoundList();
  if (player->setting_->IsStopMusicOnLoadScene()) player->StopMusicList();
}

void AudioPlayer::PlaySound(const Clip& clip, bool loop, bool stopAllSound, Done onDone, bool ignoreIfPlaying) {
  Play(listCurrentSound_, true, clip, loop, stopAllSound, std::move(onDone), ignoreIfPlaying);
}

void AudioPlayer::PlayMusic(const Clip& clip, bool loop, bool stopAllMusic, Done onDone, bool ignoreIfPlaying) {
  Play(listCurrentMusic_, false, clip, loop, stopAllMusic, std::move(onDone), ignoreIfPlaying);
}

void AudioPlayer::Play(std::vector<Audio*>& list, bool isSound, const Clip& clip, bool loop, bool stopAll,
                       Done onDone, bool ignoreIfPlaying) {
  // Runs before the other checks, so a call without a clip still silences the list. It also means
  // that ignoreIfPlaying has no effect together with stopAll: the list is empty by then.
  if (stopAll) StopList(list);
  if (!clip) {
    engine::Log::Warningf("AudioPlayer: asked to play {} without a clip", isSound ? "a sound" : "music");
    return;
  }
  if (ignoreIfPlaying && Playing(list, clip)) return;
  Audio* aud = GetAvailableAudio(isSound);
  aud->Source()->clip = clip;
  // The new voice is not listed yet, so only the older voices of this clip stop.
  StopByName(list, clip->name());
  list.push_back(aud);
  // Runs when a non-looping clip has played out. The voice leaves the list and returns to the pool
  // before onDone, so the callback may start another sound and even get the same voice. The list
  // is captured by reference, so it must be one of the player's own members, never a local.
  PlayAud(aud, clip, loop, [this, aud, &list, onDone = std::move(onDone)] {
    aud->corou = {};  // this very routine is ending; RemoveAudio must not stop it
    std::erase(list, aud);
    RemoveAudio(aud);
    if (onDone) onDone();
  });
}

void AudioPlayer::PlayAud(Audio* aud, const Clip& clip, bool loop, Done onDone) {
  engine::AudioSource* s = aud ? aud->Source() : nullptr;
  if (!s || !clip) return;
  s->clip = clip;
  s->loop = loop;
  if (s->isPlaying()) s->Stop();
  s->Play();
  // A voice replayed in place must not call back for the clip it was playing before.
  if (aud->corou) StopRoutine(aud->corou);
  aud->corou = {};
  // A looping clip gets no routine: its onDone is dropped, and the voice stays listed until it is
  // stopped.
  if (!loop) aud->corou = StartRoutine(Common::DelayCallMaster::WaitAndDoIE(clip->length(), std::move(onDone)));
}

// Takes the voice that has been idle longest and adds a source only when none is idle. Three
// overlapping sounds create three voices; a fourth, started after one has ended, reuses that one.
Audio* AudioPlayer::GetAvailableAudio(bool isSound) {
  if (listAvailableAud_.empty()) {
    auto* src = gameObject()->AddComponent<engine::AudioSource>();
    src->playOnAwake = false;
    voices_.push_back(Audio{src, {}});
    // The lists hold raw pointers into voices_, so it must be a container whose push_back leaves
    // existing elements in place.
    listAvailableAud_.push_back(&voices_.back());
  }
  Audio* aud = listAvailableAud_.front();
  listAvailableAud_.erase(listAvailableAud_.begin());
  // A source taken off the player from outside is replaced, so a voice always has one.
  if (!aud->Source()) {
    aud->source = gameObject()->AddComponent<engine::AudioSource>();
    aud->source->playOnAwake = false;
  }
  // Group 0 is for sounds and 1 for music, so the order in the asset matters. A missing group
  // leaves the source without one.
  size_t group = isSound ? 0 : 1;
  aud->Source()->outputAudioMixerGroup =
      group < audioMixerGroups.size() ? audioMixerGroups[group] : engine::AudioMixerGroupRef{};
  return aud;
}

// Clearing the clip empties the voice's name, so an idle voice no longer matches a clip. The voice
// isn't taken off its current list here; each caller does that.
void AudioPlayer::RemoveAudio(Audio* audio) {
  if (!audio) return;
  if (engine::AudioSource* s = audio->Source()) {
    s->Stop();
    s->clip = {};
    s->outputAudioMixerGroup = {};
  }
  if (audio->corou) StopRoutine(audio->corou);
  audio->corou = {};
  // Returning a voice twice would hand it out twice.
  if (std::find(listAvailableAud_.begin(), listAvailableAud_.end(), audio) == listAvailableAud_.end())
    listAvailableAud_.push_back(audio);
}

// Stopping cancels the waiting routines, so the onDone of the stopped clips never runs. The same
// goes for StopByName.
void AudioPlayer::StopList(std::vector<Audio*>& list) {
  for (Audio* a : list) RemoveAudio(a);
  list.clear();
}

void AudioPlayer::StopByName(std::vector<Audio*>& list, const std::string& name) {
  // Matches are collected first because erasing from the list while looping over it would
  // invalidate the iterators.
  std::vector<Audio*> matching;
  for (Audio* a : list)
    if (a->NameClip() == name) matching.push_back(a);
  for (Audio* a : matching) {
    RemoveAudio(a);
    std::erase(list, a);
  }
}

// Compares names, so two different clips with the same name count as one.
bool AudioPlayer::Playing(const std::vector<Audio*>& list, const Clip& clip) {
  if (!clip) return false;
  const std::string name = clip->name();
  return std::any_of(list.begin(), list.end(), [&](Audio* a) { return a->NameClip() == name; });
}

void AudioPlayer::StopSoundList() { StopList(listCurrentSound_); }
void AudioPlayer::StopMusicList() { StopList(listCurrentMusic_); }
void AudioPlayer::StopSound(const std::string& name) { StopByName(listCurrentSound_, name); }
void AudioPlayer::StopSound(const Clip& clip) {
  if (clip) StopSound(clip->name());
}
void AudioPlayer::StopMusic(const std::string& name) { StopByName(listCurrentMusic_, name); }
void AudioPlayer::StopMusic(const Clip& clip) {
  if (clip) StopMusic(clip->name());
}
bool AudioPlayer::CheckSoundPlay(const Clip& clip) const { return Playing(listCurrentSound_, clip); }
bool AudioPlayer::CheckMusicPlay(const Clip& clip) const { return Playing(listCurrentMusic_, clip); }

void AudioPlayer::ChangeSoundVol(float value) { SetVolume(0, "SoundVol", value); }
void AudioPlayer::ChangeMusicVol(float value) { SetVolume(1, "MusicVol", value); }

// Converts a linear gain to decibels: 1 gives 0 dB, 0.5 about -6 and 0.1 gives -20. Mixer 0 holds
// the sound parameter and mixer 1 the music one; an absent mixer only logs a warning.
void AudioPlayer::SetVolume(size_t mixer, const char* parameter, float value) {
  if (mixer >= audioMixer.size() || !audioMixer[mixer]) {
    engine::Log::Warningf("AudioPlayer: no mixer holds '{}'", parameter);
    return;
  }
  // A gain of 0 is minus infinity decibels, which the mixer takes as silence; a value that is not
  // a number stays one and the mixer refuses it.
  float dB = value <= 0 ? -std::numeric_limits<float>::infinity() : 20.0f * std::log10(value);
  audioMixer[mixer]->SetFloat(parameter, dB);
}

// Both arrays are read by position, sounds first and music second.
void AudioPlayer::Fields(engine::FieldVisitor& v) {
  v("audioMixer", audioMixer);
  v("audioMixerGroups", audioMixerGroups);
}

}  // namespace VXO::Audio
