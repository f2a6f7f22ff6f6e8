/*
 * Sets an album slot's press behaviour through a constant style table handed to the CustomButton
 * constructor; this class adds no click logic of its own, since its Action is empty.
 */
#include "ui/ButtonLevelImageGalley.h"

#include "engine/reflect/Registry.h"

using VXO::UIExtend::PressStyle;
using Step = PressStyle::Step;

namespace {
const PressStyle kStyle{
    .registration = PressStyle::Registration::AtCreation,
    .pressFactor = 0.9f,
    .down = {Step::ClickSound, Step::PressTween, Step::Listeners},
    .up = {Step::ReleaseTween, Step::Listeners},
    .click = {Step::Observer, Step::Listeners, Step::RestScaleNow, Step::Action},
};
}  // namespace

ENGINE_COMPONENT(ButtonLevelImageGalley);

ButtonLevelImageGalley::ButtonLevelImageGalley() : CustomButton(kStyle) {}
