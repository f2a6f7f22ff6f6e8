#pragma once
// Opacity and input switches for a subtree: alpha multiplies down nested groups; a group that
// does not block ray casts lets the pointer through its graphics; interactable false (here or
// above) disables input fields and buttons below it.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void Fields(FieldVisitor& v) override;

  // Combined over the object and its ancestors up to the nearest ignoreParentGroups group.
  static float AlphaOf(const Object* o);
  static bool InteractableOf(const Object* o);
  static bool BlocksRaycastsOf(const Object* o);
};

}  // namespace engine
