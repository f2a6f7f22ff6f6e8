#pragma once
// Keeps every enabled audio source's heard volume in line with its mixer group, once a frame.
#include <vector>

#include "engine/core/World.h"

namespace engine {

class AudioSource;

class AudioSystem : public System {
 public:
  explicit AudioSystem(World& w);
  ~AudioSystem() override;
  void Add(AudioSource* s);
  void Remove(AudioSource* s);

 private:
  World& world_;
  World::HookId hook_;
  std::vector<AudioSource*> sources_;
};

}  // namespace engine
