#pragma once
// What the main level and the bonus picture share: a level of numbered steps whose fill steps are
// rubbed free on the shared reveal surface. This holds the content and step fields both declare,
// brings a step into view, prepares the surface for a fill step, pulses the region's hint and
// tells when a region is rubbed far enough; each level decides what its steps are and what
// closing one does.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "play/LevelPrefs.h"

class PlayState;

class FillStepLevel : public engine::Component {
 public:
  static constexpr float kFocusMoveSeconds = 0.5f;
  static constexpr float kDoneShare = 0.25f;  // the share still hidden at which a region may be closed
  static constexpr float kHintFadeSeconds = 0.5f, kHintCycleSeconds = 1.1f;

  // Designer fields.
  int32_t IDLevel = 0;
  LevelPrefs LevelContent;
  std::vector<engine::Ref<engine::Image>> FillBlurColor;   // one per fill step: the finished colour
  std::vector<engine::Ref<engine::Image>> FillTutorial;    // one per fill step: the pulsing hint
  std::vector<engine::Ref<engine::Transform>> PointFocus;  // one per focused step
  std::vector<float> ScaleLevel;                           // one per focused step
  int32_t TotalStep = 0;

  // Run-time state.
  std::vector<engine::Vec3> PointFocusTemp;  // PointFocus in world space, captured at rest
  int32_t CurrentStep = 0;
  bool _isTheFirstCompleteDrawAllOutLine = false;
  std::map<int32_t, int32_t> _stepFillColorCompleted;  // fill steps done, each with 0
  bool CompleteLevel = false;
  engine::Vec3 DefaultPos;  // the root's world position at start: its rest position
  bool isThefirstInit = false;
  bool isZoomAndMoveLevel = false;  // a focus move is running

  int32_t TotalStep1() const { return TotalStep; }
  bool& IsTheFirstCompleteDrawAllOutLine() { return _isTheFirstCompleteDrawAllOutLine; }
  std::map<int32_t, int32_t>& StepFillColorCompleted() { return _stepFillColorCompleted; }
  bool IsZoomAndMoveLevel() const { return isZoomAndMoveLevel; }

  void OnDisable() override;
  void OnDestroy() override;

  // Shows the level's done button once the fill step's region is rubbed far enough after a press.
  // The argument is unused.
  void CheckDone(float i);
  void StartHintFillColor();

  engine::Routine HintColorFill();
  // The first step's layer shows once the surface's mask has held over two frames.
  engine::Routine FillImageStart();

 protected:
  // The region is rubbed far enough: the level shows its done button.
  virtual void OnRegionRubbed() = 0;

  // At start, at rest: every step layer and the markers beside it hidden, the focus points kept.
  void HideLayersAndKeepFocus();
  bool HasStepContent() const { return !LevelContent.SpriteFillColor.empty() && !LevelContent.ImageCard.empty(); }
  // The first step on the surface, its layer hidden and the meter heard; the surface follows
  // `follow` with its input off. Only the layer when there is no play state.
  void AttachFirstStep(PlayState* gm, engine::Transform* follow);
  // The opening of a turn: the surface detached; false (and the fill pen hidden) when no step is
  // left, otherwise the surface points at the front step.
  bool OpenTurn(PlayState& gm);
  // A fresh surface for the step it points at, every texel hidden.
  static void RebuildSurface(PlayState& gm);
  // The surface's materials and mask made anew, in restore mode.
  static void InitSurface(PlayState& gm);
  static void SetBrushScale(PlayState& gm, float s);
  // Moves and scales the root to `to` and `scale` (a move under way is taken over); `done` runs
  // at the end while the level lives.
  void MoveFocus(engine::Vec3 to, float scale, std::function<void()> done);

 private:
  void UnsubscribeCheckDone();
  engine::Tween focusMove_, focusScale_;
};
