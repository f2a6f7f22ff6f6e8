#include "engine/render/Renderable.h"

#include "engine/reflect/FieldVisitor.h"

namespace engine {

void Renderable::SortingFields(FieldVisitor& v) {
  v("sortingLayerName", sortingLayerName);
  v("sortingOrder", sortingOrder);
}

}  // namespace engine
