#pragma once
// How the automatic pens travel a path (the tracing pen and the auto-fill pen alike). The path is
// cut into T whole pieces of pieceLength (at least one), piece k running from fraction k / T to
// (k + 1) / T, and each piece is one straight move at constant speed, so the pace does not pulse
// piece by piece. A piece that should have begun earlier in this frame gets that time at once:
// pieces far shorter than a frame's travel do not each cost a frame, and the pen keeps its speed.
// The catch-up is bounded per frame; what is left over is made up on the next piece, since the
// walker keeps the ideal schedule.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "play/CustomPath.h"

class PathWalker {
 public:
  static constexpr int kMaxCatchUp = 64;  // pieces finished inside one frame's catch-up

  // owner and action name the walker in log lines ("DrawOutLine", "traced").
  PathWalker(float pieceLength, float speed, const char* owner, const char* action)
      : pieceLength_(pieceLength), speed_(speed), owner_(owner), action_(action) {}

  float pieceLength() const { return pieceLength_; }
  float speed() const { return speed_; }

  // T for the path. A path shorter than one piece counts as one, logged once per path: it would
  // otherwise make every fraction k / T a division by zero.
  int32_t PieceCount(const VXO::ActionLib::CustomPath& path);
  // The schedule starts at `now`, as the pen sets off.
  void Start(float now) { pieceStart_ = now; }
  // Makes `move` the pen's straight move from `from` to `to`; at its end the schedule advances by
  // the piece's time and `arrived` runs, both only while `life` is alive. Then catches the move up
  // to `now`, which may finish it (and pieces after it) at once.
  void MovePiece(engine::Tween& move, engine::Transform* pen, engine::Vec3 from, engine::Vec3 to, float now,
                 const engine::LifeToken& life, std::function<void()> arrived);

 private:
  float pieceLength_, speed_;
  const char* owner_;
  const char* action_;
  float pieceStart_ = 0;  // game time at which the current piece began, on the ideal schedule
  int catchUpDepth_ = 0;
  const VXO::ActionLib::CustomPath* guardedPath_ = nullptr;  // the path whose short length was logged
};
