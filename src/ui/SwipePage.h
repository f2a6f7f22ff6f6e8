#pragma once
// The touch area of the album: press feedback registered at creation, no sound and no tutorial
// stop; it remembers the world x of the last press, and the pointer-up turns the page by where
// that press began: right of world x 2 forward, left of -2 back, in between not at all.
#include "game/CustomButton.h"

class SwipePage : public VXO::UIExtend::CustomButton {
 public:
  SwipePage();

  engine::Vec2 StartPoint{};  // x: world x of the last press (main camera)

  void Callback_OnPointerDown(const PointerEventData& data) override;
  void Callback_OnPointerUp(const PointerEventData& data) override;
  void Fields(engine::FieldVisitor& v) override;

  static constexpr float kDeadZone = 2;  // world units either side of x = 0

 protected:
  virtual void EvaluateSwipe();
};
