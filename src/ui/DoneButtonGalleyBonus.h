#pragma once
// The completion button of a bonus picture: press feedback registered at creation, no sound and
// no tutorial stop; a click runs the designer-bound listeners, then Done(), then clears the paint
// dots, as a level's completion button does.
//
// Done() counts a full-screen advert placement (always), records the region in the picture's
// progress, colours the next thumbnail piece, shows the whole region in its colour, sends the pen
// away and moves on to the next region, or, after the last one, plays the completion effect
// (fireworks and cheer) and, once the pen is away, shrinks the picture to 0.75 at its rest
// position, where it stays until the child leaves it.
#include "engine/core/Ref.h"
#include "game/CustomButton.h"
#include "ui/UIButton.h"

class DoneButtonGalleyBonus : public VXO::UIExtend::CustomButton {
 public:
  static constexpr float kPenDropY = -1500, kPenDropSeconds = 0.5f;
  static constexpr float kFinishedScale = 0.75f, kFinishSeconds = 0.5f;

  DoneButtonGalleyBonus();

  // Read by nothing; kept for the designer.
  engine::Ref<UIButton> setting, rollback, penskins;

  virtual void Done();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Action() override { Done(); }
};
