/*
 * Loads the shared sound catalogue on demand and turns an enumeration value into a clip for the
 * audio player. The public play methods pass their array and index to one private Play, which
 * checks the range; only the no-repeat draw goes to the player directly, since it already holds a
 * clip. Callers start from Instance(), which also prepares the data for the random choices.
 */
#include "audio/AudioGlobal.h"

#include "audio/AudioPlayer.h"
#include "common/util/LoadSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace VXO::Audio {

std::shared_ptr<AudioGlobal> AudioGlobal::instance;

// A failed load isn't remembered: the next call tries again and logs again.
AudioGlobal* AudioGlobal::Instance() {
  if (instance) return instance.get();
  instance = Common::LoadSource::LoadObject<AudioGlobal>("Audio global");
  if (!instance) {
    engine::Log::Error("Create 'Audio global' in Resources.VXO => Scriptable Objects => Audio default");
    return nullptr;
  }
  // Both values are derived from cheeringVoices and aren't loaded fields, so code that changes
  // that array later must renew them too.
  instance->happyVoiceLength = int32_t(instance->cheeringVoices.size());
  instance->cheeringVoiceRandom = Common::RandomNoRepeat<Clip>(instance->cheeringVoices);
  return instance.get();
}

// Pointers obtained from Instance() earlier must not be used after this.
void AudioGlobal::Unload() { instance.reset(); }

void AudioGlobal::Play(const std::vector<Clip>& clips, int index, const char* list, bool stopAllSound, Done onDone,
                       bool ignoreIfPlaying) {
  // The sign is tested before the cast, which would turn a negative index into a huge one. A
  // refused call stops no sound and never runs onDone, so callers can't rely on the callback to
  // continue. GoodJob_G, value 14, needs at least 15 clips.
  if (index < 0 || size_t(index) >= clips.size()) {
    engine::Log::Errorf("Audio global: {} has no clip {} (it holds {})", list, index, clips.size());
    return;
  }
  if (AudioPlayer* p = AudioPlayer::Instance()) p->PlaySound(clips[size_t(index)], false, stopAllSound, std::move(onDone), ignoreIfPlaying);
}

// The enumeration value is the array index, so the order of clips in the asset must match the
// enumeration; the same holds for the other option methods.
void AudioGlobal::PlayActionSound(ActionOp option, bool stopAllSound, Done onDone, bool ignoreIfPlaying) {
  Play(actionSounds, int(option), "actionSounds", stopAllSound, std::move(onDone), ignoreIfPlaying);
}

void AudioGlobal::PlayCharacterSpecialVoice(CharacterSpecialOp option, bool stopAllSound, Done onDone,
                                            bool ignoreIfPlaying) {
  Play(characterSpecialVoices, int(option), "characterSpecialVoices", stopAllSound, std::move(onDone), ignoreIfPlaying);
}

void AudioGlobal::PlayCheeringlVoice(CheeringVoiceOp option, bool stopAllSound, Done onDone, bool ignoreIfPlaying) {
  Play(cheeringVoices, int(option), "cheeringVoices", stopAllSound, std::move(onDone), ignoreIfPlaying);
}

void AudioGlobal::PlayRandomCheeringVoice(bool stopAllSound, Done onDone, bool ignoreIfPlaying) {
  // An empty list draws 0, which Play refuses with a log line.
  Play(cheeringVoices, engine::Random::Range(0, happyVoiceLength), "cheeringVoices", stopAllSound, std::move(onDone),
       ignoreIfPlaying);
}

void AudioGlobal::PlayRandomNoRepeatCheeringVoice(bool stopAllSound, Done onDone, bool ignoreIfPlaying) {
  // Checked before drawing, as this path doesn't pass through the range check in Play.
  if (cheeringVoiceRandom.listRandom.empty()) {
    engine::Log::Error("Audio global: cheeringVoices is empty");
    return;
  }
  Clip clip = cheeringVoiceRandom.Random();
  if (AudioPlayer* p = AudioPlayer::Instance()) p->PlaySound(clip, false, stopAllSound, std::move(onDone), ignoreIfPlaying);
}

void AudioGlobal::PlayEmotionalVoice(EmotionalVoiceOp option, bool stopAllSound, Done onDone, bool ignoreIfPlaying) {
  Play(emotionalVoices, int(option), "emotionalVoices", stopAllSound, std::move(onDone), ignoreIfPlaying);
}

void AudioGlobal::PlayCharacterSpeech(CharacterSpeechOp option, bool stopAllSound, Done onDone, bool ignoreIfPlaying) {
  Play(characterSpeechs, int(option), "characterSpeechs", stopAllSound, std::move(onDone), ignoreIfPlaying);
}

}  // namespace VXO::Audio
