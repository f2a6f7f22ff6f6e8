#pragma once
// The fill pen the child rubs over a region. It never jumps to the finger: a press on the drawing
// area anchors the drag at where the pen last rested (startPos), and each frame the pen's 2D body
// is driven towards startPos plus the finger's motion since the press, so the pen slides behind
// the finger and the region's edge colliders stop it. The reveal surface follows the pen, so the
// reveal lags the finger too. The pen tilts within -75..-65 degrees while moving, relaxes to -70
// when released, and plays the colouring sound once per movement.
//
// Per frame, in this order: nothing while the auto-fill pen is in charge; while filling is allowed
// and no UI button is pressed: the press, the drag and the sound; then the release and the relax.
// The pen moves only through its body's velocity (at most 40 per axis, cut down to a slide when a
// strong pull meets a contact), never by position writes.
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandler2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"

class PenControl : public engine::Component, public engine::ContactHandler2D {
 public:
  static constexpr float kSpeed = 15;
  static constexpr float kMaxAxisVelocity = 40;
  static constexpr float kContactPullLimit = 60;  // pulls stronger than this are cut down in contact
  static constexpr float kContactSlideSpeed = 20;  // to this, along the pull
  static constexpr float kArriveDistance = 0.01f;
  static constexpr float kSoundStopDistance = 0.05f;
  static constexpr float kSoundStartSpeed = 0.5f;
  static constexpr float kTiltStep = 0.5f;  // degrees per dragged frame
  static constexpr float kTiltMin = -75, kTiltMax = -65, kTiltRest = -70;
  static constexpr float kRelaxStep = 0.2f;  // degrees per idle frame
  static constexpr float kSoundHoldSeconds = 6;  // real time before the sound may start again
  static constexpr float kRollBackRearmSeconds = 0.15f;

  int32_t ID = 0;  // the pen skin this object belongs to
  engine::Ref<engine::Image> Color1, Color2;  // the tinted parts
  engine::Vec3 StartMousePos;
  engine::Vec3 startPos;  // the drag's anchor: the pen at the last release, reset or placement
  engine::Vec3 Direction;
  engine::Vec3 TargetMove;
  bool mouseDown = false;
  engine::Ref<engine::Rigidbody2D> rb;
  float Speed = 0;
  bool isCollision = false;
  bool hadPlaysound = false;
  bool isFirstTouch = false;

  bool IsFirstTouch() const { return isFirstTouch; }
  void SetIsFirstTouch(bool on) { isFirstTouch = on; }
  // As above; `landed` runs (real time) kRollBackRearmSeconds after the first press that follows,
  // for whoever placed the pen (the palette re-arms undo then).
  void SetIsFirstTouch(bool on, std::function<void()> landed) {
    isFirstTouch = on;
    firstPressLanded_ = std::move(landed);
  }
  engine::Vec3 StartPos() const { return startPos; }
  void SetStartPos(engine::Vec3 p) { startPos = p; }

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void Fields(engine::FieldVisitor& v) override;
  void OnCollisionEnter2D(const engine::Collision2D&) override { isCollision = true; }
  void OnCollisionExit2D(const engine::Collision2D&) override { isCollision = false; }

  // Anchors a new drag at the pen's present position; nothing while the auto-fill pen is in charge.
  void ResetValue();
  // ResetValue on the fill pen `pen` (a new fill step starts); nothing without one.
  static void ResetOn(engine::Transform* pen);
  engine::Routine PlaySoundEffect();

 private:
  void Press();
  // False when the drag condition does not hold or the pen has arrived (the frame's update ends).
  bool Drag();
  void Sound();
  void Release();
  void Relax();
  void SetVelocity(engine::Vec2 v);
  engine::Vec3 PointerAtPenDepth() const;
  bool loggedNoBody_ = false;
  std::function<void()> firstPressLanded_;
};
