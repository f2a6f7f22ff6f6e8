/*
 * PlayAnimation ends whatever is running, starts a clip on track 0 and launches up to two
 * routines, one for timed events and one for the end. A clip ends either in StopCurrentAnimation,
 * reported as interrupted, or in WaitEventEnd, reported as finished; a looping clip gets no end
 * timer, so only the first applies to it. Both paths bump play_, and the code that makes start and
 * event reports compares it afterwards to see whether the callback played or stopped something.
 */
#include "tutorial/SkeletonAnimController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Renderable.h"

namespace VXO::Animation {

ENGINE_COMPONENT(SkeletonAnimController);

void SkeletonAnimController::SkeletonAnim::Fields(engine::FieldVisitor& v) {
  v("animName", animName);
  v("eventTime", eventTime);
}

void SkeletonAnimController::SkinAnim::Fields(engine::FieldVisitor& v) { v("skinName", skinName); }

engine::AnimationState* SkeletonAnimController::AnimationState() const {
  return skeletonGraphic ? skeletonGraphic->state() : nullptr;
}

engine::Skeleton* SkeletonAnimController::Skeleton() const {
  return skeletonGraphic ? skeletonGraphic->skeleton() : nullptr;
}

void SkeletonAnimController::InitValue(engine::Component* host) {
  if (isInit) return;
  // Set before the search, so an object without a skeleton logs its error once and is not searched
  // again.
  isInit = true;
  skeletonGraphic = GetComponent<engine::SkeletonGraphic>();
  if (!skeletonGraphic) engine::Log::Errorf("SkeletonAnimController on '{}': no skeleton renderer", name());
  isPause = false;
  if (auto* state = AnimationState()) {
    engine::Ref<engine::SkeletonGraphic> graphic = skeletonGraphic;
    // Each clip starts from the setup pose, so nothing the previous clip moved carries over. The
    // listener holds a handle to the graphic and checks it before use.
    state->onStart.push_back([graphic](engine::TrackEntry&) {
      if (graphic) graphic->skeleton()->SetToSetupPose();
    });
  }
  currentAnim.clear();
  mono = host ? host : this;
}

void SkeletonAnimController::PlayAnimation(const SkeletonAnim& anim, bool isLoop, bool hasEvent,
                                           std::function<void()> onComplete) {
  if (!isInit) return;
  // The old clip is reported as interrupted before the new name is looked up, so even an unknown
  // clip ends the one before it.
  StopCurrentAnimation();
  engine::AnimationState* state = AnimationState();
  engine::TrackEntry* entry = state ? state->SetAnimation(0, anim.animName, isLoop) : nullptr;
  if (!entry) return;  // unknown clip or no skeleton: logged, nothing is playing
  currentAnim = anim.animName;
  loop = isLoop;
  // Read after the stop above has bumped it, so a later difference can only come from the start
  // report.
  const unsigned play = play_;
  if (OnStartAnim) OnStartAnim(currentAnim);
  if (play != play_ || !mono) return;  // the start report played something else
  if (hasEvent) eventAnimCorou = mono->StartRoutine(WaitEventAnim(anim.eventTime, currentAnim));
  if (!isLoop) endAnimCorou = mono->StartRoutine(WaitEventEnd(entry->duration(), currentAnim, std::move(onComplete)));
}

void SkeletonAnimController::StopCurrentAnimation() {
  if (!isInit) return;
  ++play_;
  if (!currentAnim.empty()) {
    if (mono) {
      mono->StopRoutine(eventAnimCorou);
      mono->StopRoutine(endAnimCorou);
    }
    // The name is copied and cleared before the report, so a callback that stops again finds
    // nothing playing and causes no second report.
    std::string ended = currentAnim;
    currentAnim.clear();
    if (OnEndAnim) OnEndAnim(ended, true);
  }
  currentAnim.clear();
}

engine::Routine SkeletonAnimController::WaitEventAnim(std::vector<float> animTime, std::string animName) {
  // One clock for all events, so each fires at its own time from the start however the frames fall.
  const unsigned play = play_;
  float timer = 0;
  size_t next = 0;
  while (next < animTime.size()) {
    if (!isPause) timer += engine::Time::deltaTime();
    // Several events can fall due in one frame: with times 0.10 and 0.12 and frames of 0.08 s,
    // both fire in order when the timer reaches 0.16.
    while (next < animTime.size() && timer >= animTime[next]) {
      if (OnEvent) OnEvent(animName, int32_t(next));
      if (play != play_) co_return;
      ++next;
    }
    if (next < animTime.size()) co_await engine::NextFrame{};
  }
}

engine::Routine SkeletonAnimController::WaitEventEnd(float animTime, std::string animName,
                                                     std::function<void()> onComplete) {
  float timer = 0;
  while (true) {
    if (!isPause) timer += engine::Time::deltaTime();
    // The end comes on the first frame at or past the duration: a 1 s clip at 0.4 s frames ends
    // with the timer at 1.2.
    if (timer >= animTime) break;
    co_await engine::NextFrame{};
  }
  // All state is cleared before the callbacks, so a clip started from one of them is not wiped by
  // ClearTracks, and its own stop call finds nothing to interrupt.
  currentAnim.clear();
  ++play_;
  if (auto* state = AnimationState()) state->ClearTracks();
  if (OnEndAnim) OnEndAnim(animName, false);
  if (onComplete) onComplete();
}

void SkeletonAnimController::SetSkin(const std::string& skin) {
  engine::Skeleton* s = Skeleton();
  if (!s) {
    engine::Log::Errorf("SkeletonAnimController on '{}': no UI skeleton to dress in '{}'", name(), skin);
    return;
  }
  s->SetSkin(skin);
  // Puts the slots back to their setup attachments, taken from the new skin; otherwise they could
  // keep showing the old one's.
  s->SetSlotsToSetupPose();
  skeletonGraphic->UpdatePose();
}

void SkeletonAnimController::PauseAnim(bool pause) {
  isPause = pause;
  // The track is frozen together with the timers, or events and the end report would drift from
  // the picture.
  if (auto* state = AnimationState()) state->timeScale = pause ? 0 : timeScaleDefault;
}

void SkeletonAnimController::SetAnimOrder(const std::string& layerName, int sortingOrder) {
  auto* r = GetComponent<engine::Renderable>();
  if (!r) {
    engine::Log::Warningf("SkeletonAnimController on '{}': no renderer to sort", name());
    return;
  }
  r->sortingLayerName = layerName;
  r->sortingOrder = sortingOrder;
}

void SkeletonAnimController::SetAnimOrder(const std::string& layerName) {
  // Keeps the present order. Without a renderer the 0 is never used: the other overload only logs
  // its warning.
  if (auto* r = GetComponent<engine::Renderable>()) SetAnimOrder(layerName, r->sortingOrder);
  else SetAnimOrder(layerName, 0);
}

void SkeletonAnimController::Fields(engine::FieldVisitor& v) { v("skeletonGraphic", skeletonGraphic); }

}  // namespace VXO::Animation
