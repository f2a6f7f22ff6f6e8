#pragma once
// A posable instance of a SkeletonData: each bone's current local pose and world matrix (in the
// skeleton's own space), each slot's current part and tint, and the skin in use.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace engine {

struct BonePose {
  Vec2 position;
  float angle = 0;
  Vec2 scale{1, 1};
};

class Skeleton {
 public:
  struct Bone {
    int parent = -1;
    BonePose pose;
    Mat4 world;
  };
  struct Slot {
    const PartData* part = nullptr;  // null shows nothing
    Color tint = Color::White();
  };

  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  Bone* FindBone(const std::string& name);
  Slot* FindSlot(const std::string& name);

  void SetToSetupPose() { SetBonesToSetupPose(); SetSlotsToSetupPose(); }
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  // False (and logged) when the data has no such skin; the skin in use stays.
  bool SetSkin(const std::string& name);
  const std::string& skin() const { return skin_; }
  // The part of that name for a slot: the skin in use first, then "default".
  const PartData* FindPart(int slot, const std::string& name) const;
  // Recomputes every bone's world matrix from the local poses.
  void UpdateWorldTransform();

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::string skin_ = "default";
};

}  // namespace engine
