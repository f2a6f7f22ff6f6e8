#pragma once
// The tutorial hand: shows a child what to do (tap, hold, drag, turn) once nothing has happened
// for a while, hides at the first touch and comes back after the next pause, until stopped.
// One presenter, made from the template "Tutorial Canvas" on first use of Instance(); the waits
// count real time, the hand's movements scaled game time (they stand still while the game is
// paused).
//
// Loop of every form: wait for no reaction (DelayStartTime the first time, NoReactTime after the
// hand has been shown) -> show the hint -> wait for a touch -> hide it -> wait again.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/TutorialHints.h"
#include "engine/tween/TweenCore.h"
#include "tutorial/Gesture.h"
#include "tutorial/TutorialSettings.h"

namespace engine {
class Image;
class ParticleSystem;
}  // namespace engine

namespace VXO::Animation {
class SkeletonAnimController;
}

namespace VXO::Tutorial {

class PointerAnimName;

class TutorialManager : public engine::Component, public TutorialHints {
 public:
  static constexpr const char* TemplateName = "Tutorial Canvas";

  // Creates the presenter with Setup() when there is none (also after it was destroyed); null
  // only when the template cannot be built (logged).
  static TutorialManager* Instance();
  static void SetInstance(TutorialManager* m);
  // The presenter if one exists; never creates one.
  static TutorialManager* Existing() { return instance.get(); }
  static TutorialManager* Setup();
  const TutorialSettings& Setting() const { return *setting; }

  // Each StartPointer form marks the next wait as the first one and runs its loop form.
  void StartPointer(engine::Vec3 pos, Gesture gesture, bool isRight);
  void StartPointerLoop(engine::Vec3 pos, Gesture gesture, bool isRight);
  // Follows a moving object.
  void StartPointer(engine::Transform* target, Gesture gesture, bool isRight);
  void StartPointerLoop(engine::Transform* target, Gesture gesture, bool isRight);
  // A drag between two points: restart jumps back after each run, yoyo glides back, incremental
  // shows the hand without moving it.
  void StartPointer(engine::Vec3 startPos, engine::Vec3 endPos, Gesture gesture, bool isRight, engine::LoopType loop);
  void StartPointerLoop(engine::Vec3 startPos, engine::Vec3 endPos, Gesture gesture, bool isRight,
                        engine::LoopType loop);
  // A drag between two objects, read anew at each run.
  void StartPointer(engine::Transform* startTrans, engine::Transform* endTrans, Gesture gesture, bool isRight);
  void StartPointerLoop(engine::Transform* startTrans, engine::Transform* endTrans, Gesture gesture, bool isRight);

  // Ends every hint at the end of this frame, including one started later in the same frame:
  // hides the hand and the arrow and stops their animations and particles.
  void Stop();
  void StopHints() override { Stop(); }
  engine::Routine IEStop();
  // What Stop does, at once: a hint started after it in the same frame stays.
  void StopNow();
  void WaitUserNoReact(std::function<void()> onNoReact);
  engine::Routine IEWaitUserNoReact(std::function<void()> onNoReact);
  engine::Routine IEWaitUserClick(std::function<void()> onUserClick);
  engine::Routine IEFollowTrans(engine::Ref<engine::Transform> trans);
  // A finger touched down this frame. Only touches count; on a device without a touch screen the
  // input system reports a primary-button press as finger 0.
  static bool CheckUserClick();

  void SetupPointer(engine::Vec3 position, Gesture gesture, bool isRight);
  void StopPointer();
  void MovePointerRestart(engine::Vec3 startPos, engine::Vec3 endPos, std::function<void()> onStepStart,
                          std::function<void()> onStepComplete);
  void MovePointerYoyo(engine::Vec3 startPos, engine::Vec3 endPos);
  void MovePointer(engine::Ref<engine::Transform> startTrans, engine::Ref<engine::Transform> endTrans,
                   std::function<void()> onStepStart, std::function<void()> onStepComplete);
  void PlayParticles(bool play);
  void AttachCamera();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

  bool isFirstTime = false;
  std::shared_ptr<TutorialSettings> setting;
  engine::Ref<engine::RectTransform> pointerTrans;
  engine::Ref<engine::Transform> parTrans;
  std::vector<engine::Ref<engine::ParticleSystem>> pars;
  engine::Ref<Animation::SkeletonAnimController> pointerAnim;
  engine::Ref<PointerAnimName> animName;
  engine::Ref<engine::RectTransform> spinArrowTrans;
  std::vector<engine::Ref<engine::Image>> arrowImage;
  engine::RoutineHandle waitUserNoReactCorou;

 private:
  void PlaySpinClip(bool flat);
  void StopSpinClip();
  float RunDuration(engine::Vec3 from, engine::Vec3 to) const;
  void Hide(engine::Transform* t);
  static engine::Ref<TutorialManager> instance;
};

}  // namespace VXO::Tutorial
