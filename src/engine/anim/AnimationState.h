#pragma once
// Plays clips of a SkeletonData on numbered tracks. Each frame: Update(dt) advances every track
// by dt times the state's and the track's time scale, Apply(skeleton) poses the skeleton, higher
// tracks over lower ones. A looping clip wraps; a clip played once holds its last pose.
//
// Start listeners are called when a clip is set on a track, before SetAnimation returns.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"

namespace engine {

struct TrackEntry {
  int track = 0;
  const ClipData* clip = nullptr;
  bool loop = false;
  float time = 0;  // seconds played
  float timeScale = 1;
  const std::string& name() const { return clip->name; }
  float duration() const { return clip->length; }
  // Clip time in 0..length.
  float ClipTime() const;
  bool complete() const { return !loop && time >= clip->length; }
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  // Null (and logged) when the data has no clip of that name; the track is left as it was.
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  TrackEntry* GetCurrent(int track);
  void ClearTrack(int track);
  void ClearTracks();
  void Update(float dt);
  void Apply(Skeleton& skeleton) const;

  float timeScale = 1;
  std::vector<std::function<void(TrackEntry&)>> onStart;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<std::unique_ptr<TrackEntry>> tracks_;  // index = track number; null when empty
};

}  // namespace engine
