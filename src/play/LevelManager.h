#pragma once
// The controller at the root of every level instance. It runs the level as numbered steps (1 to
// CountOutLine: outlines traced with the tracing pen; the rest up to TotalStep: regions filled
// with the fill pen), prepares the shared reveal surface for each step, zooms the picture to the
// outline being traced, pulses the hint over the region to fill and shows the done button once a
// region is rubbed far enough. The pens and the done button advance the steps; this holds the
// state they advance.
//
// Content still to come sits at the front of LevelContent's lists (and of FillBlurColor,
// FillTutorial and the pens' paths); what has been done is appended to the history lists of the
// same names below, most recent last, so undo can move it back.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "play/CustomPath.h"
#include "play/FillStepLevel.h"

class DrawOutLine;
class PenFillAuto;

class LevelManager : public FillStepLevel {
 public:
  static constexpr float kPenDropSeconds = 0.5f, kColourFadeSeconds = 0.2f, kPenHiddenY = -1500;

  // Designer fields beside the shared ones.
  int32_t ID = 0;
  engine::Ref<DrawOutLine> DrawOutline;     // the level's tracing pen
  engine::Ref<PenFillAuto> Penfillauto;  // may be empty
  engine::SpriteRef ImageLevel;
  int32_t CountOutLine = 0;  // at run time: the outlines not traced yet

  // Run-time state beside the shared state. CurrentStep is 1-based and TotalStep + 1 once every
  // step is done; PointFocus and ScaleLevel hold one entry per outline step, never empty.
  int32_t NumberOfOutLine = 0;
  bool isCompleAction = false;  // no step is in progress
  std::vector<engine::SpriteRef> SpriteFillColor;
  std::vector<engine::Ref<engine::Object>> ImageCard;
  std::vector<engine::Ref<engine::Object>> OutLineShow;
  std::vector<engine::Ref<engine::Transform>> PointFirstPressPen;
  std::vector<engine::Ref<engine::Image>> FillBlurColorRollback;
  std::vector<engine::Ref<engine::Image>> FillTutorialRollback;
  std::vector<engine::Ref<VXO::ActionLib::CustomPath>> Path;
  std::vector<engine::Ref<VXO::ActionLib::CustomPath>> PathAutoFill;
  std::vector<engine::Color> TrueColor;

  int32_t NumberOfOutLine1() const { return NumberOfOutLine; }

  // Where the level stands, derived from its state and the shared play flags (never stored):
  // zooming to an outline, tracing it, choosing a colour, filling the region, closing it (the done
  // button is up), or complete. A change is logged at debug level once a frame.
  enum class Stage { Zooming, Tracing, ChoosingColour, Filling, Closing, Complete };
  Stage CurrentStage() const;
  static const char* StageName(Stage s);

  void Start() override;
  void LateUpdate() override;
  void Fields(engine::FieldVisitor& v) override;

  // Sets up the first step and brings outline 1 into view.
  void Init();
  // Brings outline `step` into view (0.5 s zoom and move), or begins the fill stage when `step`
  // is past the outlines. Nothing when PointFocus is empty.
  void MoveAndZoomLine(int CurrentStep);
  // Prepares the reveal surface for the current step; with no sprites left it only detaches it.
  void ResetTurn();
  // Moves the finished step's sprite, layer and outline guide to the history; hides both markers.
  void NextStep();
  // The tracing pen reached the end of the outline: one outline fewer, the next step current.
  void CloseOutlineStep();
  // The traced outline's path (the front of the pen's list) goes to the history.
  void KeepTracedPath(std::vector<engine::Ref<VXO::ActionLib::CustomPath>>& penPath);
  // The done button closes the fill step, all of it here: the region's finished colour fades in;
  // its auto-fill path, colour and layer go to the history, it is counted as done and its marker
  // hides; the surface stops and the next step is current. The fill pen drops off the screen and,
  // once it is gone (kPenDropSeconds), hides; with a step left its surface is prepared, after the
  // last one the level is complete (undo does nothing from then on). `then` runs last, told
  // whether a step is left, while the level lives.
  void CloseFillStep(std::function<void(bool stepLeft)> then);
  void StopHintFillColor();
  // Undo: restarts the step in progress, or, with none in progress, moves the last finished
  // step's entries back from the history and enters that step again. One step per call; nothing
  // once the level is complete; at step 1 with nothing in progress it only logs "roll back".
  void RollBackAction();

 protected:
  // The done button shows and the fill progress label goes.
  void OnRegionRubbed() override;

 private:
  void ShowCaptionAndHintPicture();
  bool EndFillStep();
  void OnFocusMoveDone();
  void BuildSurface();
  engine::Routine RefillMaskAfterFirstFrame();
  void RestartStep(int32_t d);
  void StepBack(int32_t d);
  void BackIntoOutlineStep(int32_t d);
  void BackIntoFillStep();
  Stage loggedStage_ = Stage::Zooming;
  bool stageLogged_ = false;
};
