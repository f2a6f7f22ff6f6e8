#pragma once
// One pooled voice of the audio player: an audio source on the player's own object and the
// routine that waits for the end of its clip. Clips are matched by name throughout the player.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace VXO::Audio {

class Audio {
 public:
  engine::Ref<engine::AudioSource> source;
  engine::RoutineHandle corou;  // none for a looping clip or an idle voice

  engine::AudioSource* Source() const { return source.get(); }
  engine::RoutineHandle& Corou() { return corou; }
  // The name of the clip assigned to the source; empty when there is none.
  std::string NameClip() const {
    engine::AudioSource* s = source.get();
    return s && s->clip ? s->clip->name() : std::string();
  }
};

}  // namespace VXO::Audio
