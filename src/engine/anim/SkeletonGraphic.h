#pragma once
// Draws a skeleton on a UI canvas and plays its clips: the skeleton's units are canvas units at
// the graphic's rectangle transform. The data is the settings asset named by skeletonData,
// loaded the first time the skeleton is asked for (also while the object is inactive). Clips
// advance in scaled game time times timeScale. Never a ray-cast target: the pointer goes through.
#include <memory>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/ui/Graphic.h"

namespace engine {

class SkeletonGraphic : public Graphic {
 public:
  SkeletonGraphic() { raycastTarget = false; }

  std::string skeletonData;  // resource name of the SkeletonData asset
  std::string initialSkin = "default";
  std::string startingAnimation;  // played on track 0 when first set up; empty plays nothing
  bool startingLoop = true;
  float timeScale = 1;

  // Sets the skeleton up from data given in code instead of the named asset.
  void Initialize(std::shared_ptr<SkeletonData> data);
  // Null when the data cannot be loaded (logged once).
  Skeleton* skeleton();
  AnimationState* state();
  // Applies the clips and recomputes the pose now rather than at the next update.
  void UpdatePose();

  void Update() override;
  void Draw(RenderContext& ctx, float groupAlpha) override;
  bool HitTest(Vec2) const override { return false; }
  void WriteDrawState(DrawState& s) override;
  void Fields(FieldVisitor& v) override;

 private:
  bool EnsureInitialized();
  std::shared_ptr<SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  bool failed_ = false;
};

}  // namespace engine
