/*
 * Fades a canvas group in when a load starts and out when it ends. Both fades share the handle
 * fade_, and each start kills the fade before it so that two never fight over the same alpha.
 * Progress goes straight to the bar, when there is one.
 */
#include "loading/AnimLoadSceneFade.h"

#include "common/tween/TweenManager.h"
#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace VXO {

ENGINE_COMPONENT(AnimLoadSceneFade);

using Animation::TweenManager;

void AnimLoadSceneFade::StartLoad(const std::string&) {
  gameObject()->SetActive(true);
  fade_.Kill();
  if (progressBar) progressBar->fillAmount = 0;
  if (engine::CanvasGroup* g = group.get()) fade_ = TweenManager::TweenChangeAlphaGroup(g, 0, 1, fadeTime, true);
}

void AnimLoadSceneFade::UpdateLoad(float progress) {
  if (progressBar) progressBar->fillAmount = progress;
}

void AnimLoadSceneFade::EndLoad(const std::string&, Done onComplete) {
  fade_.Kill();
  // The closure outlives this call, so it holds a Ref: if the object is destroyed during the fade,
  // hiding is skipped but onComplete still runs.
  engine::Ref<AnimLoadSceneFade> self = this;
  auto finish = [self, onComplete] {
    if (AnimLoadSceneFade* a = self.get()) a->gameObject()->SetActive(false);
    if (onComplete) onComplete();
  };
  engine::CanvasGroup* g = group.get();
  if (!g) {
    finish();
    return;
  }
  fade_ = TweenManager::TweenChangeAlphaGroup(g, 0, fadeTime, true);
  fade_.OnComplete(finish);
}

void AnimLoadSceneFade::Fields(engine::FieldVisitor& v) {
  v("group", group);
  v("progressBar", progressBar);
  v("fadeTime", fadeTime);
}

}  // namespace VXO
