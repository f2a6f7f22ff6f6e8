/*
 * Turns pointer input into velocities for a 2D body, and adds tilt and sound to the motion. Update
 * reads the shared PlayState each frame and runs Press, Drag and Sound in that order, since Drag
 * needs the anchor Press records and Sound needs the target and velocity Drag leaves behind.
 * mouseDown links the steps: Press sets it, Drag and Release require it, and Relax waits until it
 * is clear. Release and ResetValue store the pen's resting place, from which the next drag is
 * measured.
 */
#include "play/PenControl.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "play/LevelManager.h"
#include "play/PlayEvents.h"
#include "play/PlayState.h"
#include "play/FirstFillHint.h"
#include "play/PenFillAuto.h"
#include "play/ScratchCard.h"

ENGINE_COMPONENT(PenControl);

using engine::Vec2;
using engine::Vec3;

namespace {

// Any angle, as the same turn within (-180, 180].
float WrappedDegrees(float deg) {
  // The fmod leaves a value between -360 and 360, so one correction is enough: 290 becomes -70,
  // and -190 becomes 170.
  deg = std::fmod(deg, 360.0f);
  if (deg > 180) deg -= 360;
  if (deg <= -180) deg += 360;
  return deg;
}

void StopColouringSound() {
  if (AudioManager* audio = AudioManager::Ins()) audio->StopPlayVfx();
}

}  // namespace

void PenControl::ResetOn(engine::Transform* pen) {
  if (PenControl* control = pen ? pen->gameObject()->GetComponent<PenControl>() : nullptr) control->ResetValue();
}

void PenControl::Start() {
  mouseDown = false;
  hadPlaysound = false;
  isFirstTouch = true;
  rb = GetComponent<engine::Rigidbody2D>();
  // Replaces whatever value the field held, since Fields exposes Speed as well.
  Speed = kSpeed;
}

Vec3 PenControl::PointerAtPenDepth() const {
  const Vec3 screen = engine::Input::mousePosition();
  Vec3 world = screen;
  if (engine::Camera* cam = engine::Camera::main()) world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  // Takes the pen's own z, so differences between two pointer positions carry no depth while the
  // pen keeps its depth.
  return {world.x, world.y, transform()->position().z};
}

void PenControl::SetVelocity(Vec2 v) {
  if (engine::Rigidbody2D* body = rb.get()) {
    body->SetVelocity(v);
  } else if (!loggedNoBody_) {
    // SetVelocity can run several times a frame, so a missing body is logged once per component.
    loggedNoBody_ = true;
    engine::Log::Errorf("PenControl '{}': the pen has no Rigidbody2D; it cannot move", name());
  }
}

void PenControl::ResetValue() {
  PlayState* gm = PlayState::Current();
  if (gm && gm->IsAutoPenFillColor) return;
  Direction = {};
  startPos = transform()->position();
  TargetMove = {};
  StartMousePos = PointerAtPenDepth();
  // Drops a contact left from the previous step; if its collider vanished without an exit event,
  // the flag would go on cutting down strong pulls.
  isCollision = false;
}

void PenControl::Update() {
  PlayState* gm = PlayState::Current();
  if (!gm || gm->IsAutoPenFillColor) return;
  if (gm->CanFillColor && !gm->IsPressUIButton) {
    Press();
    if (!Drag()) return;
    Sound();
  }
  // Sits outside the fill check, so a drag already begun still ends if filling is disallowed or a
  // UI button is pressed meanwhile.
  if (engine::Input::GetMouseButtonUp(0) && mouseDown) Release();
  if (!mouseDown) Relax();
}

void PenControl::Press() {
  PlayState* gm = PlayState::Current();
  if (!engine::Input::GetMouseButtonDown(0) || !gm->isTrackingPressPen) {
    // Reached on filling frames without a new press; Drag sets the velocity again in the same
    // frame if a drag is running.
    SetVelocity({});
    return;
  }
  if (auto* picture = dynamic_cast<FirstFillHint*>(gm->Events().RunningBonusPicture()))
    if (picture->IsFirstFillHintShowing()) picture->StopHintFillColor();
  if (isFirstTouch) {
    if (firstPressLanded_) engine::Tween::Delay(kRollBackRearmSeconds, firstPressLanded_, true, life());
    // Spent before the corner check below, so a press in the refused corner also counts as the
    // first touch.
    isFirstTouch = false;
  }
  const Vec3 p = PointerAtPenDepth();
  if (engine::Transform* corner = gm->LimitPosPressPenDrawOutLine2.get()) {
    const Vec3 c = corner->position();
    // Only the area both above and to the right of the corner is refused. mouseDown stays false
    // there, so no drag begins.
    if (p.y > c.y && p.x > c.x) return;
  }
  mouseDown = true;
  gm->HadPenfillColorPress = true;
  LevelManager* level = gm->IDCurrentLevel();
  if (level) level->isCompleAction = false;
  if (gm->Card) gm->Card->InputEnabled = true;
  if (level) level->CheckDone(1);
  SetVelocity({});
  StartMousePos = p;
}

