/*
 * Passes the three clips to the visitor, each under a key equal to its member's name.
 */
#include "tutorial/PointerAnimName.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

namespace VXO::Tutorial {

ENGINE_COMPONENT(PointerAnimName);

void PointerAnimName::Fields(engine::FieldVisitor& v) {
  v("idle", idle);
  v("hold", hold);
  v("click", click);
}

}  // namespace VXO::Tutorial
