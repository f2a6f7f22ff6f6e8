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
#include <map>
#include <vector>

#include "common/events/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "play/FirstFillHint.h"
#include "play/LevelPrefs.h"

class LevelBonusManger : public engine::Component, public FirstFillHint {
 public:
  static constexpr float kFocusMoveSeconds = 0.5f;
  static constexpr float kPenGlideSeconds = 0.4f;
  static constexpr float kDoneShare = 0.25f;        // the share still hidden at which a region may be closed
  static constexpr float kBrushEnlarge = 1.1f;      // the brush is a tenth larger than in a normal level
  static constexpr float kPenStartY = -2000;        // where the pen glides in from (local)
  static constexpr float kHintFadeSeconds = 0.5f, kHintCycleSeconds = 1.1f;

  // Designer fields.
  int32_t IDLevel = 0;  // the picture's id: its gallery button's and its record's
  LevelPrefs LevelContent;
  std::vector<engine::Ref<engine::Image>> FillBlurColor;   // one per region: shows it coloured
  std::vector<engine::Ref<engine::Image>> FillTutorial;    // one per region: the pulsing hint
  std::vector<engine::Ref<engine::Transform>> PointFocus;  // one per region
  std::vector<float> ScaleLevel;                           // one per region
  int32_t TotalStep = 0;

  // Run-time state.
  std::vector<engine::Vec3> PointFocusTemp;  // PointFocus in world space, captured at rest
  int32_t CurrentStep = 0;
  bool _isTheFirstCompleteDrawAllOutLine = false;
  std::map<int32_t, int32_t> _stepFillColorCompleted;
  bool CompleteLevel = false;
  engine::Vec3 DefaultPos;
  bool isThefirstInit = false;
  bool isZoomAndMoveLevel = false;

  int32_t TotalStep1() const { return TotalStep; }
  bool& IsTheFirstCompleteDrawAllOutLine() { return _isTheFirstCompleteDrawAllOutLine; }
  std::map<int32_t, int32_t>& StepFillColorCompleted() { return _stepFillColorCompleted; }
  bool IsZoomAndMoveLevel() const { return isZoomAndMoveLevel; }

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
  void OnDisable() override;
  void OnDestroy() override;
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
  // Shows the bonus done button once the region is rubbed far enough after a press.
  void CheckDone(float i);
  void StartHintFillColor();
  // Hides the hint; it leaves the list unless it is the last one.
  void StopHintFillColor() override;
  // Whether the current region's hint is showing (the fill pen stops it on a press).
  bool IsFirstFillHintShowing() const override;

  engine::Routine HintColorFill();
  engine::Routine FillImageStart();

 private:
  void UnsubscribeCheckDone();
  void OnFocusMoveDone(int step);
  void PrepareRegion(int step);
  void TintPen();
  void GlidePenIn();
  engine::Tween focusMove_, focusScale_, penGlide_;
};

