/*
 * Holds a list of sources it does not own and calls Refresh on each of them from a post-frame
 * hook.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace engine {

AudioSystem::AudioSystem(World& w) : world_(w) {
  hook_ = w.AddHook(Phase::PostFrame, [this] {
    auto copy = sources_;  // a refresh never adds or removes, but stay safe
    for (AudioSource* s : copy) s->Refresh();
  });
}

// The hook captures this, so it must be gone before the object is.
AudioSystem::~AudioSystem() { world_.RemoveHook(hook_); }

void AudioSystem::Add(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::Remove(AudioSource* s) { std::erase(sources_, s); }

}  // namespace engine
