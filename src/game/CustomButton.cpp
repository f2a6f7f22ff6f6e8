/*
 * Runs a button's pointer events as lists of steps taken from its PressStyle. Awake finds the
 * image and the relay, InitEvent binds three callbacks, and each callback passes its step list and
 * its listeners to Run, which works through them in order. Press, release and pulse share one
 * tween handle, currentTweener, and kill what it holds before starting another. They all work from
 * the recorded rest scale, so it has to be taken before the first tween changes the object's size.
 */
#include "game/CustomButton.h"

#include "audio/AudioGlobal.h"
#include "audio/AudioManager.h"
#include "common/observer/EventDispatcher.h"
#include "common/tween/TweenManager.h"
#include "common/util/Master.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "game/TutorialHints.h"
#include "game/GameManager.h"

namespace VXO::UIExtend {

using Step = PressStyle::Step;
using VXO::Animation::TweenManager;
using VXO::Common::Master;
using engine::PointerEventType;

// One static instance serves all callers, because a button keeps only a reference to its style; a
// style must outlive the buttons made with it.
const PressStyle& PressStyle::Framework() {
  static const PressStyle s{
      .registration = Registration::AtCreation,
      .down = {Step::PressTween, Step::Listeners},
      .up = {Step::ReleaseTween, Step::Listeners},
      .click = {Step::Observer, Step::StopTutorialIfSet, Step::ActionSoundIfSet, Step::Listeners},
  };
  return s;
}

ENGINE_COMPONENT(CustomButton);

void CustomButton::Awake() {
  // References already set in the scene are kept; only empty ones are looked up on the button's
  // own object.
  if (!image) image = GetComponent<engine::Image>();
  if (!et) et = GetComponent<engine::PointerEventRelay>();
  if (!et || !image)
    engine::Log::Warningf("{} on '{}' needs a UI image and a pointer-event relay on its object; it will not answer taps",
                          TypeName(), gameObject()->name());
  if (style_.registration == PressStyle::Registration::AtCreation) InitEvent();
}

void CustomButton::OnEnable() {
  // ScaleBtnLoop records the rest scale itself, so this does not depend on Start having run.
  if (scaleLoop) ScaleBtnLoop();
}

void CustomButton::Start() {
  RecordRestScale();
  if (scaleLoop) ScaleBtnLoop();  // from 1.2 times, whatever the class's press factor
  // With ByOwner neither Awake nor Start registers anything; the owner calls InitEvent.
  if (style_.registration == PressStyle::Registration::AtFirstActivation) InitEvent();
}

// A press can arrive before Start: the UI delivers pointer events earlier in the frame than
// Starts run, so a button shown the frame before a tap has not recorded its rest scale yet and
// would shrink to nothing.
void CustomButton::RecordRestScale() {
  // A second recording could catch the button in mid-press and take 1.2 times rest as the new
  // rest, so that each press would grow it further.
  if (restRecorded_) return;
  restRecorded_ = true;
  scale = style_.restScaleIsOne ? engine::Vec3{1, 1, 1} : transform()->localScale();
}

void Rearm(const engine::Ref<CustomButton>& button) {
  if (!button) return;
  button->RemoveEvent();
  button->InitEvent();
}

void CustomButton::InitEvent() {
  Master::AddPointerRelayListener(et.get(), PointerEventType::PointerClick,
                                  Master::PointerListener::Bind(this, &CustomButton::Callback_OnPointerClick));
  Master::AddPointerRelayListener(et.get(), PointerEventType::PointerDown,
                                  Master::PointerListener::Bind(this, &CustomButton::Callback_OnPointerDown));
  Master::AddPointerRelayListener(et.get(), PointerEventType::PointerUp,
                                  Master::PointerListener::Bind(this, &CustomButton::Callback_OnPointerUp));
}

// Builds the same three bindings as InitEvent, since removal finds a listener by an equal object
// and method; change the two lists together.
void CustomButton::RemoveEvent() {
  Master::RemovePointerRelayListener(et.get(), PointerEventType::PointerClick,
                                     Master::PointerListener::Bind(this, &CustomButton::Callback_OnPointerClick));
  Master::RemovePointerRelayListener(et.get(), PointerEventType::PointerDown,
                                     Master::PointerListener::Bind(this, &CustomButton::Callback_OnPointerDown));
  Master::RemovePointerRelayListener(et.get(), PointerEventType::PointerUp,
                                     Master::PointerListener::Bind(this, &CustomButton::Callback_OnPointerUp));
}

void CustomButton::SetScaleLoop(bool on) {
  scaleLoop = on;
  if (on) ScaleBtnLoop();
  else StopScaleBtnLoop();
}

bool CustomButton::Interactable() const { return image && image->raycastTarget; }

void CustomButton::SetInteractable(bool on) {
  // Without an image there is nothing to switch, and Interactable goes on answering false.
  if (!image) return;
  image->raycastTarget = on;
  image->color = on ? normalColor : disableColor;
}

// Returns the member itself, so a caller can chain SetEase onto the tween the button owns; the
// next scale tween replaces it.
engine::Tween& CustomButton::TweenScaleTo(engine::Vec3 to, float seconds) {
  TweenManager::KillTween(currentTweener);
  currentTweener = TweenManager::TweenScaleTime(transform(), to, seconds);
  return currentTweener;
}

void CustomButton::ScaleBtnLoop() {
  RecordRestScale();
  TweenManager::KillTween(currentTweener);
  // At a rest scale of 0.5 this goes from 0.6 to 0.5 in 0.4 s, and the yoyo loop then takes it
  // back up in the same time.
  currentTweener = TweenManager::TweenScaleTime(transform(), scale * scaleCoeff, scale, kPulseSeconds);
  currentTweener.SetLoops(-1, engine::LoopType::Yoyo);
}

void CustomButton::StopScaleBtnLoop() {
  RecordRestScale();
  TweenManager::KillTween(currentTweener);
  // The kill can interrupt the pulse at any size, so the rest scale is set directly.
  transform()->SetLocalScale(scale);
}

void CustomButton::Callback_OnPointerDown(const PointerEventData&) { Run(style_.down, OnPointerDown); }
void CustomButton::Callback_OnPointerUp(const PointerEventData&) { Run(style_.up, OnPointerUp); }
void CustomButton::Callback_OnPointerClick(const PointerEventData&) { Run(style_.click, OnClick); }

namespace {
void SetPressFlag(bool on) {
  if (GameManager* gm = GameManager::Ins.get()) gm->IsPressUIButton = on;
}
void StopTutorialHand() {
  if (TutorialHints* hand = TutorialHints::Current()) hand->StopHints();
}
// Takes a pointer to member so that the clip is read only once the audio manager is known to
// exist.
void PlayEffect(engine::AudioClipRef AudioManager::*clip) {
  if (AudioManager* am = AudioManager::Ins()) am->PlaySoundSFX(am->*clip);
}
}  // namespace

void CustomButton::Run(const std::vector<Step>& steps, VXO::CallbackList<void()>& listeners) {
  RecordRestScale();
  // This copy of the token lives on the stack and can be read after a step has destroyed the
  // button. The step list belongs to the style, so the loop itself does not rest on the button
  // either.
  const engine::LifeToken life = this->life();
  for (Step step : steps) {
    if (!life->alive) return;  // a listener or action may destroy the button
    switch (step) {
      case Step::Observer:
        if (OnClickBtn) OnClickBtn(this);
        break;
      case Step::PressTween:
        // At rest scale 0.5 and pressFactor 1.2 the target is 0.6; it is reckoned from rest, not
        // from the current size, so quick repeated taps do not add up.
        if (scaleWhenClick) TweenScaleTo(scale * style_.pressFactor, kPressSeconds).SetEase(engine::Ease::OutBack);
        break;
      case Step::ReleaseTween:
        // The press tween took the place of the pulse, so a looping button has to start pulsing
        // again here instead of easing to rest and staying still.
        if (scaleLoop) ScaleBtnLoop();
        else if (scaleWhenClick) TweenScaleTo(scale, kReleaseSeconds);
        break;
      case Step::Listeners:
        listeners.Invoke();
        break;
      case Step::StopTutorial:
        StopTutorialHand();
        break;
      case Step::StopTutorialIfSet:
        if (stopTutorial) StopTutorialHand();
        break;
      case Step::ActionSoundIfSet:
        if (playSound)
          if (auto* sounds = VXO::Audio::AudioGlobal::Instance()) sounds->PlayActionSound(VXO::Audio::ActionOp::Btn);
        break;
      case Step::ClickSound:
        PlayEffect(&AudioManager::ButtonClick);
        break;
      case Step::PickColorSound:
        PlayEffect(&AudioManager::ButtonPickColor);
        break;
      case Step::PressFlagOn:
        SetPressFlag(true);
        break;
      case Step::PressFlagOff:
        SetPressFlag(false);
        break;
      case Step::RestScaleNow:
        transform()->SetLocalScale({1, 1, 1});
        break;
      case Step::Action:
        Action();
        break;
      case Step::RecycleDots:
        VXO::Observer::EventDispatcher::Instance().Dispatch<VXO::Observer::EventKey::RecycleDots>();
        break;
    }
  }
}

void CustomButton::PatternFields(engine::FieldVisitor& v) {
  v("et", et);
  v("image", image);
  v("scaleWhenClick", scaleWhenClick);
  v("scaleLoop", scaleLoop);
  v("stopTutorial", stopTutorial);
  v("playSound", playSound);
  v("normalColor", normalColor);
  v("disableColor", disableColor);
  v("scale", scale);
}

}  // namespace VXO::UIExtend
