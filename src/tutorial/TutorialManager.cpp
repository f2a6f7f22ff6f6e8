/*
 * Shows the tutorial hand or the turning arrow once the child has been idle for long enough. Each
 * StartPointer overload marks the first wait and enters its StartPointerLoop, which cycles through
 * waiting for idleness, showing the hint, waiting for a touch and hiding it again. SetupPointer
 * and StopPointer do the showing and hiding and also work outside that cycle. The cycle lives in
 * routines on this component, so StopNow ends it by stopping them all before it clears the screen.
 * Instance builds the shared presenter from a template when there is none.
 */
#include "tutorial/TutorialManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tutorial/PointerAnimName.h"
#include "tutorial/SkeletonAnimController.h"

namespace VXO::Tutorial {

ENGINE_COMPONENT(TutorialManager);

engine::Ref<TutorialManager> TutorialManager::instance;

namespace {
constexpr float kSpinSeconds = 1.2f;
constexpr float kFlatSquash = 0.45f;  // the flat spin is the arrow seen lying down
}  // namespace

TutorialManager* TutorialManager::Instance() {
  // Runs again if the last presenter was destroyed or an earlier setup failed. The result can
  // still be null, so callers must check it.
  if (!instance) Setup();
  return instance.get();
}

// The presenter in use is the one the buttons and the controller stop.
void TutorialManager::SetInstance(TutorialManager* m) {
  instance = m;
  if (m) m->Register(*m);
}

TutorialManager* TutorialManager::Setup() {
  auto tmpl = engine::Resources::Load<engine::Template>(TemplateName);
  if (!tmpl) return nullptr;  // the cache has logged the missing template
  engine::Object* root = tmpl->Instantiate(engine::World::Get());
  if (!root) return nullptr;
  auto* m = root->GetComponentInChildren<TutorialManager>(true);
  if (!m) {
    engine::Log::Errorf("TutorialManager: '{}' holds no TutorialManager", TemplateName);
    // Removes the useless copy, so repeated failed attempts do not pile up objects in the world.
    engine::Destroy(root);
    return nullptr;
  }
  SetInstance(m);
  m->setting = engine::Resources::Load<TutorialSettings>(TutorialSettings::AssetName);
  // RunDuration and the idle wait read the settings without a null check, so a missing asset is
  // replaced by default values.
  if (!m->setting) m->setting = std::make_shared<TutorialSettings>();
  if (m->pointerAnim) m->pointerAnim->InitValue(nullptr);
  const TutorialSettings& s = *m->setting;
  if (auto* canvas = root->GetComponent<engine::Canvas>()) {
    canvas->worldCamera = engine::Camera::main();
    if (!s.SortingLayer().empty()) canvas->sortingLayerName = s.SortingLayer();
    canvas->sortingOrder = s.OrderInLayer();
  } else {
    engine::Log::Errorf("TutorialManager: '{}' has no canvas on its root", TemplateName);
  }
  // Emptied first so that no system is listed twice; PlayParticles works from this list.
  m->pars.clear();
  if (m->parTrans)
    for (auto* p : m->parTrans->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
      if (!s.SortingLayer().empty()) p->sortingLayerName = s.SortingLayer();
      p->sortingOrder = s.OrderInLayer() + 1;  // over the canvas
      m->pars.push_back(p);
    }
  // Both pictures stay hidden until SetupPointer activates the one a gesture needs.
  m->Hide(m->pointerTrans.get());
  m->Hide(m->spinArrowTrans.get());
  // Without a sprite in the settings, the arrow keeps the pictures it has in the template.
  if (s.SpinArrowSprite())
    for (auto& image : m->arrowImage)
      if (image) image->sprite = s.SpinArrowSprite();
  return m;
}

void TutorialManager::Awake() {
  // Covers a presenter that did not come through Setup; one that already has settings keeps them.
  if (!setting) setting = engine::Resources::Load<TutorialSettings>(TutorialSettings::AssetName);
  if (!setting) setting = std::make_shared<TutorialSettings>();
  engine::Ref<TutorialManager> self = this;
  // A new scene can bring another main camera, so the canvas is pointed at the current one after
  // each load.
  world().sceneLoaded.push_back([self](const engine::Scene&) {
    if (self) self->AttachCamera();
  });
}

void TutorialManager::Start() { AttachCamera(); }

// Only the presenter in use clears the shared handle; one that was replaced must not drop its
// successor.
void TutorialManager::OnDestroy() {
  // The scene-loaded listener holds a weak handle and goes quiet by itself.
  if (instance.raw() == this) instance.reset();
}

void TutorialManager::AttachCamera() {
  if (auto* canvas = GetComponent<engine::Canvas>()) canvas->worldCamera = engine::Camera::main();
}

void TutorialManager::Hide(engine::Transform* t) {
  if (t) t->gameObject()->SetActive(false);
}

// Starting ---------------------------------------------------------------------------------------

void TutorialManager::StartPointer(engine::Vec3 pos, Gesture gesture, bool isRight) {
  // Makes the coming wait use DelayStartTime. Later turns enter through StartPointerLoop, skip
  // this line and use NoReactTime.
  isFirstTime = true;
  StartPointerLoop(pos, gesture, isRight);
}

// Each turn is started from a routine's callback, not from inside the previous call, so the stack
// does not grow however long the hint repeats.
void TutorialManager::StartPointerLoop(engine::Vec3 pos, Gesture gesture, bool isRight) {
  WaitUserNoReact([this, pos, gesture, isRight] {
    SetupPointer(pos, gesture, isRight);
    if (pointerTrans) pointerTrans->SetPosition(pos);
    StartRoutine(IEWaitUserClick([this, pos, gesture, isRight] {
      StopPointer();
      StartPointerLoop(pos, gesture, isRight);
    }));
  });
}

void TutorialManager::StartPointer(engine::Transform* target, Gesture gesture, bool isRight) {
  isFirstTime = true;
  StartPointerLoop(target, gesture, isRight);
}

void TutorialManager::StartPointerLoop(engine::Transform* target, Gesture gesture, bool isRight) {
  // The wait may outlast the target, so a handle is kept and tested when the hint is due, not a
  // bare pointer.
  engine::Ref<engine::Transform> t = target;
  WaitUserNoReact([this, t, gesture, isRight] {
    // A target gone since the start shows nothing; the loop still waits for the child.
    auto follow = std::make_shared<engine::RoutineHandle>();
    if (t) {
      SetupPointer(t->position(), gesture, isRight);
      PlayParticles(true);
      *follow = StartRoutine(IEFollowTrans(t));
    }
    StartRoutine(IEWaitUserClick([this, t, gesture, isRight, follow] {
      // Without this the old follower would go on placing the hand, and each turn would add
      // another.
      StopRoutine(*follow);
      StopPointer();
      StartPointerLoop(t.get(), gesture, isRight);
    }));
  });
}

void TutorialManager::StartPointer(engine::Vec3 startPos, engine::Vec3 endPos, Gesture gesture, bool isRight,
                                   engine::LoopType loop) {
  isFirstTime = true;
  StartPointerLoop(startPos, endPos, gesture, isRight, loop);
}

void TutorialManager::StartPointerLoop(engine::Vec3 startPos, engine::Vec3 endPos, Gesture gesture, bool isRight,
                                       engine::LoopType loop) {
  WaitUserNoReact([this, startPos, endPos, gesture, isRight, loop] {
    // The position is only a stand-by: for Restart and Yoyo the move helpers put the hand at
    // startPos straight away.
    SetupPointer(transform()->position(), gesture, isRight);
    // A restarting stroke jumps back to its start, so the sparkles stop at its end and begin anew;
    // a yoyo stroke has no jump and keeps them on.
    if (loop == engine::LoopType::Restart) {
      MovePointerRestart(startPos, endPos, [this] { PlayParticles(true); }, [this] { PlayParticles(false); });
    } else if (loop == engine::LoopType::Yoyo) {
      MovePointerYoyo(startPos, endPos);
      PlayParticles(true);
    }
    StartRoutine(IEWaitUserClick([this, startPos, endPos, gesture, isRight, loop] {
      StopPointer();
      StartPointerLoop(startPos, endPos, gesture, isRight, loop);
    }));
  });
}

void TutorialManager::StartPointer(engine::Transform* startTrans, engine::Transform* endTrans, Gesture gesture,
                                   bool isRight) {
  isFirstTime = true;
  StartPointerLoop(startTrans, endTrans, gesture, isRight);
}

void TutorialManager::StartPointerLoop(engine::Transform* startTrans, engine::Transform* endTrans, Gesture gesture,
                                       bool isRight) {
  engine::Ref<engine::Transform> from = startTrans, to = endTrans;
  WaitUserNoReact([this, from, to, gesture, isRight] {
    SetupPointer(transform()->position(), gesture, isRight);
    // Passes the transforms themselves, so each stroke can read where the two controls are by
    // then.
    MovePointer(from, to, [this] { PlayParticles(true); }, [this] { PlayParticles(false); });
    StartRoutine(IEWaitUserClick([this, from, to, gesture, isRight] {
      StopPointer();
      StartPointerLoop(from.get(), to.get(), gesture, isRight);
    }));
  });
}

// Waiting ----------------------------------------------------------------------------------------

void TutorialManager::WaitUserNoReact(std::function<void()> onNoReact) {
  // Only one idle wait runs at a time, so a new hint replaces one still pending. A hint already on
  // screen keeps its touch wait; StopNow is what ends that.
  if (waitUserNoReactCorou.running()) StopRoutine(waitUserNoReactCorou);
  waitUserNoReactCorou = StartRoutine(IEWaitUserNoReact(std::move(onNoReact)));
}

engine::Routine TutorialManager::IEWaitUserNoReact(std::function<void()> onNoReact) {
  float timer = 0;
  while (true) {
    if (CheckUserClick()) {
      // The touch starts a fresh wait, counted from the end of this frame. The wait restarts in
      // place rather than as a new routine: a routine replacing itself would see this frame's
      // touch again.
      co_await engine::EndOfFrame{};
      timer = 0;
      co_await engine::NextFrame{};
      continue;
    }
    // Real time, so the hint still comes when game time is slowed or stopped.
    timer += engine::Time::unscaledDeltaTime();
    // A touch during the first wait leaves isFirstTime set, so the restarted wait uses the first
    // delay again until a hint has come due.
    const float waitTime = isFirstTime ? setting->DelayStartTime() : setting->NoReactTime();
    if (timer > waitTime) {
      isFirstTime = false;
      if (onNoReact) onNoReact();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine TutorialManager::IEWaitUserClick(std::function<void()> onUserClick) {
  while (!CheckUserClick()) co_await engine::NextFrame{};
  // Runs after the wait is over, so the callback is free to start the next turn of the loop.
  if (onUserClick) onUserClick();
}

engine::Routine TutorialManager::IEFollowTrans(engine::Ref<engine::Transform> trans) {
  // Ends by itself when the target or the hand is destroyed.
  while (trans && pointerTrans) {
    pointerTrans->SetPosition(trans->position());
    co_await engine::NextFrame{};
  }
}

// Only a finger newly put down counts; one resting or sliding on the screen does not restart a
// wait or dismiss a hint.
bool TutorialManager::CheckUserClick() {
  for (int i = 0; i < engine::Input::touchCount(); ++i)
    if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
  return false;
}

// Stopping ---------------------------------------------------------------------------------------

void TutorialManager::Stop() { StartRoutine(IEStop()); }

// Takes effect at the end of the frame, so it also ends a hint started later in the same frame.
// StopNow stops this routine too, so no step may follow it.
engine::Routine TutorialManager::IEStop() {
  co_await engine::EndOfFrame{};
  StopNow();
}

void TutorialManager::StopNow() {
  // Comes first, so no waiting routine can show the hint again after the clearing below.
  StopAllRoutines();
  Hide(pointerTrans.get());
  engine::Tween::KillTweensOf(pointerTrans.get());
  engine::Tween::KillTweensOf(pointerAnim.get());
  // A stopped hint leaves nothing behind: without these a turning arrow or the sparkles of a drag
  // would stay on screen with no routine left to ever take them away.
  PlayParticles(false);
  StopSpinClip();
  Hide(spinArrowTrans.get());
}

// Showing ----------------------------------------------------------------------------------------

void TutorialManager::SetupPointer(engine::Vec3 position, Gesture gesture, bool isRight) {
  engine::Transform* shown = nullptr;
  switch (gesture) {
    case Gesture::Hold:
    case Gesture::Click:
    case Gesture::PointAt: shown = pointerTrans.get(); break;
    case Gesture::Spin:
    case Gesture::SpinFlat: shown = spinArrowTrans.get(); break;
    // A value outside the enum returns before anything on screen is changed.
    default: return;
  }
  if (!shown) return;
  shown->gameObject()->SetActive(true);
  shown->SetPosition(position);
  // A negative x mirrors the picture for the left side. It is set before the clip starts, since
  // PlaySpinClip reads x back.
  shown->SetLocalScale({isRight ? 1.0f : -1.0f, 1, 1});
  // If either of these is missing the hand still appears, only without a clip.
  PointerAnimName* names = animName.get();
  Animation::SkeletonAnimController* anim = pointerAnim.get();
  switch (gesture) {
    case Gesture::Hold: if (anim && names) anim->PlayAnimation(names->Hold(), false, false, nullptr); break;
    case Gesture::Click: if (anim && names) anim->PlayAnimation(names->Click(), true, false, nullptr); break;
    case Gesture::PointAt: if (anim && names) anim->PlayAnimation(names->Idle(), false, false, nullptr); break;
    case Gesture::Spin: PlaySpinClip(false); break;
    case Gesture::SpinFlat: PlaySpinClip(true); break;
  }
}

// Leaves the routines alone, unlike StopNow: the loops call this from a touch callback that still
// has to start the next wait.
void TutorialManager::StopPointer() {
  if (pointerAnim) pointerAnim->StopCurrentAnimation();
  engine::Tween::KillTweensOf(pointerTrans.get());
  PlayParticles(false);
  Hide(pointerTrans.get());
  StopSpinClip();
  Hide(spinArrowTrans.get());
}

void TutorialManager::PlayParticles(bool play) {
  for (auto& p : pars) {
    if (!p) continue;
    if (play) p->Play();
    else p->Stop();
  }
}

// The arrow's two clips: its pictures turn once per kSpinSeconds; the flat one on a squashed arrow.
void TutorialManager::PlaySpinClip(bool flat) {
  // Clears earlier turns first, so repeated calls neither stack tweens nor start from a
  // half-turned picture.
  StopSpinClip();
  engine::Vec3 s = spinArrowTrans->localScale();
  // Keeps the mirroring in x and sets only the height: a mirrored flat arrow ends up at (-1, 0.45,
  // 1).
  spinArrowTrans->SetLocalScale({s.x, flat ? kFlatSquash : 1.0f, 1});
  for (auto& image : arrowImage) {
    if (!image) continue;
    // Beyond-360 mode is needed because -360 is the same orientation as 0, and a shortest-path
    // turn would not move. One turn in 1.2 s is 300 degrees a second, repeated until StopSpinClip
    // kills it.
    engine::Tween::LocalRotate(image->transform(), {0, 0, -360}, kSpinSeconds, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
  }
}

void TutorialManager::StopSpinClip() {
  for (auto& image : arrowImage) {
    if (!image) continue;
    engine::Tween::KillTweensOf(image->transform());
    // Killing the tween leaves the picture at whatever angle it had reached, so it is set upright
    // here.
    image->transform()->SetLocalEulerAngles({0, 0, 0});
  }
}

// Moving -----------------------------------------------------------------------------------------

float TutorialManager::RunDuration(engine::Vec3 from, engine::Vec3 to) const {
  float speed = setting->PointerVelocity();
  // Written as a negated test so that a NaN speed is caught as well.
  if (!(speed > 0)) {
    // A zero or negative speed would never arrive; the designer's value is wrong, not the hint.
    engine::Log::Warningf("TutorialManager: pointerVelocity {} is not positive; using 7", speed);
    speed = 7;
  }
  // Gives the same speed over any distance: 14 units at speed 7 take 2 seconds.
  return engine::Vec3::Distance(from, to) / speed;
}

void TutorialManager::MovePointerRestart(engine::Vec3 startPos, engine::Vec3 endPos, std::function<void()> onStepStart,
                                         std::function<void()> onStepComplete) {
  if (!pointerTrans) return;
  pointerTrans->SetPosition(startPos);
  if (onStepStart) onStepStart();
  // Each stroke starts the next on completion instead of using a looping tween, so the step
  // callbacks run at both ends. Killing the tween before it completes breaks the chain.
  engine::Tween::Move(pointerTrans.get(), endPos, RunDuration(startPos, endPos))
      .SetEase(engine::Ease::Linear)
      .OnComplete([this, startPos, endPos, onStepStart, onStepComplete] {
        if (onStepComplete) onStepComplete();
        MovePointerRestart(startPos, endPos, onStepStart, onStepComplete);
      });
}

void TutorialManager::MovePointerYoyo(engine::Vec3 startPos, engine::Vec3 endPos) {
  if (!pointerTrans) return;
  pointerTrans->SetPosition(startPos);
  // The endless loop has no completion step; it runs until StopPointer or StopNow kills the hand's
  // tweens.
  engine::Tween::Move(pointerTrans.get(), endPos, RunDuration(startPos, endPos))
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void TutorialManager::MovePointer(engine::Ref<engine::Transform> startTrans, engine::Ref<engine::Transform> endTrans,
                                  std::function<void()> onStepStart, std::function<void()> onStepComplete) {
  // Checked before each stroke: if either control is gone, the chain ends and the hand rests where
  // it is until the hint is stopped.
  if (!pointerTrans || !startTrans || !endTrans) return;
  // Read anew per stroke, so a control that moves during one is met at its new place from the
  // next.
  engine::Vec3 from = startTrans->position(), to = endTrans->position();
  pointerTrans->SetPosition(from);
  if (onStepStart) onStepStart();
  engine::Tween::Move(pointerTrans.get(), to, RunDuration(from, to))
      .SetEase(engine::Ease::Linear)
      .OnComplete([this, startTrans, endTrans, onStepStart, onStepComplete] {
        if (onStepComplete) onStepComplete();
        MovePointer(startTrans, endTrans, onStepStart, onStepComplete);
      });
}

// Only the references set up in the template are listed; the settings and particle list are filled
// in at run time.
void TutorialManager::Fields(engine::FieldVisitor& v) {
  v("pointerTrans", pointerTrans);
  v("parTrans", parTrans);
  v("pointerAnim", pointerAnim);
  v("animName", animName);
  v("spinArrowTrans", spinArrowTrans);
  v("arrowImage", arrowImage);
}

}  // namespace VXO::Tutorial
