#pragma once
// The panels over the game as a test sets them: what the level and the tracing pen read comes from
// the fields, and what they ask is recorded. Use() registers it in place of a presenter.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/PlayPanels.h"

class FakePanels : public engine::Component, public PlayPanels {
 public:
  void Use() { Register(*this); }

  bool tapToStart = false, blurRollbackTutorial = false;
  engine::Vec3 canvasScale = engine::Vec3::One();
  engine::Text* caption = nullptr;
  engine::Image* frame = nullptr;
  engine::Transform* picture = nullptr;
  engine::Image* hint = nullptr;
  std::vector<engine::SpriteRef> hints, hintsV2;
  std::vector<bool> labelCalls;  // SetProgressFillColorTxtActive, in order

  bool IsTapToStartShowing() const override { return tapToStart; }
  void OffTapToStart() override { tapToStart = false; }
  engine::Vec3 MainCanvasScale() const override { return canvasScale; }
  bool IsBlurRollbackTutorialShowing() const override { return blurRollbackTutorial; }
  void SetProgressFillColorTxtActive(bool on) override { labelCalls.push_back(on); }
  engine::Text* LevelCaption() const override { return caption; }
  engine::Image* LevelFrame() const override { return frame; }
  engine::Transform* LevelPicture() const override { return picture; }
  engine::Image* HintImage() const override { return hint; }
  std::vector<engine::SpriteRef> HintPictures(bool v2) const override { return v2 ? hintsV2 : hints; }
};
