#pragma once
// The tutorial hand's three clips: pointing (played once), holding (once) and tapping (looped).
#include "engine/core/Component.h"
#include "tutorial/SkeletonAnimController.h"

namespace VXO::Tutorial {

class PointerAnimName : public engine::Component {
 public:
  using SkeletonAnim = Animation::SkeletonAnimController::SkeletonAnim;
  const SkeletonAnim& Idle() const { return idle; }
  const SkeletonAnim& Hold() const { return hold; }
  const SkeletonAnim& Click() const { return click; }
  void Fields(engine::FieldVisitor& v) override;

  SkeletonAnim idle, hold, click;
};

}  // namespace VXO::Tutorial
