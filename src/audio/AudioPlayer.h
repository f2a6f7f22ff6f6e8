#pragma once
// The framework's pooled audio player: plays clips as sounds or music on a pool of voices that
// only grows, keeps the playing sounds and music in separate start-ordered lists, sends them to
// two mixer groups, calls back when a non-looping clip has played its length, and stops what is
// playing when a scene is left (as the "Audio setting" asset says).
//
// Made on first Instance() from the "Audio player" template under the scene-independent relay, so
// it survives scene loads. Every voice is in exactly one of the idle list and the two playing
// lists; a voice taken back to idle never calls its callback.
//
// The template carries the AudioPlayer with its two mixers and output groups, for example
//   "audioMixer": [{"$mixer": "Audio/SoundMixer"}, {"$mixer": "Audio/MusicMixer"}],
//   "audioMixerGroups": [{"$mixerGroup": "Audio/SoundMixer:Sound"}, {"$mixerGroup": "Audio/MusicMixer:Music"}]
// where the first mixer exposes "SoundVol" and the second "MusicVol". Without the template the
// player is made bare (logged) and plays without groups.
//
//   AudioPlayer::Instance()->PlaySound(clip, false, false, [] { ... }, true);
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/AudioSetting.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VXO::Audio {

class AudioPlayer : public engine::Component {
 public:
  using Clip = engine::AudioClipRef;
  using Done = std::function<void()>;

  // The player, set up on first use in the running world; null only when no world runs.
  static AudioPlayer* Instance();
  static void Setup();
  // The scene loader calls this as a scene change starts: stops the sounds and the music the
  // "Audio setting" says to stop. Nothing happens while no player has been made.
  static void OnBeforeExitScene();

  void PlaySound(const Clip& clip, bool loop = false, bool stopAllSound = false, Done onDone = {},
                 bool ignoreIfPlaying = false);
  void PlayMusic(const Clip& clip, bool loop = false, bool stopAllMusic = false, Done onDone = {},
                 bool ignoreIfPlaying = false);
  // Starts one voice; a non-looping clip calls onDone after its length in game time.
  void PlayAud(Audio* aud, const Clip& clip, bool loop, Done onDone);
  // An idle voice (made when none is idle), routed to the sound or the music group.
  Audio* GetAvailableAudio(bool isSound);

  void StopSoundList();
  void StopMusicList();
  void StopSound(const std::string& name);
  void StopSound(const Clip& clip);
  void StopMusic(const std::string& name);
  void StopMusic(const Clip& clip);
  bool CheckSoundPlay(const Clip& clip) const;
  bool CheckMusicPlay(const Clip& clip) const;
  // Silences the voice and returns it to the idle list; its callback is never called.
  void RemoveAudio(Audio* audio);

  // Linear gain 0..1 to the exposed "SoundVol" / "MusicVol" in decibels (20 log10); 0 silences.
  void ChangeSoundVol(float value);
  void ChangeMusicVol(float value);

  const AudioSetting& setting() const { return *setting_; }
  const std::vector<Audio*>& listCurrentSound() const { return listCurrentSound_; }
  const std::vector<Audio*>& listCurrentMusic() const { return listCurrentMusic_; }
  const std::vector<Audio*>& listAvailableAud() const { return listAvailableAud_; }
  // Every voice ever made: the pool's size.
  size_t VoiceCount() const { return voices_.size(); }

  std::vector<engine::AudioMixerRef> audioMixer;            // [0] "SoundVol", [1] "MusicVol"
  std::vector<engine::AudioMixerGroupRef> audioMixerGroups;  // [0] sounds, [1] music

  void Fields(engine::FieldVisitor& v) override;
  void OnDestroy() override;

 private:
  void Play(std::vector<Audio*>& list, bool isSound, const Clip& clip, bool loop, bool stopAll, Done onDone,
            bool ignoreIfPlaying);
  void StopList(std::vector<Audio*>& list);
  void StopByName(std::vector<Audio*>& list, const std::string& name);
  static bool Playing(const std::vector<Audio*>& list, const Clip& clip);
  void SetVolume(size_t mixer, const char* parameter, float value);

  static engine::Ref<AudioPlayer> instance;
  std::shared_ptr<AudioSetting> setting_ = std::make_shared<AudioSetting>();
  std::vector<Audio*> listCurrentSound_;
  std::vector<Audio*> listCurrentMusic_;
  std::vector<Audio*> listAvailableAud_;
  std::deque<Audio> voices_;  // owns every voice; a deque keeps their addresses
};

}  // namespace VXO::Audio
