#pragma once
// What the level and the tracing pen ask of the panels drawn over the game: the first-tap prompt,
// the main canvas's scale, the undo tutorial's blur, the fill progress label, and the level's
// caption and hint picture. The panel presenter registers itself while it lives; with none there
// is no prompt, no blur, no label, no caption and a scale of 1.
#include <vector>

#include "common/util/Registered.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

class PlayPanels : public VXO::Registered<PlayPanels> {
 public:
  virtual bool IsTapToStartShowing() const = 0;
  virtual void OffTapToStart() = 0;
  virtual engine::Vec3 MainCanvasScale() const = 0;
  virtual bool IsBlurRollbackTutorialShowing() const = 0;
  virtual void SetProgressFillColorTxtActive(bool on) = 0;
  // The level caption and hint picture, for the level as it starts; null when there are none.
  virtual engine::Text* LevelCaption() const = 0;
  virtual engine::Image* LevelFrame() const = 0;
  virtual engine::Transform* LevelPicture() const = 0;
  virtual engine::Image* HintImage() const = 0;
  // The hint pictures of the first art set, or of the second (v2).
  virtual std::vector<engine::SpriteRef> HintPictures(bool v2) const = 0;

 protected:
  ~PlayPanels() = default;
};
