#include "ui/UIButton.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

using VXO::UIExtend::PressStyle;
using Step = PressStyle::Step;

namespace {
const PressStyle kStyle{
    .registration = PressStyle::Registration::AtFirstActivation,
    .restScaleIsOne = true,
    .down = {Step::ClickSound, Step::PressTween, Step::StopTutorial, Step::PressFlagOn},
    .up = {Step::ReleaseTween, Step::Listeners, Step::PressFlagOff},
    .click = {Step::Observer, Step::Listeners, Step::Action},
};
}  // namespace

ENGINE_COMPONENT(UIButton);

UIButton::UIButton() : CustomButton(kStyle) {}

void UIButton::OnEnable() {
  if (IDButton == "GetSkin") ScaleBtnLoop();
}

void UIButton::Callback_OnPointerClick(const PointerEventData& data) {
  const engine::LifeToken life = this->life();
  CustomButton::Callback_OnPointerClick(data);
  if (life->alive && (IDButton == "Setting" || IDButton == "RollBack")) RemoveEvent();
}

void UIButton::Callback_OnPointerUp(const PointerEventData& data) {
  const engine::LifeToken life = this->life();
  CustomButton::Callback_OnPointerUp(data);
  if (!life->alive || IDButton != "RollBack") return;
  // Bound to the button, so it still re-arms when the button is hidden meanwhile and never calls
  // into one that is gone; a second release restarts the wait rather than arming twice.
  rearm_.Kill();
  rearm_ = engine::Tween::Delay(kRollBackRearmSeconds, [this] {
    RemoveEvent();
    InitEvent();
  }, true, life);
}

void UIButton::Fields(engine::FieldVisitor& v) {
  v("IDButton", IDButton);
  v("IconOff", IconOff);
  v("IconOn", IconOn);
  PatternFields(v);
  v("StartPos", StartPos);
  v("ShowPositon", ShowPositon);
}
