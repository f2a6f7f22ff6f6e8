/*
 * Sets up a skeleton and its animation state on first need, through EnsureInitialized, then
 * advances, poses and draws them. Each update moves the clips on, applies them to the local poses
 * and only then recomputes the world matrices, which Draw reads to emit a quad for each visible
 * slot. Draw and WriteDrawState do not start a load. A failed load is remembered, so it is not
 * tried and logged again every frame.
 */
#include "engine/anim/SkeletonGraphic.h"

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/DrawState.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_COMPONENT(SkeletonGraphic);

void SkeletonGraphic::Initialize(std::shared_ptr<SkeletonData> data) {
  failed_ = !data;
  if (!data) {
    skeleton_.reset();
    state_.reset();
    return;
  }
  // Prepare edits the caller's object and must run before the skeleton is built, which sizes its
  // arrays and resolves parents from this data.
  data->Prepare("Skeleton on '" + name() + "'");
  data_ = std::move(data);
  skeleton_ = std::make_unique<Skeleton>(data_);
  state_ = std::make_unique<AnimationState>(data_);
  if (!initialSkin.empty() && data_->FindSkin(initialSkin)) skeleton_->SetSkin(initialSkin);
  // The constructor chose parts from the default skin; this second pass chooses them from the skin
  // just set.
  skeleton_->SetSlotsToSetupPose();
  if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
  // skeleton_ is set by now, so the EnsureInitialized call inside returns at once instead of
  // recursing.
  UpdatePose();
}

bool SkeletonGraphic::EnsureInitialized() {
  if (skeleton_) return true;
  if (failed_) return false;
  auto data = Resources::Load<SkeletonData>(skeletonData);
  if (!data) Log::Errorf("SkeletonGraphic on '{}': skeleton '{}' could not be loaded", name(), skeletonData);
  // Also called with null, which is what sets failed_ and stops further attempts.
  Initialize(data);
  return bool(skeleton_);
}

Skeleton* SkeletonGraphic::skeleton() { return EnsureInitialized() ? skeleton_.get() : nullptr; }
AnimationState* SkeletonGraphic::state() { return EnsureInitialized() ? state_.get() : nullptr; }

void SkeletonGraphic::UpdatePose() {
  if (!EnsureInitialized()) return;
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

void SkeletonGraphic::Update() {
  if (!EnsureInitialized()) return;
  // This scale multiplies with the state's own: 0.5 here and 2 there play at normal speed.
  state_->Update(Time::deltaTime() * timeScale);
  UpdatePose();
}

void SkeletonGraphic::Draw(RenderContext& ctx, float groupAlpha) {
  if (!skeleton_) return;
  Color base = Tint(groupAlpha);
  const Mat4& toCanvas = transform()->LocalToWorld();
  const auto& bones = skeleton_->bones();
  const auto& slots = skeleton_->slots();
  for (size_t i = 0; i < slots.size(); ++i) {
    const PartData* part = slots[i].part;
    if (!part || !part->sprite) continue;
    Color c = base * slots[i].tint;
    if (c.a <= 0) continue;
    const Sprite& sprite = *part->sprite.get();
    Vec2 size = (part->size.x != 0 || part->size.y != 0) ? part->size : Vec2{sprite.rect.width, sprite.rect.height};
    // The pivot is a fraction of the size and lands on the part's origin: pivot 0.5, 0.5 with size
    // 40 by 20 gives x from -20 to 20 and y from -10 to 10.
    float x0 = -sprite.pivot.x * size.x, y0 = -sprite.pivot.y * size.y, x1 = x0 + size.x, y1 = y0 + size.y;
    int bone = data_->BoneIndex(data_->slots[i].bone);
    // Read from right to left: the part's placement in its bone, the bone in the skeleton, the
    // skeleton on the canvas.
    Mat4 m = toCanvas * bones[size_t(bone)].world *
             Mat4::TRS({part->offset.x, part->offset.y, 0}, Quat::Euler(0, 0, part->angle), {part->scale.x, part->scale.y, 1});
    Vec3 corners[4] = {m.MultiplyPoint({x0, y0, 0}), m.MultiplyPoint({x0, y1, 0}), m.MultiplyPoint({x1, y1, 0}),
                       m.MultiplyPoint({x1, y0, 0})};
    ctx.DrawQuad(sprite.texture.get(), corners, sprite.uv(), c);
  }
}

void SkeletonGraphic::WriteDrawState(DrawState& s) {
  Graphic::WriteDrawState(s);
  // Presence flags go in ahead of the optional values, so a hidden slot and a shown one do not
  // write the same sequence.
  s.Add(skeleton_ != nullptr);
  if (!skeleton_) return;
  for (const auto& bone : skeleton_->bones()) s.Add(bone.world);
  for (const auto& slot : skeleton_->slots()) {
    s.Add(slot.tint);
    s.Add(slot.part != nullptr);
    if (!slot.part) continue;
    s.Add(slot.part->sprite.get());
    s.Add(slot.part->offset);
    s.Add(slot.part->angle);
    s.Add(slot.part->scale);
    s.Add(slot.part->size);
  }
}

void SkeletonGraphic::Fields(FieldVisitor& v) {
  GraphicFields(v);
  v("skeletonData", skeletonData);
  v("initialSkin", initialSkin);
  v("startingAnimation", startingAnimation);
  v("startingLoop", startingLoop);
  v("timeScale", timeScale);
}

}  // namespace engine
