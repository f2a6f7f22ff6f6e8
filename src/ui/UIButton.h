#pragma once
// The game's general button: press feedback with the game's departures (rest scale always
// (1, 1, 1), registered at first activation, the click sound and the tutorial stop on pointer
// down, the UI-press flag held from down to up) and an action chosen by its name, IDButton.
// "Setting" (unless its hold ring turned the tap away) and "RollBack" disarm themselves after a
// click; "RollBack" re-arms 0.2 s (real time) after the pointer comes up, which debounces repeated
// undo taps. "GetSkin" pulses whenever shown.
//
// The actions: "Next" (the next level, or on every fifth level first the offer of a new pen
// skin), "Replay", "Sound", "Music", "Vibrate" (the settings switches, in memory only, with their
// on/off icons), "RollBack" (undo; nothing while the picture zooms), "PenSkin", "Setting" (the
// settings fan), "ClosePenSkin" (the pen-skin chooser's backdrop), "GetSkin" and "Loseit" (take or
// decline the offered skin), "GalleyBonus",
// "CloseGalleyBonus", "BackGalleyBonusLevel", "Galley1", "CloseGalley1", "NextGalley1",
// "PreviousGalley1". Any other name (the empty one included) has no action of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/CustomButton.h"

class UIButton : public VXO::UIExtend::CustomButton {
 public:
  static constexpr float kRollBackRearmSeconds = 0.2f;
  static constexpr float kMusicOnVolume = 0.4f;
  // The settings toggle's height while the fan opens (from, to) and closes.
  static constexpr float kToggleClosedHeight = 170, kToggleOpenHeight = 420, kToggleClosingFrom = 530;
  static constexpr float kToggleHeightSeconds = 0.25f, kToggleTurnSeconds = 0.2f, kToggleTurnDegrees = -100;
  static constexpr int32_t kSkinOfferEvery = 5, kGiftLevel = 4;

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

  // Sets the height of the button's own rectangle, keeping its width (the settings toggle's
  // animation step), and logs it with the nearest picture's object name.
  void ScaleHeight(float value);
  // The settings fan opened or folded as the toggle's tap does; opening is the hold ring's to ask
  // for when the toggle carries one (SettingHoldRing).
  void OpenSettingFan();
  void CloseSettingFan();
  // The reward of the skin offer: the newest waiting skin is equipped and unlocked.
  void GetSkin();
  // The end of the skin offer: on to the next level.
  void SkipAdReward();

  // Whether the level with this id offers a pen skin when "Next" is tapped: every fifth level
  // (ids 4, 9, 14 ...), once, while skins are left to give.
  static bool OffersSkin(int32_t id, const std::vector<int32_t>& levelsThatOffered, bool skinsLeft);

 protected:
  // Runs the action named by IDButton.
  void Action() override;

 private:
  // Leaves the bonus picture for the player's own level and reopens the gallery.
  void BackGalleyBonusLevel();
  void Next();
  void Replay();
  void Sound();
  void Music();
  void Vibrate();
  void RollBack();
  void PenSkin();
  void Setting();
  void TakeSkin();
  void Loseit();
  void OfferSkin(int32_t id);
  // Back to rest scale, the navigation panel closed and the complete panel hidden.
  void ClosePanels();
  void ShowIcon(bool on);
  engine::Transform* ToggleIcon() const;
  void AnimateHeight(float from, float to);
  bool holdRefusedTap_ = false;  // the last "Setting" tap was turned away by the hold ring
  engine::Tween rearm_;
  engine::Tween height_;
};
