#pragma once
// Plays a skeleton's clips by name on track 0 and keeps the bookkeeping the game needs on top:
// numbered events at set times, an end report (interrupted or run to its end), a start report and
// pausing. Its timers are routines on `mono` and count scaled game time while not paused.
// Ignores every request until InitValue.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VXO::Animation {

class SkeletonAnimController : public engine::Component {
 public:
  struct SkeletonAnim {
    std::string animName;
    std::vector<float> eventTime;  // seconds from the start, ascending
    void Fields(engine::FieldVisitor& v);
  };
  struct SkinAnim {
    std::string skinName;
    void Fields(engine::FieldVisitor& v);
  };

  std::function<void(const std::string& anim, bool interrupted)> OnEndAnim;
  std::function<void(const std::string& anim, int32_t index)> OnEvent;
  std::function<void(const std::string& anim)> OnStartAnim;

  engine::AnimationState* AnimationState() const;
  engine::Skeleton* Skeleton() const;
  const std::string& CurrentAnim() const { return currentAnim; }
  bool IsLoop() const { return loop; }
  bool IsPause() const { return isPause; }
  bool IsInit() const { return isInit; }

  // Once: finds the UI skeleton on this object; routines run on mono (this when null).
  void InitValue(engine::Component* mono);
  void PlayAnimation(const SkeletonAnim& anim, bool isLoop, bool hasEvent, std::function<void()> onComplete);
  // Ends the bookkeeping (reported as interrupted); the track itself keeps playing.
  void StopCurrentAnimation();
  void SetSkin(const std::string& skin);
  void PauseAnim(bool pause);
  void SetAnimOrder(const std::string& layerName, int sortingOrder);
  void SetAnimOrder(const std::string& layerName);

  engine::Routine WaitEventAnim(std::vector<float> animTime, std::string animName);
  engine::Routine WaitEventEnd(float animTime, std::string animName, std::function<void()> onComplete);

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
  bool isPause = false;
  bool loop = false;
  engine::RoutineHandle eventAnimCorou;
  engine::RoutineHandle endAnimCorou;
  std::string currentAnim;
  float timeScaleDefault = 1;
  engine::Ref<engine::Component> mono;
  bool isInit = false;
  unsigned play_ = 0;  // bumped by every play and stop, so a callback that replays ends the old timers
};

}  // namespace VXO::Animation
