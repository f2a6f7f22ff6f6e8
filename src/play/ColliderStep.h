#pragma once
// Marks the object, below a fill step's card parent, that carries the step's colliders; its own
// content is the designer's. The region's edge colliders live there, inactive until the region is
// coloured.
#include "engine/core/Component.h"

namespace engine {
class Object;
}

class ColliderStep : public engine::Component {
 public:
  // Shows or hides the marker beside `layer` (under the layer's parent); nothing when `layer` is
  // null or has no marker beside it.
  static void SetActiveBeside(const engine::Object* layer, bool on);
};
