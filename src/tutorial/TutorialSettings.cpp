/*
 * Lists each setting under its stored key; a key renamed here no longer matches values saved under
 * the old one.
 */
#include "tutorial/TutorialSettings.h"

#include "engine/reflect/FieldVisitor.h"

namespace VXO::Tutorial {

void TutorialSettings::Fields(engine::FieldVisitor& v) {
  v("sortingLayer", sortingLayer);
  v("orderInLayer", orderInLayer);
  v("delayStartTime", delayStartTime);
  v("noReactTime", noReactTime);
  v("pointerVelocity", pointerVelocity);
  v("spinArrowSprite", spinArrowSprite);
}

}  // namespace VXO::Tutorial
