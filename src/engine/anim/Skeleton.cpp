/*
 * Builds a posable instance of shared skeleton data. The constructor turns parent names into
 * indices and sets the setup pose; callers then change local poses, tints and parts, and
 * UpdateWorldTransform turns the poses into matrices. Bones and slots keep the data's order, so an
 * index looked up in the data addresses the same entry here. World matrices stay stale after a
 * pose change until they are recomputed.
 */
#include "engine/anim/Skeleton.h"

#include "engine/core/Log.h"

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    int parent = data_->bones[i].parent.empty() ? -1 : data_->BoneIndex(data_->bones[i].parent);
    // Unprepared data may name a later parent; such a bone is posed as a root rather than misread.
    bones_[i].parent = parent < int(i) ? parent : -1;
  }
  slots_.resize(data_->slots.size());
  SetToSetupPose();
  UpdateWorldTransform();
}

Skeleton::Bone* Skeleton::FindBone(const std::string& name) {
  int i = data_->BoneIndex(name);
  return i < 0 ? nullptr : &bones_[size_t(i)];
}

Skeleton::Slot* Skeleton::FindSlot(const std::string& name) {
  int i = data_->SlotIndex(name);
  return i < 0 ? nullptr : &slots_[size_t(i)];
}

void Skeleton::SetBonesToSetupPose() {
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& b = data_->bones[i];
    bones_[i].pose = {b.position, b.angle, b.scale};
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    const SlotData& s = data_->slots[i];
    slots_[i].tint = s.tint;
    slots_[i].part = s.part.empty() ? nullptr : FindPart(int(i), s.part);
  }
}

bool Skeleton::SetSkin(const std::string& name) {
  if (!data_->FindSkin(name)) {
    Log::Errorf("Skeleton: no skin '{}'", name);
    return false;
  }
  // Slots still point at the parts chosen under the previous skin until they are looked up again,
  // as SetSlotsToSetupPose does.
  skin_ = name;
  return true;
}

const PartData* Skeleton::FindPart(int slot, const std::string& name) const {
  // at() throws on a slot index out of range, a negative one included.
  const std::string& slotName = data_->slots.at(size_t(slot)).name;
  for (const std::string& skinName : {skin_, std::string("default")})
    if (const SkinData* skin = data_->FindSkin(skinName))
      for (const PartData& p : skin->parts)
        if (p.slot == slotName && p.name == name) return &p;
  return nullptr;
}

void Skeleton::UpdateWorldTransform() {
  // Parents come before their children (SkeletonData::Prepare keeps it so).
  for (Bone& b : bones_) {
    // With no rotation, a parent at x 100 with scale 2 puts a child with local x 10 at 100 + 2 *
    // 10 = 120.
    Mat4 local = Mat4::TRS({b.pose.position.x, b.pose.position.y, 0}, Quat::Euler(0, 0, b.pose.angle),
                           {b.pose.scale.x, b.pose.scale.y, 1});
    b.world = b.parent >= 0 ? bones_[size_t(b.parent)].world * local : local;
  }
}

}  // namespace engine
