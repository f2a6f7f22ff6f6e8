#pragma once
// The framework's sound catalogue, the settings asset "Audio global": clip arrays indexed by five
// enumerations, played as sounds through the pooled audio player, with plain and no-repeat random
// choice of a cheering voice. Loaded on first Instance() and kept for the process.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "audio/RandomNoRepeat.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/FieldVisitor.h"

namespace VXO::Audio {

enum class ActionOp { Btn = 0, Complete = 1, PopUp = 2, Correct = 3, Wrong = 4 };
enum class CharacterSpecialOp { BoyHooray = 0, GirlHooray = 1, BoyHowling = 2, GirlHowling = 3 };
enum class CheeringVoiceOp {
  Cool_B = 0, Cool_G = 1, WellDone_B = 2, WellDone_G = 3, Wonderful_B = 4, Wow_G = 5, SoCool_G = 6,
  Perfect_B = 7, SoInteresting_G = 8, YesYes_BG = 9, YoureGreat_B = 10, GreatJob_B = 11, ILikeIt_G = 12,
  Awesome_G = 13, GoodJob_G = 14, SoBeautiful_G = 15
};
enum class EmotionalVoiceOp { Hmm = 0, Laugh = 1, YummyYummy = 2, Zeee = 3 };
enum class CharacterSpeechOp { Hello = 0, Goodbye = 1, Thankiu_B = 2, Thankiu_G = 3 };

class AudioGlobal {
 public:
  using Clip = engine::AudioClipRef;
  using Done = std::function<void()>;

  // The catalogue; null, with the error logged, while the resource folder has no "Audio global".
  static AudioGlobal* Instance();
  // Forgets the loaded catalogue so the next Instance() loads it again.
  static void Unload();

  // Each plays one clip, not looping. An option beyond its array plays nothing (logged).
  void PlayActionSound(ActionOp option, bool stopAllSound = false, Done onDone = {}, bool ignoreIfPlaying = false);
  void PlayCharacterSpecialVoice(CharacterSpecialOp option, bool stopAllSound = false, Done onDone = {},
                                 bool ignoreIfPlaying = false);
  void PlayCheeringlVoice(CheeringVoiceOp option, bool stopAllSound = false, Done onDone = {},
                          bool ignoreIfPlaying = false);
  void PlayRandomCheeringVoice(bool stopAllSound = false, Done onDone = {}, bool ignoreIfPlaying = false);
  void PlayRandomNoRepeatCheeringVoice(bool stopAllSound = false, Done onDone = {}, bool ignoreIfPlaying = false);
  void PlayEmotionalVoice(EmotionalVoiceOp option, bool stopAllSound = false, Done onDone = {},
                          bool ignoreIfPlaying = false);
  void PlayCharacterSpeech(CharacterSpeechOp option, bool stopAllSound = false, Done onDone = {},
                           bool ignoreIfPlaying = false);

  std::vector<Clip> actionSounds;
  std::vector<Clip> characterSpecialVoices;
  std::vector<Clip> cheeringVoices;
  std::vector<Clip> emotionalVoices;
  std::vector<Clip> characterSpeechs;
  int32_t happyVoiceLength = 0;                      // set at load
  Common::RandomNoRepeat<Clip> cheeringVoiceRandom;  // built at load

  void Fields(engine::FieldVisitor& v) {
    v("actionSounds", actionSounds);
    v("characterSpecialVoices", characterSpecialVoices);
    v("cheeringVoices", cheeringVoices);
    v("emotionalVoices", emotionalVoices);
    v("characterSpeechs", characterSpeechs);
  }

 private:
  void Play(const std::vector<Clip>& clips, int index, const char* list, bool stopAllSound, Done onDone,
            bool ignoreIfPlaying);
  static std::shared_ptr<AudioGlobal> instance;
};

}  // namespace VXO::Audio
