#include "ui/ButtonChooseColor.h"

#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

using VXO::UIExtend::PressStyle;
using Step = PressStyle::Step;

namespace {
const PressStyle kStyle{
    .registration = PressStyle::Registration::ByOwner,
    .down = {Step::StopTutorial, Step::PressTween, Step::Listeners},
    .up = {Step::ReleaseTween, Step::Listeners},
    .click = {Step::Observer, Step::Listeners, Step::PickColorSound, Step::Action},
};
}  // namespace

ENGINE_COMPONENT(ButtonChooseColor);

ButtonChooseColor::ButtonChooseColor() : CustomButton(kStyle) {}

void ButtonChooseColor::Start() {
  CustomButton::Start();
  if (image) color = image->color;
  if (IconRewardAds) IconRewardAds->SetActive(false);
}

void ButtonChooseColor::SetColor(engine::Color col) {
  if (image) image->color = col;
  color = col;
}

void ButtonChooseColor::Fields(engine::FieldVisitor& v) {
  PatternFields(v);
  v("color", color);
  v("IconRewardAds", IconRewardAds);
  v("IsButtonColorReward", IsButtonColorReward);
}
