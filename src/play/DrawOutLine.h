#pragma once
// The tracing pen of a level. A press on the drawing area starts the game controller's tracing
// pen (GameManager.PenDrawOutline), which then travels along the current outline path on its own,
// piece by piece at 15 world units per second, while the finger stays down; the reveal surface
// follows it and uncovers the outline behind it. Lifting the finger stops the pen and steps it
// back off the line; the next press resumes where it stopped. At the end of a path the outline
// step is handed to the level (LevelManager); the release after that moves on to the next outline
// or, after the last one, returns the picture to rest and opens the fill stage.
//
// A path is cut into T = TotalLength / 14 pieces (at least one); piece k runs from fraction k / T
// to (k + 1) / T. The pen's first press of a path goes to fraction -1 / T, just before its start.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "play/CustomPath.h"
#include "play/LevelManager.h"
#include "play/PathWalker.h"

class DrawOutLine : public engine::Component {
 public:
  static constexpr float kPieceLength = 14;  // template units
  static constexpr float kSpeed = 15;        // world units per second
  static constexpr float kSoundLoop = 5.35f;  // seconds of real time between drawing sounds

  engine::Ref<LevelManager> LevelManagers;
  std::vector<engine::Ref<VXO::ActionLib::CustomPath>> path;  // still to trace; [0] is the current one
  engine::Tween moveTween;
  int32_t totalPoint = 0;  // T
  int32_t count = 0;
  int32_t Order = 0;  // the piece the pen is on, 0 to T
  bool canMove = false;
  engine::Vec3 dirReturnPen;
  bool hadPressPen = false;
  bool isCompleteLine = false;  // the current path was finished during the present press
  engine::Quat defautRotate;
  engine::Vec3 PosReturnPen;
  engine::Vec3 currentPosInLine;
  engine::Ref<engine::LineRenderer> outDrawLine;  // optional connector line
  float degRotatePen = 0;
  bool isDrawLineRender = false;

  bool& CanMove() { return canMove; }

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void Fields(engine::FieldVisitor& v) override;

  // Prepares the next outline: its guide, the markers, the pen's tilt, T, and the zoom to it.
  void InitPos();
  void SetTotalPoint();
  void StopMove();
  // Moves the pen over piece `order`, or finishes the path when order >= T. The two positions
  // are not used: the pen always moves between the path positions of the piece.
  void MoveElement(engine::Vec3 startPos, engine::Vec3 endPos, int order);
  void ShowStartPoint();
  void ShowEndPoint();
  engine::Routine PlaySoundEffect();

 private:
  engine::Transform* Pen() const;
  engine::Vec3 PathPos(float t) const;
  bool InRestrictedArea(engine::Vec3 world, bool& inFirst, bool& inSecond) const;
  void OnPress();
  void OnRelease();
  void StartOnPath();
  void FinishPath();
  void EndOutlineStage();
  void Praise(engine::Vec3 penPos);
  void StartDrawingSound();
  void StopDrawingSound();

  engine::Tween flingTween_;   // the pen flung off a finished path's end
  engine::Tween returnTween_;  // the step back after a release; a new press takes over from it
  PathWalker walker_{kPieceLength, kSpeed, "DrawOutLine", "traced"};
  bool drawingSound_ = false;  // the drawing sound loop has been started and not stopped since
};
