#pragma once
// The game scene's sound front: the music, effects, fill-effects and voice sources, the game's
// named clips, the background music chosen two seconds (real time) after the scene starts, and
// the sound and music switches of the settings panel, which live in memory only and are on at
// every scene start. Effects are silenced by the sound switch; voices are not.
//
//   AudioManager::Ins()->PlaySoundSFX(AudioManager::Ins()->ButtonClick);
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioManager : public engine::Component {
 public:
  using Clip = engine::AudioClipRef;

  // The first of the scene's game-sounds components; null when the scene has none.
  static AudioManager* Ins() { return ins.get(); }

  engine::Ref<engine::AudioSource> SourceBGM;
  engine::Ref<engine::AudioSource> SourceSFX;
  engine::Ref<engine::AudioSource> SourceSFXFill;
  engine::Ref<engine::AudioSource> SourceVoice;
  Clip BGM;  // chosen at start
  Clip BGMDefault;
  Clip DrawLine;
  Clip FillColor;
  Clip ButtonClick;
  Clip ButtonPickColor;
  Clip Color_StepComplete;
  Clip Draw_StepComplete;
  Clip LevelComplete;
  bool CanPlaySound = true;
  bool CanPlayMusic = true;

  // One-shots over what the source plays; nothing while the sound switch is off or without a
  // clip or source. aus defaults to SourceSFX / SourceSFXFill / SourceVoice.
  void PlaySoundSFX(const Clip& clip, engine::AudioSource* aus = nullptr);
  void PlaySoundSFXFill(const Clip& clip, engine::AudioSource* aus = nullptr);
  void PlaySoundVoice(const Clip& clip, engine::AudioSource* aus = nullptr);  // not silenced by the switch
  void PlayMusic(const Clip& music, bool canLoop);
  void StopPlayMusic();
  void PauseMusic();   // volume 0
  void ResumeMusic();  // volume 0.5
  void StopPlayVfx();
  void StopPlayVfxFill();
  void StopPlayVoice();

  // The settings panel's switches. Sound off also cuts the effects playing; music off mutes the
  // running music (volume 0) and on brings it back at 0.4.
  void SetCanPlaySound(bool on);
  void SetCanPlayMusic(bool on);

  static constexpr float kMusicOnVolume = 0.4f;
  static constexpr float kStartMusicDelay = 2.0f;  // seconds of real time

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine PlayBGMAfterStart();
  void PlayOneShot(const Clip& clip, engine::AudioSource* aus, engine::AudioSource* fallback);

  static inline engine::Ref<AudioManager> ins;
};
