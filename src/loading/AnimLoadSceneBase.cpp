/*
 * Default scene-load steps that draw nothing; setup merely deactivates the object.
 */
#include "loading/AnimLoadSceneBase.h"

#include "engine/core/Object.h"

namespace VXO {

void AnimLoadSceneBase::BeforeLoad(const std::string&, Done onComplete) {
  // Completes before BeforeLoad returns; an empty callback is skipped.
  if (onComplete) onComplete();
}

void AnimLoadSceneBase::UpdateLoad(float) {}

void AnimLoadSceneBase::SetupDefault() { gameObject()->SetActive(false); }

}  // namespace VXO
