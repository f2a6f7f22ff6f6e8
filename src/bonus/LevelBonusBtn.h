#pragma once
// A picture button of the bonus gallery. Its thumbnail gets one piece coloured per region the
// child has coloured (rebuilt from the record when the button is first shown, one more piece per
// finished region after that). A tap, when the device reports a network, records that the picture
// has been opened and replaces the running level by the picture; a finished picture starts over
// with a white thumbnail.
//
// Press feedback of its own: it shrinks to 0.9 in 0.1 s with the click sound on press and returns
// to 1 in 0.2 s on release, on a move and on the tap.
#include <cstdint>
#include <vector>

#include "common/events/CallbackList.h"
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventRelay.h"

class PictureLevelBonusBtn;
namespace engine {
class Template;
}

class LevelBonusBtn : public engine::Component {
 public:
  static constexpr float kPressScale = 0.9f, kPressSeconds = 0.1f, kReleaseSeconds = 0.2f;

  // Raised as a picture is entered (the game's own controls go away), as its template is in and
  // about to replace the running level (the way back shows, the fill progress hides), and once it
  // has replaced it (the gallery, the coming-soon panel and the album close); or, in place of
  // the last two, as it turns out not to open (the game's own controls come back).
  static inline VXO::CallbackList<void()> OnEnterLevel;
  static inline VXO::CallbackList<void()> OnOpeningLevel;
  static inline VXO::CallbackList<void()> OnLevelOpened;
  static inline VXO::CallbackList<void()> OnOpenFailed;

  int32_t IDBtn = 0;
  engine::AssetReference levelBonus;
  engine::Ref<PictureLevelBonusBtn> Picture;
  engine::Ref<engine::Object> AdsIcon;
  std::vector<engine::Ref<engine::Image>> pic;  // every thumbnail piece, in region order

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

  void SetupColorPictureFirstTime();
  // Colours the next thumbnail piece.
  void SetupAddColorPicture();

  // Opens the picture: through the rewarded placement the first time, directly afterwards;
  // nothing without a network.
  void SpawnLevelBonus();
  void EnterLevel();
  void SpawnLevelBonus(engine::AssetReference& level);
  void SkipLevelBonus() {}

  void OnPointerDown(const engine::PointerEventData& data);
  void OnPointerUp(const engine::PointerEventData& data);
  void OnPointerClick(const engine::PointerEventData& data);

 private:
  void ScaleTo(float s, float seconds);
  void Open(const engine::Template& level);
  void ReleaseOtherPictures(const engine::Template& kept);
  engine::Ref<engine::PointerEventRelay> relay_;
  std::vector<engine::PointerEventRelay::ListenerId> listeners_;
};
