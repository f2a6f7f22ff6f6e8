/*
 * Passes the sorting fields to a visitor by name, and adds them and then the transform to the draw
 * record.
 */
#include "engine/render/Renderable.h"

#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/DrawState.h"

namespace engine {

void Renderable::SortingFields(FieldVisitor& v) {
  v("sortingLayerName", sortingLayerName);
  v("sortingOrder", sortingOrder);
}

void Renderable::WriteDrawState(DrawState& s) {
  s.BeginItem(this);
  WritePlacement(s);
}

// Begins no item itself, so a caller other than WriteDrawState must have begun one.
void Renderable::WritePlacement(DrawState& s) {
  s.Add(sortingLayerName);
  s.Add(sortingOrder);
  s.Add(*transform());
}

}  // namespace engine
