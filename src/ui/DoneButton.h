#pragma once
// The button that closes a fill step: press feedback registered at creation, no sound and no
// tutorial stop; a click runs the designer-bound listeners, Done(), then returns every paint dot
// to its pool.
//
// Done() moves the step's bookkeeping from the level's to-do lists to its done lists, shows the
// region's finished colour and drops the fill pen off the screen; 0.5 s later, when the pen is
// gone, the palette opens for the next region or, after the last one, the level is complete: the
// complete panel shows and progress is stored (online, and not for an album replay). Until then
// the settings, undo and pen-skin buttons do not answer; whoever opens the next thing re-arms them.
#include "game/CustomButton.h"
#include "ui/UIButton.h"

class LevelManager;

class DoneButton : public VXO::UIExtend::CustomButton {
 public:
  static constexpr float kPenDropSeconds = 0.5f, kColourFadeSeconds = 0.2f, kPenHiddenY = -1500;

  DoneButton();

  engine::Ref<UIButton> setting;
  engine::Ref<UIButton> rollback;
  engine::Ref<UIButton> penskins;

  virtual void Done();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Action() override { Done(); }

 private:
  // Once the fill pen is off the screen: the next region's palette, or the level's end.
  static void StepEnd(LevelManager& level);
  static void SpawnPraiseWord(LevelManager& level);
};
