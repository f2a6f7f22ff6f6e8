#pragma once
// Raised just before a scene change starts. Stands in for the scene loader's own notification
// until the loader exists: the audio player listens here, and whatever changes scenes raises it
// first. When the loader arrives it owns this list and the player subscribes to that instead.
#include "common/events/CallbackList.h"

namespace VXO::Audio {

inline VXO::CallbackList<void()> BeforeExitScene;

}  // namespace VXO::Audio
