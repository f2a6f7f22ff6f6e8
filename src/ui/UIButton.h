#pragma once
// The game's general button: press feedback with the game's departures (rest scale always
// (1, 1, 1), registered at first activation, the click sound and the tutorial stop on pointer
// down, the UI-press flag held from down to up) and an action chosen by its name, IDButton.
// "Setting" and "RollBack" disarm themselves after a click; "RollBack" re-arms 0.2 s (real time)
// after the pointer comes up, which debounces repeated undo taps. "GetSkin" pulses whenever shown.
#include <string>

#include "engine/render/Sprite.h"
#include "ui/CustomButton.h"

class UIButton : public VXO::UIExtend::CustomButton {
 public:
  static constexpr float kRollBackRearmSeconds = 0.2f;

  UIButton();

  std::string IDButton;
  engine::SpriteRef IconOff;
  engine::SpriteRef IconOn;
  engine::Vec3 StartPos{};
  engine::Vec3 ShowPositon{};

  void Callback_OnPointerUp(const PointerEventData& data) override;
  void Callback_OnPointerClick(const PointerEventData& data) override;

  void OnEnable() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  // Runs the action named by IDButton. The named actions arrive with the navigation and settings
  // flows; until then a click runs only the designer-bound listeners.
  void Action() override {}

 private:
  engine::Tween rearm_;
};
