#pragma once
// The button that closes a fill step: press feedback registered at creation, no sound and no
// tutorial stop; a click runs the designer-bound listeners, Done(), then returns every paint dot
// to its pool.
//
// Done() has the level close its step (the bookkeeping, the finished colour, the fill pen dropping
// off the screen); once the pen is gone the palette opens for the next region or, after the last
// one, the complete panel shows and progress is stored (online, and not for an album replay).
// Until then the settings, undo and pen-skin buttons do not answer; whoever opens the next thing
// re-arms them.
#include "game/CustomButton.h"
#include "ui/UIButton.h"

class LevelManager;

class DoneButton : public VXO::UIExtend::CustomButton {
 public:
  DoneButton();

  engine::Ref<UIButton> setting;
  engine::Ref<UIButton> rollback;
  engine::Ref<UIButton> penskins;

  virtual void Done();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Action() override { Done(); }

 private:
  // Once the level has closed the step of level `id`: the next region's palette, or the level's end.
  static void StepEnd(int32_t id, bool stepLeft);
  static void SpawnPraiseWord(LevelManager& level);
};
