/*
 * Combines the switches of nested groups by walking from an object up through its parents and
 * folding each enabled group into one result.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

namespace engine {

ENGINE_COMPONENT(CanvasGroup);

void CanvasGroup::Fields(FieldVisitor& v) {
  v("alpha", alpha);
  v("interactable", interactable);
  v("blocksRaycasts", blocksRaycasts);
  v("ignoreParentGroups", ignoreParentGroups);
}

namespace {
// Visits the nearest groups first. A group with ignoreParentGroups is itself counted before the
// walk stops, but a disabled one is skipped and stops nothing. A null object visits no group, so
// the callers return 1 or true.
template <class F> void ForGroups(const Object* o, F&& f) {
  for (Transform* t = o ? o->transform() : nullptr; t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      f(*g);
      if (g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

float CanvasGroup::AlphaOf(const Object* o) {
  float a = 1;
  ForGroups(o, [&](CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::InteractableOf(const Object* o) {
  bool on = true;
  ForGroups(o, [&](CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycastsOf(const Object* o) {
  bool on = true;
  ForGroups(o, [&](CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

}  // namespace engine
