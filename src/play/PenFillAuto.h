#pragma once
// The automatic fill pen of a level: while the game controller's switch IsAutoPenFillColor is on,
// holding a finger on the drawing area makes the controller's fill pen (GameManager.PenFillColor)
// travel the current fill step's path on its own, piece by piece at 20 world units a second, with
// the reveal surface following it. Lifting the finger pauses it where it is; the next press brings
// it back in 0.2 s to the start of the piece it was on. At the end of the path the whole region
// shows at once and the done button appears; the done button then moves path[0] to the level's
// PathAutoFill, and undo moves it back.
//
// A path is cut into T = TotalLength / 20 pieces (at least one); piece k runs from fraction k / T
// to (k + 1) / T. Idle while the switch is off, before the game has started, while the fill pen is
// hidden, while the done button shows and while a UI button is held.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "play/CustomPath.h"
#include "play/LevelManager.h"
#include "play/PathWalker.h"

class PenFillAuto : public engine::Component {
 public:
  static constexpr float kPieceLength = 20;   // template units
  static constexpr float kSpeed = 20;         // world units per second
  static constexpr float kPressMove = 0.2f;   // seconds to come back onto the path on a press
  static constexpr float kSoundLoop = 5.35f;  // seconds of real time between filling sounds

  engine::Ref<LevelManager> LevelManagers;
  std::vector<engine::Ref<VXO::ActionLib::CustomPath>> path;  // [0] is the current fill step's
  engine::Tween moveTween;
  int32_t totalPoint = 0;  // T
  int32_t Order = 0;       // the piece the pen is on, 0 to T
  int32_t count = 0;
  bool canMove = false;
  engine::Vec3 dirReturnPen;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void Fields(engine::FieldVisitor& v) override;

  void SetTotalPoint();
  void InitPos();
  void StopMove();
  // Moves the pen over piece `order`, or finishes the path when order >= T. The two positions
  // are not used: the pen always moves between the path positions of the piece.
  void MoveElement(engine::Vec3 startPos, engine::Vec3 endPos, int order);
  engine::Routine PlaySoundEffect();

 private:
  engine::Transform* Pen() const;
  engine::Vec3 PathPos(float t) const;
  void OnPress();
  void StartOnPath();
  void FinishPath();

  PathWalker walker_{kPieceLength, kSpeed, "PenFillAuto", "filled"};
};
