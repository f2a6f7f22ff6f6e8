#pragma once
// A picture slot of the album: press feedback registered at creation that shrinks to 0.9 times
// while pressed (the pulse still swings from 1.2 times), the click effect on pointer down before
// the press tween, no tutorial stop; a click snaps the slot to (1, 1, 1) and, when the slot may be
// replayed, opens its level again from the album.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/CustomButton.h"

class ButtonLevelImageGalley : public VXO::UIExtend::CustomButton {
 public:
  ButtonLevelImageGalley();

  int32_t ID = 0;                        // slot index in the album = the level it shows
  engine::Ref<engine::Image> Picture;    // the stored picture
  engine::Ref<engine::Object> Noti;      // "Complete level N to show", over a slot without picture
  bool IsLoadedArt = false;              // the slot may replay its level

  void Fields(engine::FieldVisitor& v) override;

 protected:
  // Replays the level: at once with at most one completed level, otherwise only with a network
  // (the advert hand-over it stands for needs one); without, the press only gives its feedback.
  void Action() override;
};
