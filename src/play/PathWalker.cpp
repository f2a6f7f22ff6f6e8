/*
 * Cuts a path into pieces and turns each into a linear tween whose completion starts the caller's
 * next step. That step usually calls MovePiece again, so one late frame can run through several
 * pieces by recursion.
 */
#include "play/PathWalker.h"

#include <algorithm>

#include "common/tween/TweenManager.h"
#include "engine/core/Log.h"

using engine::Vec3;

int32_t PathWalker::PieceCount(const VXO::ActionLib::CustomPath& path) {
  const float length = path.TotalLength();
  // The cap keeps a corrupt stored length from overflowing the count.
  int32_t count = length >= pieceLength_ ? int32_t(std::min(length / pieceLength_, 1.0e6f)) : 0;
  if (count >= 1) return count;
  if (guardedPath_ != &path) {
    guardedPath_ = &path;
    engine::Log::Errorf("{}: path '{}' is {} long, shorter than one piece of {}; it is {} as one piece", owner_,
                        path.name(), length, pieceLength_, action_);
  }
  return 1;
}

void PathWalker::MovePiece(engine::Tween& move, engine::Transform* pen, Vec3 from, Vec3 to, float now,
                           const engine::LifeToken& life, std::function<void()> arrived) {
  const float duration = Vec3::Distance(from, to) / speed_;
  move = VXO::Animation::TweenManager::TweenMoveVelocity(pen, from, to, speed_, false).SetEase(engine::Ease::Linear);
  move.OnComplete([this, alive = life, duration, arrived = std::move(arrived)] {
    if (!alive || !alive->alive) return;
    // Adds the ideal duration instead of taking the present time, so lateness carries over to the
    // next piece.
    pieceStart_ += duration;
    arrived();
  });
  // With 0.05 s pieces and 0.12 s of lateness, nested calls see 0.12, 0.07, then 0.02.
  const float behind = now - pieceStart_;
  if (behind > 0 && duration > 0 && catchUpDepth_ < kMaxCatchUp) {
    ++catchUpDepth_;
    move.Step(behind);
    --catchUpDepth_;
  }
}
