#pragma once
// The press feedback every tappable control of the game shares: it grows to 1.2 times its rest
// scale in 0.25 s (out-back) while pressed and springs back in 0.1 s on release, can pulse between
// 1.2 times and rest every 0.4 s forever, can be greyed out and made untappable, and forwards its
// pointer down, up and click to listeners. The game's button classes are CustomButtons with a
// PressStyle: the few ways each departs from the framework's own button, kept as data.
//
// Buttons are debounced by RemoveEvent() then InitEvent(); calling InitEvent() twice registers
// every callback twice, so each handler would run twice per event.
#include <functional>
#include <vector>

#include "common/events/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventRelay.h"

namespace VXO::UIExtend {

class CustomButton;

struct PressStyle {
  enum class Registration { AtCreation, AtFirstActivation, ByOwner };
  // One thing a pointer callback does; each callback runs its list in order.
  enum class Step {
    Observer,           // the static OnClickBtn
    PressTween,         // towards pressFactor x rest, when scaleWhenClick
    ReleaseTween,       // the pulse again when scaleLoop, else back to rest when scaleWhenClick
    Listeners,          // OnPointerDown / OnPointerUp / OnClick, whichever callback runs
    StopTutorial,       // the tutorial hand, always
    StopTutorialIfSet,  // the tutorial hand, when stopTutorial
    ActionSoundIfSet,   // the framework's button sound, when playSound
    ClickSound,         // the game's button-click effect, always
    PickColorSound,     // the game's colour-pick effect, always
    PressFlagOn,        // GameManager.IsPressUIButton = true
    PressFlagOff,       // GameManager.IsPressUIButton = false
    RestScaleNow,       // local scale (1, 1, 1) at once
    Action,             // the class's own action
    RecycleDots,        // returns every paint dot to its pool
  };

  Registration registration = Registration::AtCreation;
  bool restScaleIsOne = false;  // rest scale (1, 1, 1) whatever the scene says
  float pressFactor = 1.2f;     // below 1 the button shrinks while pressed
  std::vector<Step> down, up, click;

  // The framework's own button.
  static const PressStyle& Framework();
};

// Arms the button afresh (RemoveEvent then InitEvent), so its callbacks stay registered once.
void Rearm(const engine::Ref<CustomButton>& button);

class CustomButton : public engine::Component {
 public:
  using PointerEventData = engine::PointerEventData;
  static constexpr float scaleCoeff = 1.2f;  // pulse factor of every class
  static constexpr float kPressSeconds = 0.25f, kReleaseSeconds = 0.1f, kPulseSeconds = 0.4f;

  CustomButton() : CustomButton(PressStyle::Framework()) {}
  explicit CustomButton(const PressStyle& style) : style_(style) {}

  // Observer of every click of any button; runs first on each click when set.
  static inline std::function<void(CustomButton*)> OnClickBtn;

  engine::Ref<engine::PointerEventRelay> et;  // found on the button's object when unset
  engine::Ref<engine::Image> image;           // found on the button's object when unset
  bool scaleWhenClick = true;
  bool scaleLoop = false;
  bool stopTutorial = true;
  bool playSound = true;
  engine::Color normalColor{1, 1, 1, 1};
  engine::Color disableColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 0.5f};
  VXO::CallbackList<void()> OnClick, OnPointerDown, OnPointerUp;  // bound by code
  engine::Vec3 scale{};            // rest scale, recorded at first activation
  engine::Tween currentTweener;   // the one scale tween the button owns

  bool ScaleWhenClick() const { return scaleWhenClick; }
  void SetScaleWhenClick(bool on) { scaleWhenClick = on; }
  bool StopTutorial() const { return stopTutorial; }
  void SetStopTutorial(bool on) { stopTutorial = on; }
  bool PlaySound() const { return playSound; }
  void SetPlaySound(bool on) { playSound = on; }
  bool ScaleLoop() const { return scaleLoop; }
  // Starts the pulse when true, stops it at rest scale when false.
  void SetScaleLoop(bool on);
  // Whether taps reach the button (the image's ray-cast flag); false also greys it.
  bool Interactable() const;
  void SetInteractable(bool on);

  void InitEvent();
  void RemoveEvent();
  void ScaleBtnLoop();
  void StopScaleBtnLoop();

  virtual void Callback_OnPointerDown(const PointerEventData& data);
  virtual void Callback_OnPointerUp(const PointerEventData& data);
  virtual void Callback_OnPointerClick(const PointerEventData& data);
  // The same callbacks without a pointer.
  void InvokeClickManual() { Callback_OnPointerClick({}); }
  void InvokeDownManual() { Callback_OnPointerDown({}); }
  void InvokeUpManual() { Callback_OnPointerUp({}); }

  const PressStyle& style() const { return style_; }

  void Awake() override;
  // A pulsing button pulses whenever it is shown: a tween killed while it was hidden (a level
  // switch kills them all) would leave it still.
  void OnEnable() override;
  void Start() override;
  void Fields(engine::FieldVisitor& v) override { PatternFields(v); }

 protected:
  // The class's own action, where its click list says so.
  virtual void Action() {}
  // The pattern's designer fields, for classes that put their own around them.
  void PatternFields(engine::FieldVisitor& v);

 private:
  void Run(const std::vector<PressStyle::Step>& steps, VXO::CallbackList<void()>& listeners);
  void RecordRestScale();
  // Kills the running scale tween and starts this one in its place.
  engine::Tween& TweenScaleTo(engine::Vec3 to, float seconds);

  const PressStyle& style_;
  bool restRecorded_ = false;
};

}  // namespace VXO::UIExtend
