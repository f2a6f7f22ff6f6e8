#pragma once
// The controller at the root of every bonus picture. A bonus picture has fill steps only: each
// region is tinted with its own colour, the fill pen glides to the region's start point and the
// child rubs it until enough shows; the bonus done button then moves on. Which regions are done is
// kept per picture in the player record, so a visit skips them (they show in their colours at
// once) and a finished picture starts over.
//
// Content is consumed from the front of the lists as regions are done; there is no history and
// no undo. CurrentStep counts from the first region still to colour in this visit, so the lists'
// entry [CurrentStep - 1] is always the current region's focus and zoom.
#include <cstdint>
#include <vector>

#include "common/events/CallbackList.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "play/FillStepLevel.h"
#include "play/FirstFillHint.h"

class LevelBonusManger : public FillStepLevel, public FirstFillHint {
 public:
  static constexpr float kPenGlideSeconds = 0.4f;
  static constexpr float kBrushEnlarge = 1.1f;      // the brush is a tenth larger than in a normal level
  static constexpr float kPenStartY = -2000;        // where the pen glides in from (local)

  // IDLevel is the picture's id: its gallery button's and its record's. PointFocus and ScaleLevel
  // hold one entry per region.

  // Where the picture moves for a region focused at f with zoom s: the focus point's mirror about
  // the rest position, scaled with the picture.
  static engine::Vec3 FocusTarget(engine::Vec3 defaultPos, engine::Vec3 f, float s) {
    return (defaultPos + (defaultPos - f)) * s;
  }
  // The brush for a region at zoom s, so it covers the same share of the region at every zoom.
  static float BrushScaleAt(float brushPenFillColorScale, float s) { return brushPenFillColorScale / s * kBrushEnlarge; }

  // Raised as a picture starts, before its regions are set up: the tap-to-start prompt goes.
  static inline VXO::CallbackList<void()> OnStartLevel;

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

  // Skips the regions the record lists as done (showing them coloured), or empties the record of
  // a finished picture, then brings the first region still to colour into view.
  void Init();
  // Brings region `step` into view (0.5 s) and prepares it; nothing when PointFocus is empty.
  void MoveAndZoomLine(int CurrentStep);
  // Rebuilds the reveal surface for the current region; with no sprites left it only detaches it.
  void ResetTurn();
  // The finished region's sprite and layer leave the content.
  void NextStep();
  // After NextStep, once the region is closed: its first-press point and colour leave the content.
  void DropClosedRegion();
  // The next region becomes current and is brought into view.
  void GoToNextStep();
  // Hides the hint; it leaves the list unless it is the last one.
  void StopHintFillColor() override;
  // Whether the current region's hint is showing (the fill pen stops it on a press).
  bool IsFirstFillHintShowing() const override;

 protected:
  // The bonus done button shows.
  void OnRegionRubbed() override;

 private:
  void OnFocusMoveDone(int step);
  void PrepareRegion(int step);
  void TintPen();
  void GlidePenIn();
  engine::Tween penGlide_;
};