// Returns true with the pen stopped when no drag is running, so Update still reaches the release
// and the relax.
bool PenControl::Drag() {
  PlayState* gm = PlayState::Current();
  if (!engine::Input::GetMouseButton(0) || !mouseDown || !gm->isTrackingPressPen) {
    SetVelocity({});
    return true;
  }
  engine::Transform* t = transform();
  const Vec3 pos = t->position();
  Direction = PointerAtPenDepth() - StartMousePos;
  // Code that places the pen must also refresh startPos, through SetStartPos or ResetValue;
  // otherwise the next drag pulls the pen towards the old anchor.
  TargetMove = startPos + Direction;
  const Vec2 toTarget = TargetMove.xy() - pos.xy();
  // Within 0.01 units the pen is stopped and the frame's update ends. An exact hit goes on
  // instead, with a velocity of practically zero.
  if (toTarget.Length() <= kArriveDistance && Vec3::Dot(TargetMove - pos, TargetMove - pos) >= 1e-10f) {
    SetVelocity({});
    return false;
  }
  // Speed grows with the distance left: 2 units give 30 per second. In contact, a pull of (90, 30)
  // is scaled by 20 / 90 to about (20, 6.7).
  Vec2 v = toTarget * Speed;
  // A strong pull against an edge is cut down, keeping its direction, rather than cancelled: the
  // pen then slides along the edge towards the finger instead of stopping dead while the finger
  // runs on. The edges are static, so the solver's continuous collision keeps the pen from
  // tunnelling through them at any of these speeds.
  if (const float strongest = std::max(std::fabs(v.x), std::fabs(v.y)); isCollision && strongest > kContactPullLimit)
    v = v * (kContactSlideSpeed / strongest);
  // Each axis is clamped alone, so a free pull of (80, 20) becomes (40, 20) and the heading bends.
  v.x = std::clamp(v.x, -kMaxAxisVelocity, kMaxAxisVelocity);
  v.y = std::clamp(v.y, -kMaxAxisVelocity, kMaxAxisVelocity);
  SetVelocity(v);

  // Rightward or upward motion wins when the axes disagree: (-5, 2) still tilts by +0.5.
  const float turn = (v.x > 0 || v.y > 0) ? kTiltStep : (v.x < 0 || v.y < 0) ? -kTiltStep : 0;
  if (turn != 0) {
    const Vec3 e = t->eulerAngles();
    // Wrapping must come before the clamp: an angle read as 290 becomes -69.5 after the step,
    // whereas a bare 290.5 would be clamped to -65.
    const float z = std::clamp(WrappedDegrees(e.z + turn), kTiltMin, kTiltMax);
    t->SetEulerAngles({e.x, e.y, z});
  }
  return true;
}

void PenControl::Sound() {
  const Vec2 toTarget = TargetMove.xy() - transform()->position().xy();
  if (toTarget.Length() < kSoundStopDistance) {
    // Only a sound this pen started is stopped: the effects source is shared, and stopping it on
    // every idle frame would cut the palette's and the buttons' sounds.
    if (hadPlaysound) {
      StopRoutine("PlaySoundEffect");
      StopColouringSound();
      hadPlaysound = false;
    }
    // The last stretch of an arrival still moves faster than the start speed; starting there
    // would replay the sound at the end of every movement.
    return;
  }
  const Vec2 v = rb ? rb->velocity() : Vec2{};
  // hadPlaysound limits this to one start per movement; coming within the stop distance or
  // releasing clears it.
  if (v.x * v.x + v.y * v.y >= 1e-10f && v.Length() > kSoundStartSpeed && !hadPlaysound) {
    StartRoutine("PlaySoundEffect", PlaySoundEffect());
    hadPlaysound = true;
  }
}

engine::Routine PenControl::PlaySoundEffect() {
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySoundSFX(audio->FillColor);
  co_await engine::SecondsRealtime{kSoundHoldSeconds};
}

void PenControl::Release() {
  mouseDown = false;
  StopRoutine("PlaySoundEffect");
  StopColouringSound();
  hadPlaysound = false;
  StartMousePos = PointerAtPenDepth();
  Direction = {};
  startPos = transform()->position();
  SetVelocity({});
  if (PlayState* gm = PlayState::Current(); gm && gm->Card) gm->Card->InputEnabled = false;
}

void PenControl::Relax() {
  engine::Transform* t = transform();
  const Vec3 e = t->eulerAngles();
  float z = WrappedDegrees(e.z);
  if (std::fabs(z - kTiltRest) < 1e-3f) return;  // at rest; no pose write, so the body is not teleported
  // From -65 this takes about 25 frames; min and max keep the last step from passing -70, so the
  // rest check can end the writes.
  z = z < kTiltRest ? std::min(z + kRelaxStep, kTiltRest) : std::max(z - kRelaxStep, kTiltRest);
  t->SetEulerAngles({e.x, e.y, z});
}

void PenControl::OnDisable() {
  StopAllRoutines();
  StopColouringSound();
  PlayState* gm = PlayState::Current();
  if (!gm) return;
  gm->HadPenfillColorPress = false;
  LevelManager* level = gm->IDCurrentLevel();
  // Hiding the pen during automatic filling sends the path back to its first piece.
  if (gm->IsAutoPenFillColor && level && !gm->IsDrawOutline())
    if (PenFillAuto* autoPen = level->Penfillauto.get()) autoPen->Order = 0;
}

void PenControl::Fields(engine::FieldVisitor& v) {
  v("ID", ID);
  v("Color1", Color1);
  v("Color2", Color2);
  v("StartMousePos", StartMousePos);
  v("startPos", startPos);
  v("Direction", Direction);
  v("TargetMove", TargetMove);
  v("mouseDown", mouseDown);
  v("rb", rb);
  v("Speed", Speed);
  v("isCollision", isCollision);
  v("hadPlaysound", hadPlaysound);
  v("isFirstTouch", isFirstTouch);
}
