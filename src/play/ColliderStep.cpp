/*
 * Looks up a marker from the layer's parent and switches its object on or off; the search includes
 * inactive objects, since a hidden marker could not be shown again otherwise.
 */
#include "play/ColliderStep.h"

#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"

ENGINE_COMPONENT(ColliderStep);

void ColliderStep::SetActiveBeside(const engine::Object* layer, bool on) {
  if (!layer) return;
  if (engine::Transform* parent = layer->transform()->parent())
    if (ColliderStep* marker = parent->gameObject()->GetComponentInChildren<ColliderStep>(true))
      marker->gameObject()->SetActive(on);
}
