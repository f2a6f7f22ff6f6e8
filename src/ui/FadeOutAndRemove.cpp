/*
 * Waits, fades and then removes its object in a single routine launched by Start(), so the stages
 * follow one another in order.
 */
#include "ui/FadeOutAndRemove.h"

#include "common/tween/TweenManager.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/TextEffect.h"

namespace VXO::UIExtend {

ENGINE_COMPONENT(FadeOutAndRemove);

void FadeOutAndRemove::Fields(engine::FieldVisitor& v) {
  v("Delay", Delay);
  v("FadeSeconds", FadeSeconds);
}

void FadeOutAndRemove::Start() { StartRoutine("FadeOutAndRemove", Run()); }

engine::Routine FadeOutAndRemove::Run() {
  co_await engine::Seconds{Delay};
  if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) {
    VXO::Animation::TweenManager::TweenChangeAlphaGroup(group, 0.0f, FadeSeconds);
    // The tween runs alongside the routine, so this wait lets it finish: 2.0 + 0.6 = 2.6 s in all
    // by default, or 2.0 s without a canvas group.
    co_await engine::Seconds{FadeSeconds};
  }
  if (auto* effect = gameObject()->GetComponent<TextEffect>())
    effect->Destroy();
  else
    world().Destroy(gameObject());
}

}  // namespace VXO::UIExtend
