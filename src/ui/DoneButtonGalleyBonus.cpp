#include "ui/DoneButtonGalleyBonus.h"

#include "engine/reflect/Registry.h"

using VXO::UIExtend::PressStyle;
using Step = PressStyle::Step;

namespace {
const PressStyle kStyle{
    .registration = PressStyle::Registration::AtCreation,
    .down = {Step::PressTween, Step::Listeners},
    .up = {Step::ReleaseTween, Step::Listeners},
    .click = {Step::Observer, Step::Listeners, Step::Action},
};
}  // namespace

ENGINE_COMPONENT(DoneButtonGalleyBonus);

DoneButtonGalleyBonus::DoneButtonGalleyBonus() : CustomButton(kStyle) {}
