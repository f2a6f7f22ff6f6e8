#include "tutorial/TutorialCue.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "tutorial/TutorialManager.h"

namespace VXO::Tutorial {

ENGINE_COMPONENT(TutorialCue);

void TutorialCue::OnEnable() {
  TutorialManager* hand = TutorialManager::Instance();
  if (!hand) return;
  // A hint still running keeps its touch wait, which would bring it back at the next touch.
  hand->StopNow();
  hand->StartPointer(transform(), gesture, isRight);
  leading_ = this;
}

void TutorialCue::OnDisable() {
  if (leading_.get() != this) return;
  leading_.reset();
  if (TutorialManager* hand = TutorialManager::Existing()) hand->StopNow();
}

void TutorialCue::Fields(engine::FieldVisitor& v) {
  v("gesture", gesture);
  v("isRight", isRight);
}

}  // namespace VXO::Tutorial
