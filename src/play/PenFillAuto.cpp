/*
 * Drives the shared fill pen along the current path while a finger is held. A press first tweens
 * the pen back onto the path; that tween's completion calls StartOnPath, which starts the sound,
 * the card's input and the schedule, and then MoveElement chains one piece to the next until
 * FinishPath. Order is the progress that survives a pause, and moveTween holds whichever move is
 * running, so StopMove halts either kind.
 */
#include "play/PenFillAuto.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "common/tween/TweenManager.h"
#include "common/util/RefUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "play/PlayEvents.h"
#include "play/PlayState.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"

using VXO::WhileAlive;

ENGINE_COMPONENT(PenFillAuto);

using engine::Vec3;
using VXO::Animation::TweenManager;

namespace {

void SetCardInput(PlayState* gm, bool on) {
  if (gm && gm->Card) gm->Card->InputEnabled = on;
}

}  // namespace

engine::Transform* PenFillAuto::Pen() const {
  PlayState* gm = PlayState::Current();
  return gm ? gm->PenFillColor.get() : nullptr;
}

Vec3 PenFillAuto::PathPos(float t) const {
  if (!path.empty() && path.front()) return path.front()->GetPos(t);
  engine::Transform* pen = Pen();
  // Without a path the pen's own position is returned, so a move built on it goes nowhere.
  return pen ? pen->position() : Vec3{};
}

void PenFillAuto::SetTotalPoint() {
  if (path.empty() || !path.front()) {
    totalPoint = 0;
    return;
  }
  // A length of 110 gives 5 pieces, each covering 0.2 of the path's range, so no short remainder
  // is left at the end.
  totalPoint = walker_.PieceCount(*path.front());
}

void PenFillAuto::InitPos() {
  StopMove();
  SetTotalPoint();
}

void PenFillAuto::StopMove() { TweenManager::KillTween(moveTween); }

void PenFillAuto::Start() { SetTotalPoint(); }

void PenFillAuto::OnDisable() {
  StopMove();
  StopAllRoutines();
}

void PenFillAuto::Update() {
  PlayState* gm = PlayState::Current();
  if (!gm || !gm->IsAutoPenFillColor || !gm->IsGameStart || gm->IsPressUIButton) return;
  engine::Transform* pen = Pen();
  if (!pen || !pen->gameObject()->activeInHierarchy()) return;
  if (gm->Events().DoneButtonShown()) return;

  const Vec3 p = pen->position();
  const float z = std::clamp(p.z, 0.0f, 90.0f);
  if (z != p.z) pen->SetPosition({p.x, p.y, z});

  // Also true when there is no path, as totalPoint is then 0, so presses are ignored.
  if (Order >= totalPoint) return;

  if (engine::Input::GetMouseButtonDown(0) && gm->isTrackingPressPen) OnPress();

  if (engine::Input::GetMouseButtonUp(0)) {
    StopMove();
    StopRoutine("PlaySoundEffect");
    if (AudioManager* audio = AudioManager::Ins()) audio->StopPlayVfxFill();
    SetCardInput(gm, false);
  }

  // Covers a lift that fell on a frame where Update returned early: the next frame to get here
  // still stops the pen.
  if (!engine::Input::GetMouseButton(0)) {
    StopMove();
    SetCardInput(gm, false);
  }
}

void PenFillAuto::OnPress() {
  SetTotalPoint();
  StopMove();
  engine::Transform* pen = Pen();
  // Past this check totalPoint is at least 1, since SetTotalPoint has just counted this path, so
  // the division below is by a nonzero number.
  if (!pen || path.empty() || !path.front()) return;
  // Back to the start of the piece before the one it stopped on, so the press resumes smoothly.
  moveTween = TweenManager::TweenMoveTime(pen, PathPos(float(Order - 1) / float(totalPoint)), kPressMove, false);
  moveTween.OnComplete(WhileAlive(life(), [this] { StartOnPath(); }));
}

void PenFillAuto::StartOnPath() {
  PlayState* gm = PlayState::Current();
  // Buzzes only when filling from the first piece, not when resuming further along.
  if (Order <= 0 && gm) gm->Events().Buzz();
  StopRoutine("PlaySoundEffect");  // one filling loop at a time
  StartRoutine("PlaySoundEffect", PlaySoundEffect());
  SetCardInput(gm, true);
  if (LevelManager* lm = LevelManagers.get()) lm->isCompleAction = false;
  // Started after the move back onto the path, so neither that move nor the pause before it counts
  // as lateness to catch up.
  walker_.Start(world().time());
  const Vec3 here = Pen() ? Pen()->position() : Vec3{};
  MoveElement(here, here, Order);
}

void PenFillAuto::MoveElement(Vec3 /*startPos*/, Vec3 /*endPos*/, int order) {
  engine::Transform* pen = Pen();
  if (!pen || path.empty() || !path.front()) return;
  if (order >= totalPoint) {
    FinishPath();
    return;
  }
  const float T = float(totalPoint);
  const Vec3 from = PathPos(float(order) / T);
  const Vec3 to = PathPos(float(order + 1) / T);
  walker_.MovePiece(moveTween, pen, from, to, world().time(), life(), [this, order, from, to] {
    // Progress is stored before the next piece begins, so a lift in the middle of a piece keeps
    // the pieces already finished.
    Order = order + 1;
    MoveElement(from, to, Order);
  });
}

void PenFillAuto::FinishPath() {
  PlayState* gm = PlayState::Current();
  StopRoutine("PlaySoundEffect");
  StopMove();
  if (AudioManager* audio = AudioManager::Ins()) audio->StopPlayVfxFill();
  if (gm) {
    if (gm->Card) {
      gm->Card->ClearInstantly();
      gm->Card->InputEnabled = false;
    }
    if (gm->Scratch) gm->Scratch->gameObject()->SetActive(false);
  }
  // Ready for the next path. While the done button shows, Update returns early, so a press cannot
  // replay this one.
  Order = 0;
  if (gm) gm->Events().SetDoneButtonShown(true);
}

engine::Routine PenFillAuto::PlaySoundEffect() {
  // Has no exit of its own: lifting the finger, StartOnPath, FinishPath or OnDisable must stop it.
  while (true) {
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySoundSFXFill(audio->DrawLine);
    co_await engine::SecondsRealtime{kSoundLoop};
  }
}

void PenFillAuto::Fields(engine::FieldVisitor& v) {
  v("LevelManagers", LevelManagers);
  v("path", path);
  v("totalPoint", totalPoint);
  v("Order", Order);
  v("count", count);
  v("canMove", canMove);
  v("dirReturnPen", dirReturnPen);
}
