#pragma once
// The settings asset "Audio setting": what the audio player stops when a scene is left.
#include "engine/reflect/FieldVisitor.h"

namespace VXO::Audio {

class AudioSetting {
 public:
  bool isStopSoundOnLoadScene = true;
  bool isStopMusicOnLoadScene = true;

  bool IsStopSoundOnLoadScene() const { return isStopSoundOnLoadScene; }
  bool IsStopMusicOnLoadScene() const { return isStopMusicOnLoadScene; }

  void Fields(engine::FieldVisitor& v) {
    v("isStopSoundOnLoadScene", isStopSoundOnLoadScene);
    v("isStopMusicOnLoadScene", isStopMusicOnLoadScene);
  }
};

}  // namespace VXO::Audio
