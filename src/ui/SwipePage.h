#pragma once
// The touch area over the album: press feedback registered at creation, no sound and no tutorial
// stop; it remembers the world x of the last press, and the pointer-up turns the page.
#include "ui/CustomButton.h"

class SwipePage : public VXO::UIExtend::CustomButton {
 public:
  SwipePage();

  engine::Vec2 StartPoint{};  // x: world x of the last press (main camera)

  void Callback_OnPointerDown(const PointerEventData& data) override;
  void Callback_OnPointerUp(const PointerEventData& data) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  // Turns the album page from StartPoint. The album fills it; until then nothing turns.
  virtual void EvaluateSwipe() {}
};
