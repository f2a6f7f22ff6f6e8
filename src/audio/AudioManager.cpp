/*
 * Plays the game scene's music, effects and voices through four assigned sources. The first
 * component to awake registers itself as the shared instance, and Start launches a routine that
 * picks and starts the music after a delay. Two switches gate playback: the sound switch is read
 * at each effect, the music switch when music is started.
 */
#include "audio/AudioManager.h"

#include "data/DataLevel.h"
#include "data/DataStatusGame.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

ENGINE_COMPONENT(AudioManager);

// The first instance wins; a later one removes its whole object and leaves the registration alone.
void AudioManager::Awake() {
  if (ins && ins.get() != this) {
    // Destroying an object inside its own Awake would free it under the caller: it goes inactive
    // now and away at the end of the frame.
    gameObject()->SetActive(false);
    world().Destroy(gameObject());
    return;
  }
  ins = this;
  CanPlaySound = true;
  CanPlayMusic = true;
}

void AudioManager::OnDestroy() {
  // A discarded duplicate also ends up here and must not clear the first one's registration.
  if (ins.raw() == this) ins.reset();
}

void AudioManager::Start() {
  BGM = {};
  // Every scene start resets the choice to 1, so the routine below takes the first variant unless
  // something changes the id during the delay.
  if (DataStatusGame* data = DataStatusGame::Instance()) data->LocalData().IdBGM() = 1;
  StartRoutine(PlayBGMAfterStart());
}

engine::Routine AudioManager::PlayBGMAfterStart() {
  co_await engine::SecondsRealtime{kStartMusicDelay};
  DataStatusGame* data = DataStatusGame::Instance();
  int32_t id = data ? data->LocalData().IdBGM() : 0;
  if (id == 1 || id == 2) {
    // A catalogue without that variant (or no catalogue, logged by the loader) leaves the default.
    DataLevel* catalogue = DataLevel::Ins();
    // Ids count from 1 and the array from 0: id 2 needs at least two entries and takes BGM[1].
    if (catalogue && size_t(id) <= catalogue->BGM.size()) BGM = catalogue->BGM[size_t(id) - 1];
  } else {
    engine::Log::Info("do not setup A/B test BGM");
  }
  PlayMusic(BGM ? BGM : BGMDefault, true);
}

// The caller's source takes precedence over the fallback.
void AudioManager::PlayOneShot(const Clip& clip, engine::AudioSource* aus, engine::AudioSource* fallback) {
  engine::AudioSource* s = aus ? aus : fallback;
  if (!clip || !s) return;
  s->PlayOneShot(clip);
}

void AudioManager::PlaySoundSFX(const Clip& clip, engine::AudioSource* aus) {
  if (CanPlaySound) PlayOneShot(clip, aus, SourceSFX.get());
}

void AudioManager::PlaySoundSFXFill(const Clip& clip, engine::AudioSource* aus) {
  if (CanPlaySound) PlayOneShot(clip, aus, SourceSFXFill.get());
}

void AudioManager::PlaySoundVoice(const Clip& clip, engine::AudioSource* aus) { PlayOneShot(clip, aus, SourceVoice.get()); }

void AudioManager::PlayMusic(const Clip& music, bool canLoop) {
  engine::AudioSource* s = SourceBGM.get();
  // A request made while music is off is dropped, not kept for later; the source keeps its old
  // clip.
  if (!CanPlayMusic || !s || !music) return;
  s->clip = music;
  s->loop = canLoop;
  s->Play();
}

void AudioManager::StopPlayMusic() {
  if (auto* s = SourceBGM.get()) s->Stop();
}

// The source isn't stopped, so the track runs on silently and is heard again further along.
void AudioManager::PauseMusic() {
  if (auto* s = SourceBGM.get()) s->SetVolume(0);
}

void AudioManager::ResumeMusic() {
  if (auto* s = SourceBGM.get()) s->SetVolume(0.5f);
}

void AudioManager::StopPlayVfx() {
  if (auto* s = SourceSFX.get()) s->Stop();
}

void AudioManager::StopPlayVfxFill() {
  if (auto* s = SourceSFXFill.get()) s->Stop();
}

void AudioManager::StopPlayVoice() {
  if (auto* s = SourceVoice.get()) s->Stop();
}

void AudioManager::SetCanPlaySound(bool on) {
  CanPlaySound = on;
  if (!on) StopPlayVfx();
}

// Changes the volume rather than stopping, so switching on again needs no new Play.
void AudioManager::SetCanPlayMusic(bool on) {
  CanPlayMusic = on;
  if (auto* s = SourceBGM.get()) s->SetVolume(on ? kMusicOnVolume : 0.0f);
}

// BGM is left out because it is chosen at run time.
void AudioManager::Fields(engine::FieldVisitor& v) {
  v("SourceBGM", SourceBGM);
  v("SourceSFX", SourceSFX);
  v("SourceSFXFill", SourceSFXFill);
  v("SourceVoice", SourceVoice);
  v("BGMDefault", BGMDefault);
  v("DrawLine", DrawLine);
  v("FillColor", FillColor);
  v("ButtonClick", ButtonClick);
  v("ButtonPickColor", ButtonPickColor);
  v("Color_StepComplete", Color_StepComplete);
  v("Draw_StepComplete", Draw_StepComplete);
  v("LevelComplete", LevelComplete);
}
