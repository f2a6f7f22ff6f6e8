#include "ui/DoneButton.h"

#include "engine/reflect/Registry.h"

using VXO::UIExtend::PressStyle;
using Step = PressStyle::Step;

namespace {
const PressStyle kStyle{
    .registration = PressStyle::Registration::AtCreation,
    .down = {Step::PressTween, Step::Listeners},
    .up = {Step::ReleaseTween, Step::Listeners},
    .click = {Step::Observer, Step::Listeners, Step::Action, Step::RecycleDots},
};
}  // namespace

ENGINE_COMPONENT(DoneButton);

DoneButton::DoneButton() : CustomButton(kStyle) {}
