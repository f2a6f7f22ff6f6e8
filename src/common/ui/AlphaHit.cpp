/*
 * On waking, sets the alpha threshold for hit tests on the image beside it, or logs a warning when
 * there is none.
 */
#include "common/ui/AlphaHit.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Image.h"

namespace VXO::UIExtend {

ENGINE_COMPONENT(AlphaHit);

void AlphaHit::Awake() {
  if (auto* image = GetComponent<engine::Image>()) image->alphaHitTestMinimumThreshold = kMinimumAlpha;
  else engine::Log::Warningf("AlphaHit on '{}': no UI image to set", name());
}

}  // namespace VXO::UIExtend
