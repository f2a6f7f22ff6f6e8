#include "ui/ButtonPenSkin.h"

#include "engine/reflect/Registry.h"

using VXO::UIExtend::PressStyle;
using Step = PressStyle::Step;

namespace {
const PressStyle kStyle{
    .registration = PressStyle::Registration::AtFirstActivation,
    .pressFactor = 0.8f,
    .down = {Step::PressTween, Step::PressFlagOn, Step::Listeners},
    .up = {Step::ReleaseTween, Step::Listeners, Step::PressFlagOff},
    .click = {Step::Observer, Step::ActionSoundIfSet, Step::Listeners, Step::Action},
};
}  // namespace

ENGINE_COMPONENT(ButtonPenSkin);

ButtonPenSkin::ButtonPenSkin() : CustomButton(kStyle) {}
